#pragma once
// The render world of a World: every enabled renderer, light and camera (they
// register themselves in OnEnable and leave in OnDisable), the scene's render
// settings and the backend that draws them.
//
// Render phase, each frame: step particle systems (scaled time), deliver the
// invisibility of renderers that left since the last frame, call the backend
// for every enabled camera in increasing depth, then compare what the cameras
// saw with each watched renderer's visible flag and, for every change, call
// OnBecameVisible or OnBecameInvisible on all components of its object, and
// settle what each visibility group saw.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererBackend.h"

namespace engine {

class Camera;
class Light;
class ParticleSystem;
class Texture;
class VisibilityGroup;

class RenderWorld final : public WorldSystem {
public:
    // Starts with a NullRenderer backend that only marks visibility (countDraws off);
    // SetBackend(nullptr) brings that back.
    RenderWorld();
    ~RenderWorld() override;

    // The render world of the current world (nullptr when it has none).
    static RenderWorld* Get();

    void OnPhase(FramePhase phase) override;

    RenderSettings settings;

    void SetBackend(std::unique_ptr<RendererBackend> backend);
    RendererBackend& backend() { return *_backend; }
    template <class T> T* GetBackend() { return dynamic_cast<T*>(_backend.get()); }

    // --- what is registered (read by backends) ---
    const std::vector<Renderer*>& renderers() const { return _renderers; }
    const std::vector<ParticleSystem*>& particleSystems() const { return _particleSystems; }
    const std::vector<Light*>& lights() const { return _lights; }
    // Enabled cameras in registration order.
    const std::vector<Camera*>& cameras() const { return _cameras; }
    // See Camera::main().
    Camera* mainCamera() const;

    // The material drawn for a slot: its own, else the kind's default.
    const Material& ResolveMaterial(const Renderer& renderer, int slot) const;
    const std::shared_ptr<Material>& defaultMaterial(Renderer::Kind kind) const {
        return _defaults[static_cast<size_t>(kind)];
    }

    // Fills `out` with what `camera` sees, sorted for drawing, and marks those renderers
    // as seen this frame. Allocates only when the lists outgrow their capacity.
    void Cull(const Camera& camera, CullResults& out);
    // Marks what `camera` sees this frame of what anyone watches (watched renderers, and
    // visibility groups until one member is seen), with no draw lists: for backends that
    // draw nothing. Watchers read the same as after Cull.
    void MarkSeen(const Camera& camera);

    // Draws what `camera` sees into `target` now (see RendererBackend::RenderToTexture);
    // false when the backend draws no pixels.
    bool RenderToTexture(const Camera& camera, Texture& target) {
        return _backend->RenderToTexture(*this, camera, target);
    }

    // Frames rendered so far (the Render phases run).
    uint32_t frameIndex() const { return _frame; }

    // Screen covers: while at least one is held (a full-screen opaque overlay such
    // as a loading screen hides every camera's picture), frames draw no camera,
    // only what the backend paints over the cameras (the UI canvases). Nothing is
    // culled then, so renderers keep the visibility they had.
    void AddScreenCover() { ++_screenCovers; }
    void RemoveScreenCover() {
        if (_screenCovers > 0) --_screenCovers;
    }
    bool screenCovered() const { return _screenCovers > 0; }

    // --- registration (the components call these) ---
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(VisibilityGroup* g);
    void Unregister(VisibilityGroup* g);
    void Watch(Renderer* r);
    void Unwatch(Renderer* r);
    // A registered particle system that may have particles to step from now on.
    void Wake(ParticleSystem* ps);

private:
    struct VisibilityChange {
        Ref<GameObject> object;
        bool visible;
    };
    void Simulate();
    // Sorts opaque items by queue, material, geometry, submesh, serial and slot,
    // using the last sort's order as a starting point.
    void SortOpaque(std::vector<RenderItem>& items);
    void Notify(std::vector<VisibilityChange>& changes);
    // A visible renderer leaving the watch reads invisible now and says so next pass.
    void Hide(Renderer* r);
    void SettleGroups();
    void Prefetch(size_t i, size_t count) const;
    // Whether a camera with culling mask `mask` sees r's layer.
    static bool OnLayers(const Renderer& r, uint32_t mask);

    std::unique_ptr<RendererBackend> _backend;
    std::vector<Renderer*> _renderers;
    std::vector<Renderer*> _watched;
    std::vector<VisibilityGroup*> _groups;
    std::vector<ParticleSystem*> _particleSystems;
    std::vector<ParticleSystem*> _awake; // those alive or just played: the ones stepped
    std::vector<Light*> _lights;
    std::vector<Camera*> _cameras;
    std::vector<Camera*> _cameraOrder;
    std::vector<VisibilityChange> _pending; // renderers that left while visible
    std::vector<VisibilityChange> _changes; // this frame's flips
    std::vector<VisibilityChange> _delivering;
    std::shared_ptr<Material> _defaults[4];
    uint64_t _nextSerial = 1;
    uint32_t _frame = 0;
    int _screenCovers = 0;
    // Opaque sorting from the last sort's order. Per registered renderer (by list
    // index): the place of its first slot in the last sorted list, and that sort's count.
    struct Rank {
        uint32_t place = 0;
        uint32_t sort = 0;
    };
    std::vector<Rank> _ranks;
    uint32_t _sortCount = 1;
    std::vector<const RenderItem*> _rankSlots; // one per place of the last sort
    std::vector<RenderItem> _sortScratch;
    std::vector<uint32_t> _unranked;
};

} // namespace engine
