#pragma once
// Base of everything the render world draws: mesh, sprite, text and particle
// renderers. A renderer has material slots (shared materials, or its own
// instances made on first access through material()), sorting values, shadow
// flags, a world-space bounding box and, while someone watches it, a visibility
// flag that the backend sets; when the flag changes the render world calls
// OnBecameVisible or OnBecameInvisible on every component of the object (after
// the frame's culling, never in the middle of it). A renderer disabled,
// deactivated or no longer watched while visible reads invisible at once and
// reports it in the next render pass; the components of a destroyed object hear
// nothing. Only watched renderers pay for visibility on hosts that draw nothing;
// see VisibilityGroup for watching many renderers as one.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"

namespace engine {

class RenderWorld;

class Renderer : public Component {
public:
    enum class Kind { Mesh, Sprite, Text, Particles };
    enum class ShadowCasting { Off, On, TwoSided, ShadowsOnly };

private:
    // What the cull reads of every renderer on every frame, declared first so that it
    // sits in one block next to the component's own fields.
    Kind _kind;
    uint32_t _seenFrame = 0;
    mutable uint32_t _cachedVersion = 0;
    mutable bool _boundsValid = false;
    bool _isVisible = false;
    mutable Bounds _worldBounds;
    mutable Bounds _cachedLocal;

public:
    Kind kind() const { return _kind; }

    // --- materials ---
    // The first slot (may be null: the backend then uses the kind's default material).
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(0, std::move(material)); }
    // Sets one slot, growing the list when index is past its end.
    void SetSharedMaterial(int index, std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    int materialCount() const { return static_cast<int>(_materials.size()); }
    // This renderer's own copy of the first slot, made on first access from the
    // shared material (or from the kind's default shader when the slot is empty);
    // later calls return the same instance until the slot is assigned again.
    std::shared_ptr<Material> material() { return MaterialAt(0); }
    std::shared_ptr<Material> MaterialAt(int index);
    // Own instances of every slot.
    const std::vector<std::shared_ptr<Material>>& materials();
    // Whether slot `index` holds an instance made by material()/materials().
    bool HasOwnMaterial(int index = 0) const;
    // The shader a material made for an empty slot uses.
    virtual const char* defaultShader() const = 0;

    // --- drawing options ---
    ShadowCasting shadowCastingMode = ShadowCasting::On;
    bool receiveShadows = true;
    // Transparent things draw by sorting layer (lower first), then sortingOrder
    // (lower first), then back to front.
    int sortingLayerID = 0;
    int sortingOrder = 0;

    // --- bounds and visibility ---
    // Bounds in the object's local space (the mesh's, the sprite's rectangle...).
    virtual Bounds localBounds() const = 0;
    // Axis-aligned world bounds; recomputed only when the transform or the local bounds changed.
    virtual Bounds bounds() const;
    // Whether any camera saw it in the last rendered frame; false while not watched.
    bool isVisible() const { return _isVisible; }
    // Watches nest: visibility is kept from the next rendered frame until the last unwatch.
    void WatchVisibility();
    void UnwatchVisibility();
    bool visibilityWatched() const { return _watchers > 0; }

    // Registration order in the render world (stable tie-breaker for sorting).
    uint64_t serial() const { return _serial; }

protected:
    explicit Renderer(Kind kind) : _kind(kind) {}
    // The render world it is registered in (nullptr while disabled).
    RenderWorld* renderWorld() const { return _world; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<const Material*> _instances; // per slot: the instance this renderer made, if any

    RenderWorld* _world = nullptr;
    int _index = -1;
    int _watchIndex = -1; // in the render world's watched list
    int _watchers = 0;
    uint64_t _serial = 0;
};

// Axis-aligned box holding `local` transformed by `m`.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

} // namespace engine
