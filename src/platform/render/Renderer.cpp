/*
 * Holds a renderer's material slots, cached world bounds and watch count, and ties it to the
 * render world. _materials and _instances stay the same length; a slot is the renderer's own when
 * both hold the same pointer. OnEnable and OnDisable register and unregister it, and the watch
 * count outlasts both.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

namespace engine {

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    // Absolute matrix entries give the largest reach along each world axis. A quarter turn about z
    // takes extents (2, 1, 1) to (1, 2, 1).
    Vector3 ext{Mathf::Abs(m(0, 0)) * e.x + Mathf::Abs(m(0, 1)) * e.y + Mathf::Abs(m(0, 2)) * e.z,
                Mathf::Abs(m(1, 0)) * e.x + Mathf::Abs(m(1, 1)) * e.y + Mathf::Abs(m(1, 2)) * e.z,
                Mathf::Abs(m(2, 0)) * e.x + Mathf::Abs(m(2, 1)) * e.y + Mathf::Abs(m(2, 2)) * e.z};
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    // Returned by reference, so the empty result needs an object that outlives the call.
    static const std::shared_ptr<Material> none;
    return _materials.empty() ? none : _materials.front();
}

void Renderer::SetSharedMaterial(int index, std::shared_ptr<Material> material) {
    if (index < 0) return;
    size_t i = static_cast<size_t>(index);
    if (i >= _materials.size()) {
        _materials.resize(i + 1);
        _instances.resize(i + 1, nullptr);
    }
    _materials[i] = std::move(material);
    // Forgetting the instance makes the next MaterialAt copy the newly assigned material instead
    // of handing it out for editing.
    _instances[i] = nullptr;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _instances.assign(_materials.size(), nullptr);
}

std::shared_ptr<Material> Renderer::MaterialAt(int index) {
    if (index < 0) return nullptr;
    size_t i = static_cast<size_t>(index);
    if (i >= _materials.size()) {
        _materials.resize(i + 1);
        _instances.resize(i + 1, nullptr);
    }
    std::shared_ptr<Material>& slot = _materials[i];
    // A shared material is copied before it is returned, so changes do not reach other renderers
    // using it.
    if (!slot || slot.get() != _instances[i]) {
        slot = slot ? std::make_shared<Material>(*slot) : std::make_shared<Material>(defaultShader());
        _instances[i] = slot.get();
    }
    return slot;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (_materials.empty()) MaterialAt(0);
    for (size_t i = 0; i < _materials.size(); ++i)
        MaterialAt(static_cast<int>(i));
    return _materials;
}

bool Renderer::HasOwnMaterial(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _materials.size()) return false;
    size_t i = static_cast<size_t>(index);
    // The null test matters: an empty slot and its null instance would otherwise compare equal.
    return _materials[i] && _materials[i].get() == _instances[i];
}

Bounds Renderer::bounds() const {
    const Transform* t = transform();
    Bounds local = localBounds();
    const uint32_t version = t->version();
    // Local bounds are fetched and compared on each call, since they can change while the
    // transform's version stays put.
    if (!_boundsValid || _cachedVersion != version || !(local == _cachedLocal)) {
        _worldBounds = TransformBounds(local, t->localToWorldMatrix());
        _cachedLocal = local;
        _cachedVersion = version;
        _boundsValid = true;
    }
    return _worldBounds;
}

void Renderer::WatchVisibility() {
    // While disabled only the count changes; Register reads it later.
    if (++_watchers == 1 && _world) _world->Watch(this);
}

void Renderer::UnwatchVisibility() {
    if (_watchers == 0) return;
    if (--_watchers == 0 && _world) _world->Unwatch(this);
}

void Renderer::OnEnable() {
    if (RenderWorld* rw = world().GetSystem<RenderWorld>()) rw->Register(this);
}

void Renderer::OnDisable() {
    if (_world) _world->Unregister(this);
}

} // namespace engine
