#pragma once
// Base of every collider: box, sphere, capsule and the character controller.
// A collider's world shape follows its transform every physics step (scaled by
// lossyScale), however the transform was moved; unmoved colliders cost nothing.
// Shape settings are set through setters so that the physics notices changes
// without polling every collider.
//
// Trigger and collision callbacks (Component::OnTrigger*, OnCollision*) go to
// every component of both objects, and to the components of the object that
// holds the attached Rigidbody when that is a parent. See PhysicsWorld.h for the
// rules of contacts.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Ray.h"
#include "platform/physics/WorldShape.h"

namespace engine {

class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;
struct RaycastHit;

// A contact between two non-trigger colliders, as seen by one of them.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's attached rigidbody, if any
    GameObject* gameObject = nullptr; // the other collider's object
    Transform* transform = nullptr;   // the other collider's transform
    Collider* thisCollider = nullptr; // the collider of the receiving side
    Vector3 relativeVelocity;         // the other's velocity minus this one's, when the contact was found
    Vector3 point;                    // world contact point
    Vector3 normal;                   // unit, from the other collider towards this one
    float separation = 0.0f;          // minus the penetration depth
};

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTrigger*) and never blocks or collides.
    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);

    // A continuous collider's trigger contacts are swept: every step tests the
    // way its shape's centre went since the last step, so passing a trigger
    // within one long frame still enters and exits it. Others are tested at their
    // poses only. Off by default: objects placed by code would sweep their way to
    // where they are put.
    bool isContinuous() const { return _continuous; }
    void SetContinuous(bool continuous);
    // The move since the last step (and until the next one) is a placement, not a
    // motion, and is not swept: a respawn, a return to the start.
    void SkipSweep();

    // World axis-aligned bounds of the shape at the transform's current pose.
    Bounds bounds() const;
    // The nearest active Rigidbody on this object or its ancestors, or nullptr.
    Rigidbody* attachedRigidbody() const;
    // The point of the collider nearest to position (position itself when inside).
    Vector3 ClosestPoint(Vector3 position) const;
    // Casts a ray against this collider only.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The shape placed in the world at the transform's current pose.
    WorldShape worldShape() const {
        WorldShape s;
        BuildShape(s);
        return s;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Places the shape at the transform's current pose.
    virtual void BuildShape(WorldShape& out) const = 0;
    // Subclasses call this when a shape setting changed.
    void ShapeChanged();
    // The physics this collider is registered with (nullptr before its first OnEnable).
    PhysicsWorld* physicsWorld() const { return _physics; }

private:
    friend class PhysicsWorld;
    void Detach();
    Rigidbody* FindRigidbody() const;
    uint64_t Ancestry() const;

    PhysicsWorld* _physics = nullptr;
    int32_t _proxy = -1;
    bool _isTrigger = false;
    bool _continuous = false;
    mutable Rigidbody* _rigidbody = nullptr;
    mutable uint64_t _ancestry = 0;
};

} // namespace engine
