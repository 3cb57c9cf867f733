#pragma once
// A simple rigid body. Non-kinematic bodies are integrated once per physics
// step (gravity, forces, drag) and pushed out of the non-trigger colliders they
// touch with an impulse and a positional correction; rotation comes only from
// torques and is damped while touching. Kinematic bodies are moved by code
// (transform or MovePosition/MoveRotation) and push dynamic bodies aside.
// A body that stays still for half a second sleeps until something wakes it.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,          // newtons, applied over the next step
    Acceleration,   // m/s², over the next step, ignoring mass
    Impulse,        // N·s, at once
    VelocityChange, // m/s, at once, ignoring mass
};

// Axes locked in world space.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// Kept as a setting; the fixed headless step renders the simulated pose as it is.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // A body without collision detection still moves but touches nothing.
    bool detectCollisions = true;
    Vector3 velocity;        // world, m/s
    Vector3 angularVelocity; // world, rad/s
    float maxAngularVelocity = 7.0f;
    Vector3 centerOfMass; // local; the body turns about it
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Pushes away from explosionPosition, falling off linearly to zero at explosionRadius
    // (no fall-off when the radius is 0); upwardsModifier lowers the apparent centre.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Moves the body to a pose at the next physics step (kinematic bodies get the velocity it implies).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;
    // Velocity of the body at a world point, including rotation.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    // Principal moments in the body's local axes, from its collider's size (set to override).
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(Vector3 tensor);

    bool IsSleeping() const { return _sleeping; }
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void RefreshColliders();
    Vector3 ApplyInverseInertia(Vector3 worldTorque) const;

    PhysicsWorld* _physics = nullptr;
    int32_t _bodyIndex = -1;
    Vector3 _force;         // accumulated Force-mode force, N
    Vector3 _acceleration;  // accumulated Acceleration-mode acceleration
    Vector3 _deltaVelocity; // accumulated impulses as a velocity change
    Vector3 _torque;        // accumulated Force-mode torque
    Vector3 _angularAcceleration;
    Vector3 _deltaAngular;
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    Vector3 _movePosition;
    Quaternion _moveRotation;
    Vector3 _kinematicVelocity; // measured from pose changes of a kinematic body
    Vector3 _lastPosition;
    bool _hasLastPosition = false;
    bool _wasKinematic = false;
    bool _sleeping = false;
    uint32_t _poseVersion = 0; // transform version after the physics last moved it
    float _stillTime = 0.0f;
    bool _inContact = false;
    bool _inertiaSet = false;
    Vector3 _inertia;
};

} // namespace engine
