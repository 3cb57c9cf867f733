/*
 * Moves a capsule by small steps and pushes it out of whatever it then overlaps. Move first syncs
 * the physics proxies, then for each step trims the motion against the contact planes found so
 * far, advances and depenetrates. Depenetration gathers nearby proxies into _near, sorts contacts
 * into ground, ceiling and side, and records flags and hits. The transform is written once at the
 * end, and handlers are called after that, so they see the finished position.
 */
#include "platform/physics/CharacterController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Shallower overlaps count as touching, which lets the depenetration loop settle.
constexpr float kMinDepth = 1e-5f;
} // namespace

WorldShape CharacterController::ShapeAt(Vector3 position) const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    float r = _radius * Mathf::Max(std::fabs(s.x), std::fabs(s.z));
    // The height is at least one diameter, so the segment's half length below cannot go negative.
    float h = Mathf::Max(_height * std::fabs(s.y), 2.0f * r);
    // Only the centre's offset from the transform is used, so a trial position can be tested
    // without moving the transform.
    Vector3 c = position + (t->TransformPoint(_center) - t->position());
    Vector3 half = Vector3::up() * (h * 0.5f - r);
    return WorldShape::Capsule(c - half, c + half, r);
}

void CharacterController::BuildShape(WorldShape& out) const {
    out = ShapeAt(transform()->position());
}

void CharacterController::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    if (height == _height) return;
    _height = height;
    ShapeChanged();
}

void CharacterController::SetCenter(Vector3 center) {
    if (center == _center) return;
    _center = center;
    ShapeChanged();
}

void CharacterController::AddHit(Collider* c, Vector3 point, Vector3 normal) {
    // The first contact with a collider wins; later steps and iterations add no second report.
    for (Hit& h : _hits)
        if (h.collider == c) return;
    _hits.push_back({c, point, normal});
}

void CharacterController::GatherNear(const WorldShape& capsule, float extraUp) {
    PhysicsWorld& pw = *physicsWorld();
    Vector3 mn, mx;
    capsule.Aabb(mn, mx);
    Vector3 margin = Vector3::one() * (skinWidth + 0.01f);
    // The box reaches extraUp higher so that _near also holds what a step up could run into.
    pw.Gather(mn - margin, mx + margin + Vector3::up() * extraUp);
    _near.clear();
    const Transform* self = transform();
    const int layer = gameObject()->layer();
    for (uint32_t j : pw._candidates) {
        const PhysicsWorld::Proxy& q = pw._proxies[j];
        if (q.collider == this || q.isTrigger || !pw.LayersCollide(layer, q.object->layer()) ||
            !q.collider->IsAlive())
            continue;
        if (q.transform->IsChildOf(self)) continue; // the controller's own parts
        _near.push_back(j);
    }
}

bool CharacterController::Blocked(Vector3 position) const {
    WorldShape cap = ShapeAt(position);
    ShapeContact sc;
    // Relies on _near from the latest GatherNear, whose box was raised by stepOffset to cover the
    // lifted position.
    for (uint32_t j : _near)
        if (shapes::Collide(cap, physicsWorld()->_proxies[j].shape, sc) && sc.depth > 1e-4f) return true;
    return false;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!IsAlive() || !isActiveAndEnabled() || !physicsWorld()) return CollisionFlags::None;
    PhysicsWorld& pw = *physicsWorld();
    // The proxies' shapes are read directly below, so transforms moved since the last sync must be
    // taken in first.
    pw.SyncColliders();
    Transform* t = transform();
    const Vector3 start = t->position();
    Vector3 pos = start;
    _flags = CollisionFlags::None;
    _hits.clear();
    const float length = motion.magnitude();
    // With the default minimum of 0 a zero motion gets past this test and still runs one step,
    // which pushes the capsule out of overlaps.
    if (length < minMoveDistance) {
        _velocity = Vector3{};
        return _flags;
    }
    const float r = ShapeAt(start).radius;
    const float cosSlope = std::cos(Mathf::Clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const bool horizontalMove = Vector3(motion.x, 0.0f, motion.z).sqrMagnitude() > 1e-12f;
    // A step is about half a radius: radius 0.5 and length 1 give 1 / 0.25 = 4 steps. The 0.01
    // floor avoids dividing by zero, and 64 bounds the work.
    int steps = Mathf::Clamp(static_cast<int>(std::ceil(length / Mathf::Max(r * 0.5f, 0.01f))), 1, 64);
    const Vector3 delta = motion / static_cast<float>(steps);
    // Push directions met during this Move; they outlast a step so that later steps slide instead
    // of pressing in again.
    Vector3 planes[4];
    int planeCount = 0;

    auto depenetrate = [&]() {
        // Leaving one collider can enter another, so the pass repeats until nothing pushes, at
        // most four times.
        for (int iteration = 0; iteration < 4; ++iteration) {
            GatherNear(ShapeAt(pos), stepOffset);
            bool pushed = false;
            for (uint32_t j : _near) {
                const PhysicsWorld::Proxy& q = pw._proxies[j];
                // Rebuilt per collider because an earlier push in this pass may have changed pos.
                WorldShape cap = ShapeAt(pos);
                ShapeContact sc;
                if (!shapes::Collide(cap, q.shape, sc) || sc.depth <= kMinDepth) continue;
                const Vector3 n = sc.normal;
                Vector3 push;
                // The second test keeps the division by n.y sound when slopeLimit is 90 and
                // cosSlope is about 0.
                if (n.y >= cosSlope - 1e-4f && n.y > 1e-3f) {
                    // Walkable: lift straight up so standing on a slope does not slide.
                    _flags = _flags | CollisionFlags::Below;
                    // Rising by h separates the shapes by h * n.y along the normal, so depth 0.1
                    // with n.y 0.8 needs a lift of 0.125.
                    push = Vector3::up() * (sc.depth / n.y);
                } else if (n.y < 0.0f && sc.point.y >= cap.p1.y) {
                    // The normal points down and the contact is at or above the upper cap's
                    // centre: a ceiling.
                    _flags = _flags | CollisionFlags::Above;
                    push = n * sc.depth;
                } else {
                    // A wall or a slope too steep: step onto a low ledge, else slide sideways.
                    float rise = pw._bounds[j].mx.y - (cap.p0.y - cap.radius);
                    // rise is the height of the obstacle's bounds above the capsule's lowest
                    // point. A purely vertical move does not step up.
                    if (horizontalMove && stepOffset > 0.0f && rise > 0.0f && rise <= stepOffset) {
                        Vector3 up = pos + Vector3::up() * (rise + 0.001f);
                        if (!Blocked(up)) {
                            pos = up;
                            pushed = true;
                            AddHit(q.collider, shapes::ClosestPoint(q.shape, sc.point), n);
                            // No plane is recorded for a ledge that was climbed, so the remaining
                            // steps keep their forward motion.
                            continue;
                        }
                    }
                    _flags = _flags | CollisionFlags::Sides;
                    Vector3 nh{n.x, 0.0f, n.z};
                    float m2 = nh.sqrMagnitude();
                    // Pushing sideways only, so a steep slope does not lift the capsule. Depth
                    // 0.064 with a horizontal normal part of 0.8 gives 0.064 / 0.64 = 0.1 times
                    // nh, a push of 0.08. A nearly vertical normal has no usable sideways part and
                    // is used whole.
                    push = m2 > 1e-8f ? nh * (sc.depth / m2) : n * sc.depth;
                }
                pos += push;
                pushed = true;
                Vector3 pn = push.normalized();
                bool known = false;
                for (int k = 0; k < planeCount; ++k)
                    known |= Vector3::Dot(planes[k], pn) > 0.99f;
                // Directions within about 8 degrees of a stored one count as the same plane.
                if (!known && planeCount < 4) planes[planeCount++] = pn;
                AddHit(q.collider, shapes::ClosestPoint(q.shape, sc.point), n);
            }
            if (!pushed) break;
        }
    };

    for (int s = 0; s < steps; ++s) {
        Vector3 d = delta;
        for (int k = 0; k < planeCount; ++k) {
            float into = Vector3::Dot(d, planes[k]);
            // Removes just the part heading into the plane: d = (1, 0, 1) against (-1, 0, 0)
            // becomes (0, 0, 1). Motion away from it is kept.
            if (into < 0.0f) d -= planes[k] * into;
        }
        pos += d;
        depenetrate();
    }

    _grounded = HasFlag(_flags, CollisionFlags::Below);
    // Upward motion is left out, or a jump would be pulled back to the floor at its start.
    if (!_grounded && motion.y <= 0.0f) {
        // Ground within the skin width below: settle onto it (keeps the controller on
        // the floor and on gentle downward slopes instead of hovering).
        Vector3 before = pos;
        CollisionFlags flagsBefore = _flags;
        size_t hitsBefore = _hits.size();
        // A skinWidth of 0.08 probes 0.081 down; depenetrate then lifts the capsule back onto any
        // floor it entered.
        pos -= Vector3::up() * (skinWidth + 0.001f);
        depenetrate();
        _grounded = HasFlag(_flags, CollisionFlags::Below);
        if (!_grounded) {
            // No walkable ground was found, so the probe's position, flags and hits are undone
            // together.
            pos = before;
            _flags = flagsBefore;
            _hits.resize(hitsBefore);
        }
    }
    t->SetPosition(pos);
    float dt = world().time().deltaTime;
    // Measured from the position reached, so pushes and steps up count and blocked motion does
    // not.
    _velocity = dt > 0.0f ? (pos - start) / dt : Vector3{};
    DispatchHits(motion, length);
    return _flags;
}

void CharacterController::DispatchHits(Vector3 motion, float length) {
    GameObject* go = gameObject();
    Vector3 direction = length > 0.0f ? motion / length : Vector3{};
    for (size_t i = 0; i < _hits.size(); ++i) {
        // Copied, because a handler may call Move again, which clears and refills _hits.
        Hit h = _hits[i];
        if (!h.collider->IsAlive()) continue;
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = h.collider;
        hit.rigidbody = h.collider->attachedRigidbody();
        hit.gameObject = h.collider->gameObject();
        hit.transform = h.collider->transform();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = direction;
        hit.moveLength = length;
        const auto& components = go->components();
        // Indexed with the size read each time, so the loop copes with handlers that add
        // components.
        for (size_t k = 0; k < components.size(); ++k) {
            Component* c = components[k].get();
            if (!c->IsAlive()) continue;
            if (auto* handler = dynamic_cast<ControllerColliderHitHandler*>(c))
                handler->OnControllerColliderHit(hit);
            // A handler may have destroyed or deactivated this object, which ends the remaining
            // reports too.
            if (!go->IsAlive() || !go->activeInHierarchy()) return;
        }
    }
}

} // namespace engine
