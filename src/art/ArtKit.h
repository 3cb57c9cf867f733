#pragma once
// Shared resources of the procedural art: the few materials every model uses
// (colours live in vertex colours, so identical meshes batch and instance),
// the soft blob-shadow texture and mesh, and a cache of built meshes keyed by
// what they depict, so a hundred props of one kind share one mesh. The
// builders (CharacterBuilder, CardBuilder, PropBuilder) take an ArtKit; the
// objects they make hold their meshes and materials, so they outlive the kit.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace engine {

class MeshRenderer;
class TextLabel;

class ArtKit {
public:
    ArtKit();

    // Lit, vertex-coloured, back faces culled.
    const std::shared_ptr<Material>& opaqueMaterial() const { return _opaque; }
    // Lit, vertex colours with alpha, drawn in the transparent queue (gate panels, glass).
    const std::shared_ptr<Material>& glassMaterial() const { return _glass; }
    // The blob shadow: unlit, transparent, drawn before other transparent things.
    const std::shared_ptr<Material>& shadowMaterial() const { return _shadow; }
    const std::shared_ptr<Mesh>& shadowMesh() const { return _shadowMesh; }
    const std::shared_ptr<Texture>& shadowTexture() const { return _shadowTexture; }

    // The mesh cached under `key`, built by `build` the first time.
    const std::shared_ptr<Mesh>& Cached(uint64_t key, const std::function<Mesh()>& build);
    int cachedMeshCount() const { return static_cast<int>(_meshes.size()); }

    // A child object drawing `mesh` at a local position.
    MeshRenderer* AddPart(std::string name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                          Vector3 localPosition = {}, const std::shared_ptr<Material>& material = nullptr);
    // A soft round shadow on the ground under `parent` (radius in metres, local y = 0).
    MeshRenderer* AddShadow(Transform* parent, float radius, Vector3 localPosition = {});
    // A world-space label facing -Z (towards a camera in front of the object).
    TextLabel* AddLabel(std::string name, Transform* parent, std::string_view text, float size,
                        Vector3 localPosition, Color color = Color::white(),
                        Color outline = Color(0, 0, 0, 0.85f), float outlineWidth = 0.12f);

    // Gives every mesh part under `root` (blob shadows excepted) one shared "Dissolve"
    // material and returns it: raise its "_Cutoff" from 0 to 1 to reveal the model
    // from its feet up, lower it to make the model vanish. The reveal runs over the
    // model's world height where it stands now ("_HeightRange").
    std::shared_ptr<Material> Dissolve(GameObject* root, Color edge = Color(1.0f, 0.85f, 0.3f, 1.0f),
                                       float edgeWidth = 0.08f) const;
    // The same with a transparent copy of the art material: tween its "_Color" alpha to fade.
    std::shared_ptr<Material> Fade(GameObject* root) const;

    // Mesh helpers for builders: append `part` placed by position, Euler angles and scale.
    static void Add(Mesh& target, const Mesh& part, Vector3 position, Vector3 euler = {},
                    Vector3 scale = Vector3::one());
    // Darkens vertex colours towards the bottom of the mesh (a cheap ambient occlusion).
    static void ShadeByHeight(Mesh& mesh, float bottom = 0.78f, float top = 1.04f);
    // A colour made lighter (t > 0) or darker (t < 0).
    static Color Tone(Color c, float t);

    static uint64_t Key(std::string_view what, uint64_t a = 0, uint64_t b = 0);

private:
    std::shared_ptr<Material> _opaque, _glass, _shadow;
    std::shared_ptr<Mesh> _shadowMesh;
    std::shared_ptr<Texture> _shadowTexture;
    std::unordered_map<uint64_t, std::shared_ptr<Mesh>> _meshes;
};

} // namespace engine
