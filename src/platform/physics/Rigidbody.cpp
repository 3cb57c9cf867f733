/*
 * Gathers what game code asks of a body and keeps the body registered with its PhysicsWorld.
 * Forces and torques add up in accumulators kept apart by mode, and pose requests wait as pending
 * targets; nothing here integrates them or moves the transform. Pose queries read the transform
 * directly, so they reflect its state at the moment of the call. PhysicsWorld is a friend and
 * shares the private state.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

Rigidbody::~Rigidbody() {
    // _physics stays null until the first enable and is not cleared afterwards, so disable,
    // destroy and this destructor can each call RemoveBody for the same body.
    if (_physics) _physics->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    _physics = &PhysicsWorld::Of(world());
    _physics->AddBody(this);
    _wasKinematic = isKinematic;
    _hasLastPosition = false;
    _poseVersion = transform()->version();
    RefreshColliders();
}

void Rigidbody::OnDisable() {
    if (_physics) _physics->RemoveBody(this);
    RefreshColliders();
}

void Rigidbody::OnDestroy() {
    if (_physics) _physics->RemoveBody(this);
    RefreshColliders();
}

void Rigidbody::RefreshColliders() {
    if (!_physics) return;
    _physics->RefreshBodyColliders(transform());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        _force += force;
        break;
    case ForceMode::Acceleration:
        _acceleration += force;
        break;
    case ForceMode::Impulse:
        // Impulses become a velocity change at once, using the mass at this moment: 10 N·s on 2 kg
        // adds 5 m/s. The floor keeps a zero mass from dividing by zero.
        _deltaVelocity += force / Mathf::Max(mass, 1e-4f);
        break;
    case ForceMode::VelocityChange:
        _deltaVelocity += force;
        break;
    }
    // A zero force leaves a sleeping body asleep.
    if (force != Vector3{}) WakeUp();
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        _torque += torque;
        break;
    case ForceMode::Acceleration:
        _angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        // Unlike Force mode, which stores the raw torque, this applies the inertia and orientation
        // of the moment of the call.
        _deltaAngular += ApplyInverseInertia(torque);
        break;
    case ForceMode::VelocityChange:
        _deltaAngular += torque;
        break;
    }
    if (torque != Vector3{}) WakeUp();
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    AddForce(force, mode);
    // The lever arm starts at the centre of mass: 10 N along y, applied 2 m out along x, gives a
    // torque of 20 about z.
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    Vector3 com = worldCenterOfMass();
    // Only the push direction uses the lowered centre; range and fall-off use the real one. With
    // radius 10 and the body 4 away, the factor is 0.6.
    Vector3 from = explosionPosition - Vector3::up() * upwardsModifier;
    Vector3 d = com - from;
    float distance = d.magnitude();
    if (explosionRadius > 0.0f && Vector3::Distance(com, explosionPosition) > explosionRadius) return;
    float falloff =
        explosionRadius > 0.0f ? 1.0f - Vector3::Distance(com, explosionPosition) / explosionRadius : 1.0f;
    Vector3 dir = distance > 1e-5f ? d / distance : Vector3::up();
    AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 p) {
    _movePosition = p;
    _hasMovePosition = true;
    WakeUp();
}

void Rigidbody::MoveRotation(Quaternion r) {
    _moveRotation = r.normalized();
    _hasMoveRotation = true;
    WakeUp();
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}
Vector3 Rigidbody::worldCenterOfMass() const {
    return transform()->TransformPoint(centerOfMass);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    Vector3 v = isKinematic ? _kinematicVelocity : velocity;
    return v + Vector3::Cross(isKinematic ? Vector3{} : angularVelocity, worldPoint - worldCenterOfMass());
}

void Rigidbody::SetInertiaTensor(Vector3 tensor) {
    _inertia = tensor;
    _inertiaSet = true;
}

Vector3 Rigidbody::inertiaTensor() const {
    if (_inertiaSet) return _inertia;
    float m = Mathf::Max(mass, 1e-4f);
    Vector3 s = transform()->lossyScale();
    s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    auto box = [m](Vector3 size) {
        return Vector3{m / 12.0f * (size.y * size.y + size.z * size.z),
                       m / 12.0f * (size.x * size.x + size.z * size.z),
                       m / 12.0f * (size.x * size.x + size.y * size.y)};
    };
    // The first collider type found decides: box, then capsule, then sphere. A 12 kg box of 1 x 2
    // x 3 gives (13, 10, 5).
    if (auto* b = GetComponent<BoxCollider>()) return box(Vector3::Scale(b->size(), s));
    if (auto* c = GetComponent<CapsuleCollider>()) {
        Vector3 size = Vector3::one() * (2.0f * c->radius());
        // A capsule counts as its bounding box, never shorter than its diameter.
        size[c->direction()] = Mathf::Max(c->height(), 2.0f * c->radius());
        return box(Vector3::Scale(size, s));
    }
    // Without any of these colliders the body counts as a solid sphere of radius 0.5, unscaled: 1
    // kg gives 0.1 per axis.
    float r = 0.5f;
    if (auto* sp = GetComponent<SphereCollider>()) r = sp->radius() * Mathf::Max(s.x, Mathf::Max(s.y, s.z));
    float i = 0.4f * m * r * r;
    return {i, i, i};
}

Vector3 Rigidbody::ApplyInverseInertia(Vector3 worldTorque) const {
    if (worldTorque == Vector3{}) return {};
    Quaternion q = rotation();
    // The moments hold only along the body's own axes, so the torque is turned into them, divided
    // per axis and turned back.
    Vector3 local = Quaternion::Inverse(q) * worldTorque;
    Vector3 inertia = inertiaTensor();
    // An axis with a near-zero moment gets no spin instead of an infinite one.
    auto div = [](float t, float i) { return i > 1e-8f ? t / i : 0.0f; };
    return q * Vector3{div(local.x, inertia.x), div(local.y, inertia.y), div(local.z, inertia.z)};
}

void Rigidbody::Sleep() {
    if (isKinematic) return;
    velocity = angularVelocity = Vector3{};
    // Pending pushes are dropped too, so none carries over to a later wake-up.
    _force = _acceleration = _deltaVelocity = _torque = _angularAcceleration = _deltaAngular = Vector3{};
    _sleeping = true;
    _stillTime = 0.0f;
    _poseVersion = transform()->version();
}

void Rigidbody::WakeUp() {
    _sleeping = false;
    _stillTime = 0.0f;
}

} // namespace engine
