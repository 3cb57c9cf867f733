/*
 * Supplies a 2D float vector with value-style arithmetic, interpolation and angle measurement.
 * Compound assignments reuse the binary operators, so each formula lives in one place. Functions
 * that need a direction guard against near-zero lengths, while plain division leaves a zero
 * divisor to the caller.
 */
#pragma once
#include "platform/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    Vector2& operator/=(float s) { return *this = *this / s; }
    // Compares components exactly, with no tolerance for rounding.
    constexpr bool operator==(const Vector2& o) const = default;

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // Vectors too short for a reliable direction become zero, so callers can test for that
        // instead of meeting NaN. (3, 4) becomes (0.6, 0.8).
        return m > 1e-5f ? *this / m : zero();
    }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // Multiplies component by component; use Dot for a scalar product.
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float m = d.magnitude();
        // The zero test matters for a negative maxDelta, where the first test fails and the
        // division would be by zero. From (0, 0) to (3, 4) with step 2 the result is (1.2, 1.6).
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float m = v.magnitude();
        // Keeps direction while shortening: (6, 8) limited to 5 gives (3, 4).
        return m > maxLength ? v / m * maxLength : v;
    }
    // Unsigned angle in degrees.
    static float Angle(Vector2 a, Vector2 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the ratio slightly past 1, where acos returns NaN, hence the clamp.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Signed angle in degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 a, Vector2 b) {
        // The sign of the 2D cross product gives the turning side: right to up is +90. Parallel
        // and opposite vectors give zero, which Sign treats as positive, so a half turn is +180.
        float s = Mathf::Sign(a.x * b.y - a.y * b.x);
        return Angle(a, b) * s;
    }
};

} // namespace engine
