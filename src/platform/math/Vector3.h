/*
 * Supplies the 3D vector used for positions, directions and sizes, plus small four-component and
 * integer types. Arithmetic returns new values, and the compound forms and Normalize write back to
 * the object. Geometry helpers build on Dot and Cross, whose meaning for turning direction follows
 * from the left-handed axes. Smoothing hands each component to the scalar version in Mathf.
 */
#pragma once
#include "platform/math/Vector2.h"

namespace engine {

// Y up, Z forward, X right (left-handed), metres.
struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Explicit in both directions, so gaining a zero z or dropping z has to be written out.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector3& o) const = default;
    // No range check: an index other than 0 or 1 selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        // A length of 1e-5 or less yields the zero vector, which callers such as
        // Quaternion::AngleAxis test for.
        return m > 1e-5f ? *this / m : zero();
    }
    // Changes this vector in place, whereas normalized() returns a copy; a near-zero vector
    // becomes zero.
    void Normalize() { *this = normalized(); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Not commutative: swapping the arguments flips the sign. With these axes, up cross forward is
    // right.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // Avoids the square root, which suits comparisons; compare it with a squared radius.
    static float SqrDistance(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Snapping to the target prevents overshoot, and the zero test protects the division when
        // maxDelta is negative.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float m = v.magnitude();
        // Vectors already within the limit come back unchanged, so a zero vector isn't divided as
        // long as maxLength isn't negative.
        return m > maxLength ? v / m * maxLength : v;
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float d = Dot(onNormal, onNormal);
        // Dividing by the squared length means onNormal needn't be unit length: (3, 4, 0) onto (2,
        // 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0). A near-zero onNormal gives zero.
        return d < 1e-15f ? zero() : onNormal * (Dot(v, onNormal) / d);
    }
    // Removes the part along the normal; with a near-zero normal nothing is removed and v is
    // returned.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // Unlike Project, this needs a unit normal, or the result is scaled wrongly. (1, -1, 0)
    // against up has dot -1 and becomes (1, 1, 0).
    static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
    // Unsigned angle in degrees.
    static float Angle(Vector3 a, Vector3 b) {
        // One root of the product replaces two separate lengths; a near-zero product means an
        // undefined direction and reports 0.
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Angle from a to b around axis; positive is clockwise when looking along the axis
    // (a positive yaw about up turns forward towards right).
    static float SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
        float angle = Angle(a, b);
        // The axis supplies only the sign. The size is the full 3D angle, so project both vectors
        // onto the plane first if just the turn around the axis is wanted.
        return Dot(axis, Cross(a, b)) < 0.0f ? -angle : angle;
    }
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        // Each axis is damped independently, so maxSpeed limits each component, and a diagonal
        // move can be faster overall. The caller must pass the same velocity back on the next
        // call.
        return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
                Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
                Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
    }
};

struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Under the usual matrix convention, w = 1 marks a point that translation moves and w = 0 a
    // direction it leaves alone.
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr bool operator==(const Vector4& o) const = default;
};

// An integer pair without constructors, filled by brace initialization; equality is exact, with no
// rounding concerns.
struct Vector2Int {
    int x = 0, y = 0;
    constexpr bool operator==(const Vector2Int& o) const = default;
};

} // namespace engine
