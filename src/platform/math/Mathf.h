/*
 * Supplies stateless float and int helpers for clamping, interpolation, wrapping and stepping
 * towards a target. The angle functions build on Repeat through DeltaAngle, so they take the short
 * way round the circle. SmoothDamp is the one whose result depends on earlier calls, through a
 * velocity the caller keeps.
 */
#pragma once
// Scalar helpers shared by the whole game. Angles are in degrees unless a name
// says otherwise.
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest normal float, not the gap between 1 and the next float; far too small to serve
    // as a general tolerance.
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Abs(float v) { return std::fabs(v); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // Zero counts as positive, so the result is never 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float b, float e) { return std::pow(b, e); }
    // Takes radians, as Cos does; multiply degrees by Deg2Rad first.
    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    static float Round(float v) { return std::nearbyint(v); } // halves go to even
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Also works with a above b: from 10 to 0, the value 2.5 gives 0.75. Equal ends return 0
    // rather than dividing by zero.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The cubic has zero slope at both ends; t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    static bool Approximately(float a, float b) {
        // The tolerance scales with the larger magnitude, so 1000 allows about 0.001. The tiny
        // floor lets two zeros compare equal, since the test is strict.
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning the target itself prevents overshoot and ends the motion on an exact value. A
        // negative maxDelta skips this and moves away.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    // t wrapped into [0, length).
    static float Repeat(float t, float length) {
        if (length == 0.0f) return 0.0f;
        // Floor, unlike truncation, wraps negatives upwards: -30 with length 360 gives 330. The
        // clamp absorbs rounding error at either end.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // t bouncing between 0 and length.
    static float PingPong(float t, float length) {
        // One full bounce spans twice the length: t = 4 with length 3 gives 3 - |4 - 3| = 2.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }

    // Shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        // Going from 10 to 350 gives 340 first, which becomes -20.
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta) return target;
        // Aims at current + d rather than target so the step follows the short way: 350 towards 10
        // with step 5 gives 355. The result isn't wrapped.
        return MoveTowards(current, current + d, maxDelta);
    }

    // Critically damped spring towards target; velocity carries over between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
        smoothTime = Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        float original = target;
        float maxChange = maxSpeed * smoothTime;
        // Limiting the distance the spring sees is what enforces maxSpeed; the target is shifted
        // to match, and the real one stays in original.
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * exp;
        float output = target + (change + temp) * exp;
        // True once the step has passed the real target, so the value lands on it and the velocity
        // drops to zero instead of oscillating.
        if ((original - current > 0.0f) == (output > original)) {
            output = original;
            velocity = deltaTime > 0.0f ? (output - original) / deltaTime : 0.0f;
        }
        return output;
    }
};

} // namespace engine
