/*
 * Links a collider component to the physics world and answers queries on its own shape. Enabling
 * registers it, disabling only notifies the physics, and destruction unregisters it. Setters mark
 * the shape dirty through the stored world pointer and do nothing before registration. Bounds,
 * closest point and raycast build the shape afresh, so they follow the transform without a sync.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    Detach();
}

void Collider::Detach() {
    // Clearing _physics makes a second call harmless: OnDestroy and the destructor both come here.
    if (_physics) _physics->Unregister(this);
    _physics = nullptr;
    _rigidbody = nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(world()).Register(this);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetContinuous(bool continuous) {
    if (_continuous == continuous) return;
    _continuous = continuous;
    if (!continuous) SkipSweep();
}

void Collider::SkipSweep() {
    if (_physics) _physics->SkipSweep(this);
}

void Collider::ShapeChanged() {
    if (_physics) _physics->MarkDirty(this);
}

void Collider::OnDisable() {
    if (_physics) _physics->NoteDisabled(this);
}

void Collider::OnDestroy() {
    Detach();
}

Bounds Collider::bounds() const {
    WorldShape s;
    BuildShape(s);
    Vector3 mn, mx;
    s.Aabb(mn, mx);
    return Bounds::FromMinMax(mn, mx);
}

uint64_t Collider::Ancestry() const {
    uint64_t h = 1469598103934665603ull;
    // Hashes the chain of parent pointers in order, so reparenting at any level changes the
    // result. The own transform is left out because it stays the same.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        h = (h ^ reinterpret_cast<uintptr_t>(t)) * 1099511628211ull;
    return h;
}

Rigidbody* Collider::FindRigidbody() const {
    // Starts at the collider's own object and climbs, so the nearest active body wins.
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsAlive() && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
    // An unregistered collider searches every time and leaves the cache alone.
    if (!_physics || _proxy < 0) return FindRigidbody();
    uint64_t ancestry = Ancestry();
    // The hierarchy is searched again only when the ancestor chain differs from the cached one.
    if (ancestry != _ancestry) {
        _ancestry = ancestry;
        _rigidbody = FindRigidbody();
    }
    return _rigidbody && _rigidbody->IsAlive() && _rigidbody->isActiveAndEnabled() ? _rigidbody : nullptr;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    return shapes::ClosestPoint(worldShape(), position);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Rejects a zero direction; a unit direction has a squared length of 1 and passes.
    if (!isActiveAndEnabled() || ray.direction.sqrMagnitude() < 0.5f) return false;
    float d;
    Vector3 n;
    // On a miss hit keeps its previous contents.
    if (!shapes::Raycast(worldShape(), ray.origin, ray.direction, maxDistance, d, n)) return false;
    hit.distance = d;
    hit.normal = n;
    hit.point = ray.GetPoint(d);
    hit.collider = const_cast<Collider*>(this);
    return true;
}

} // namespace engine
