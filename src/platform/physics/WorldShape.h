#pragma once
// A collider's shape placed in the world, and the exact tests between shapes
// that the physics world's narrow phase, queries and character mover use.
// Spheres are capsules whose segment has zero length.
#include <cstdint>

#include "platform/math/Quaternion.h"

namespace engine {

enum class ShapeType : uint8_t { Box, Capsule };

struct WorldShape {
    ShapeType type = ShapeType::Capsule;
    Vector3 center; // box centre; capsule segment midpoint
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()}; // box orientation
    Vector3 half;   // box half extents along axis[0..2]
    Vector3 p0, p1; // capsule segment end points (equal for a sphere)
    float radius = 0.0f;

    static WorldShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    static WorldShape Sphere(Vector3 center, float radius);
    static WorldShape Capsule(Vector3 p0, Vector3 p1, float radius);

    // World axis-aligned bounds.
    void Aabb(Vector3& mn, Vector3& mx) const;
    // Moves the shape by offset.
    void Translate(Vector3 offset) {
        center += offset;
        p0 += offset;
        p1 += offset;
    }
};

// Result of a penetration test between shapes a and b.
struct ShapeContact {
    Vector3 normal; // unit, from b towards a: moving a by normal * depth separates them
    Vector3 point;  // a world point between the two surfaces
    float depth = 0.0f;
};

namespace shapes {

// True when the shapes touch or overlap.
bool Overlap(const WorldShape& a, const WorldShape& b);
// As Overlap; when they do not touch, gap gets a lower bound of the distance
// between them (the distance itself, unless both are boxes).
bool Overlap(const WorldShape& a, const WorldShape& b, float& gap);
// True when a, moved in a straight line by motion from where it stands (b
// standing still), touches b anywhere on the way, ends included.
bool SweepOverlap(const WorldShape& a, Vector3 motion, const WorldShape& b);
// As Overlap, filling the penetration normal, depth and a contact point.
bool Collide(const WorldShape& a, const WorldShape& b, ShapeContact& out);
// First entry of a ray (unit direction) into the shape within maxDistance; a ray
// that starts inside the shape does not hit it.
bool Raycast(const WorldShape& s, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal);
// The point of the shape nearest to p (p itself when inside).
Vector3 ClosestPoint(const WorldShape& s, Vector3 p);

// Closest points of segments [p1, q1] and [p2, q2].
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2);
Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p);

} // namespace shapes
} // namespace engine
