/*
 * Provides the shared materials, cached meshes and small helpers from which models are put
 * together. The constructor makes the materials and the blob shadow that the Add functions hand
 * out, so parts share them instead of owning copies. Dissolve and Fade give a finished model a new
 * material of its own and leave its blob shadows as they are. The static functions work on mesh
 * data and colours alone.
 */
#include "art/ArtKit.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace engine {

namespace {

std::shared_ptr<Texture> MakeShadowTexture() {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n, Color::clear());
    t->name = "BlobShadow";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at the pixel centre, which keeps the blob symmetric: columns 0 and 63 map to
            // about -0.984 and 0.984.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // Full strength up to 0.4 of the radius, then a smooth fall to nothing at the rim, so
            // the corners stay clear. At d = 0.7 the value is 0.5 before and after smoothing,
            // which gives an alpha of 0.21.
            float a = Mathf::Clamp01((1.0f - d) / 0.6f);
            a = a * a * (3.0f - 2.0f * a);
            t->SetPixel(x, y, Color(0.05f, 0.08f, 0.15f, a * 0.42f));
        }
    t->Apply();
    return t;
}

} // namespace

ArtKit::ArtKit() {
    _opaque = Material::Create("Standard");
    _opaque->name = "Art";
    _opaque->SetFloat("_Glossiness", 0.35f);
    _glass = Material::Create("Standard");
    _glass->name = "ArtGlass";
    _glass->SetFloat("_Glossiness", 0.8f);
    _glass->SetFloat("_Cull", 0.0f);
    _glass->SetTransparent(true);
    _shadowTexture = MakeShadowTexture();
    _shadow = Material::Create("Unlit");
    _shadow->name = "BlobShadow";
    _shadow->SetMainTexture(_shadowTexture);
    _shadow->SetTransparent(true);
    // Two units wide, so it has a radius of 1 and AddShadow can use the wanted radius directly as
    // the scale.
    _shadowMesh = std::make_shared<Mesh>(MeshBuilder::Plane({2.0f, 2.0f}));
    _shadowMesh->SetName("BlobShadow");
}

// Calls build only when the key is new. A known key returns the stored mesh whatever build would
// make, so everything that changes the shape must go into the key.
const std::shared_ptr<Mesh>& ArtKit::Cached(uint64_t key, const std::function<Mesh()>& build) {
    auto it = _meshes.find(key);
    if (it != _meshes.end()) return it->second;
    auto mesh = std::make_shared<Mesh>(build());
    mesh->RecalculateBounds();
    return _meshes.emplace(key, std::move(mesh)).first->second;
}

// A null material means the shared opaque one. Parts cast no shadow maps; AddShadow supplies the
// blob instead.
MeshRenderer* ArtKit::AddPart(std::string name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                              Vector3 localPosition, const std::shared_ptr<Material>& material) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->transform()->SetLocalPosition(localPosition);
    auto* r = go->AddComponent<MeshRenderer>(mesh, material ? material : _opaque);
    r->shadowCastingMode = Renderer::ShadowCasting::Off;
    return r;
}

MeshRenderer* ArtKit::AddShadow(Transform* parent, float radius, Vector3 localPosition) {
    // The small lift keeps the blob from flickering against ground at the same height.
    MeshRenderer* r = AddPart("Shadow", parent, _shadowMesh, localPosition + Vector3(0, 0.015f, 0), _shadow);
    r->transform()->SetLocalScale({radius, 1.0f, radius});
    r->receiveShadows = false;
    // Under everything else that is see-through.
    r->sortingOrder = -1000;
    return r;
}

TextLabel* ArtKit::AddLabel(std::string name, Transform* parent, std::string_view text, float size,
                            Vector3 localPosition, Color color, Color outline, float outlineWidth) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->transform()->SetLocalPosition(localPosition);
    auto* label = go->AddComponent<TextLabel>(text, size);
    label->color = color;
    label->outlineColor = outline;
    label->outlineWidth = outlineWidth;
    label->shadowCastingMode = Renderer::ShadowCasting::Off;
    return label;
}

namespace {
// Walks the whole subtree and replaces every mesh material except the blob shadow, which it
// recognises by pointer. Glass parts are replaced too.
void AssignUnder(Transform* t, const std::shared_ptr<Material>& shadow, const std::shared_ptr<Material>& m) {
    if (auto* r = t->gameObject()->GetComponent<MeshRenderer>())
        if (r->sharedMaterial() != shadow) r->SetSharedMaterial(m);
    for (Transform* child : t->children())
        AssignUnder(child, shadow, m);
}
} // namespace

std::shared_ptr<Material> ArtKit::Dissolve(GameObject* root, Color edge, float edgeWidth) const {
    auto m = Material::Create("Dissolve");
    m->name = "ArtDissolve";
    m->SetColor("_EdgeColor", edge);
    m->SetFloat("_EdgeWidth", edgeWidth);
    m->SetFloat("_Cutoff", 1.0f);
    if (!root) return m;
    // The assignment must come before the height scan, which uses the new material to tell model
    // parts from shadows.
    AssignUnder(root->transform(), _shadow, m);
    // One reveal over the whole model: from its feet to the top of its parts.
    float bottom = root->transform()->position().y, top = bottom + 0.1f;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (auto* r = t->gameObject()->GetComponent<MeshRenderer>())
            if (r->sharedMaterial() == m) top = Mathf::Max(top, r->bounds().max().y);
        for (Transform* c : t->children())
            stack.push_back(c);
    }
    m->SetVector("_HeightRange", Vector4(bottom, top - bottom, 0.0f, 0.0f));
    return m;
}

std::shared_ptr<Material> ArtKit::Fade(GameObject* root) const {
    // Works on a copy, because making _opaque itself transparent would change every part that
    // shares it.
    auto m = std::make_shared<Material>(*_opaque);
    m->name = "ArtFade";
    m->SetTransparent(true);
    if (root) AssignUnder(root->transform(), _shadow, m);
    return m;
}

void ArtKit::Add(Mesh& target, const Mesh& part, Vector3 position, Vector3 euler, Vector3 scale) {
    MeshBuilder::Append(target, part, Matrix4x4::TRS(position, Quaternion::Euler(euler), scale));
}

void ArtKit::ShadeByHeight(Mesh& mesh, float bottom, float top) {
    mesh.RecalculateBounds();
    Bounds b = mesh.bounds();
    float lo = b.min().y, span = b.size().y;
    // A flat mesh would divide by zero below, and one without colours has nothing to shade.
    if (span <= 1e-5f || !mesh.hasColors()) return;
    const auto& pos = mesh.positions();
    std::vector<Color>& col = mesh.EditColors();
    for (size_t i = 0; i < col.size(); ++i) {
        float t = (pos[i].y - lo) / span;
        // The square root makes the shade change fastest near the bottom: a quarter of the way up,
        // the factor is already halfway from bottom to top.
        float k = Mathf::Lerp(bottom, top, std::sqrt(t));
        col[i] = Color(Mathf::Clamp01(col[i].r * k), Mathf::Clamp01(col[i].g * k),
                       Mathf::Clamp01(col[i].b * k), col[i].a);
    }
}

// Positive t moves the colour towards white and negative t towards black, with alpha kept. A
// channel of 0.4 becomes 0.7 at t = 0.5 and 0.2 at t = -0.5. Results are not clamped, so keep t
// between -1 and 1.
Color ArtKit::Tone(Color c, float t) {
    if (t >= 0.0f) return Color(c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a);
    float k = 1.0f + t;
    return Color(c.r * k, c.g * k, c.b * k, c.a);
}

// Builds keys for Cached from a name and two numbers. The numbers are mixed in one after the
// other, so their order matters.
uint64_t ArtKit::Key(std::string_view what, uint64_t a, uint64_t b) {
    uint64_t h = 1469598103934665603ull;
    for (char c : what)
        h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    h ^= a + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= b + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

} // namespace engine
