#pragma once
// A character mover: an upright capsule moved by code with Move(motion), which
// slides along the non-trigger colliders it meets (steps up low ledges, refuses
// slopes steeper than slopeLimit) and reports where it was blocked. It takes
// part in triggers and collisions as a capsule collider without a rigidbody.
//
// Components on the controller's object that also derive from
// ControllerColliderHitHandler hear every collider the controller bumped during
// a Move, once per collider and Move, after the move has finished.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

class CharacterController;
class GameObject;
class Rigidbody;
class Transform;

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
// True when flags has any of the bits of flag.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (flags & flag) != CollisionFlags::None;
}

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's attached rigidbody, if any
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 point;         // world point on the collider's surface
    Vector3 normal;        // unit, from the collider towards the controller
    Vector3 moveDirection; // unit direction of the Move
    float moveLength = 0.0f;
};

class ControllerColliderHitHandler {
public:
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;

protected:
    ~ControllerColliderHitHandler() = default;
};

class CharacterController : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; } // whole capsule, both caps included
    void SetHeight(float height);
    Vector3 center() const { return _center; } // local offset of the capsule's middle
    void SetCenter(Vector3 center);

    float slopeLimit = 45.0f; // degrees; steeper surfaces act as walls
    float stepOffset = 0.3f;  // ledges up to this height are stepped onto
    float skinWidth = 0.08f;  // ground within this distance below still counts as grounded
    float minMoveDistance = 0.0f;

    // Moves by motion (world metres), sliding along blocking colliders. Does nothing
    // while disabled or inactive.
    CollisionFlags Move(Vector3 motion);
    // True when the last Move touched the ground below or ended within skinWidth of it.
    bool isGrounded() const { return _grounded; }
    CollisionFlags collisionFlags() const { return _flags; }
    // Velocity of the last Move (distance actually moved over the frame time).
    Vector3 velocity() const { return _velocity; }

protected:
    void BuildShape(WorldShape& out) const override;

private:
    struct Hit {
        Collider* collider;
        Vector3 point;
        Vector3 normal;
    };
    WorldShape ShapeAt(Vector3 position) const;
    void AddHit(Collider* c, Vector3 point, Vector3 normal);
    void GatherNear(const WorldShape& capsule, float extraUp);
    bool Blocked(Vector3 position) const;
    void DispatchHits(Vector3 motion, float length);

    CollisionFlags _flags = CollisionFlags::None;
    bool _grounded = false;
    Vector3 _velocity;
    std::vector<Hit> _hits;
    std::vector<uint32_t> _near; // proxies that may block the current move
    float _radius = 0.5f;
    float _height = 2.0f;
    Vector3 _center;
};

} // namespace engine
