/*
 * Computes easing progress from closed formulas or from an AnimationCurve, and converts eases to
 * and from their names. The named overload pins both ends before its switch, so the formulas only
 * handle times strictly between 0 and 1. In most families the Out form is the In form turned
 * around, and the InOut form joins two half-size copies at 0.5. The name table is indexed by the
 * enum's numeric value.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = Mathf::PI;

// Four parabolas of equal curvature, each shifted sideways and raised so that neighbours meet at
// 1. At t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1, and the second starts at 7.5625 * (0.5 /
// 2.75)^2 + 0.75 = 1. The raised offsets make each rebound shallower.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The order must match the Ease enumerators, because EaseName indexes this table and TryParseEase
// casts the index back.
constexpr std::string_view kNames[] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce", "Curve",
};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kNamedEaseCount + 1);

} // namespace

float EaseEvaluate(Ease ease, float t, float s) {
    // Pinning the ends matters for the exponential eases, which do not reach them: InExpo at 0
    // would give 2^-10, about 0.001.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
    case Ease::Curve:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        // The factor makes the halves meet at 0.5, since 4 * 0.5^3 = 0.5. It doubles with each
        // higher power, hence 8 for the quartic and 16 for the quintic.
        if (t < 0.5f) return 4.0f * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = 1.0f - t;
        return 1.0f - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 16.0f * u * u * u * u * u;
    }
    case Ease::InExpo:
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        // Both branches approach 0.5 at the midpoint: 2^0 * 0.5 on the left and (2 - 2^0) * 0.5 on
        // the right.
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
        float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f;
        float u = -2.0f * t + 2.0f;
        return (std::sqrt(1.0f - u * u) + 1.0f) * 0.5f;
    }
    case Ease::InBack:
        // Negative while t < s / (s + 1). With the default overshoot that is up to about 0.63,
        // with a low of about -0.1 near t = 0.42.
        return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        // Each half is scaled down by 2, which would halve the overshoot too; the larger s2 brings
        // the default back to about 0.1.
        float s2 = s * 1.525f;
        if (t < 0.5f) {
            float u = 2.0f * t;
            return u * u * ((s2 + 1.0f) * u - s2) * 0.5f;
        }
        float u = 2.0f * t - 2.0f;
        return (u * u * ((s2 + 1.0f) * u + s2) + 2.0f) * 0.5f;
    }
    case Ease::InElastic: {
        // One oscillation takes 0.3 of the time range. The 10.75 shift puts the sine at -1 when t
        // = 1, so the curve arrives at exactly 1.
        constexpr float c = 2.0f * kPi / 3.0f;
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
    }
    case Ease::OutElastic: {
        constexpr float c = 2.0f * kPi / 3.0f;
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
    }
    case Ease::InOutElastic: {
        constexpr float c = 2.0f * kPi / 4.5f;
        float w = std::sin((20.0f * t - 11.125f) * c);
        return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * w) * 0.5f
                        : std::exp2(-20.0f * t + 10.0f) * w * 0.5f + 1.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half runs the bounce over its own doubled time, mirrored in the first half so that
        // the bounces come at both ends.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by values that are not enumerators, which read as linear.
    return t;
}

float EaseEvaluate(const AnimationCurve& curve, float t) {
    if (curve.keys.empty()) return t;
    float start = curve.StartTime(), end = curve.EndTime();
    // Keys from 2 to 6 map t = 0.25 to time 3. If the curve has no time span, as with a single
    // key, it is read at t itself.
    return curve.Evaluate(end > start ? start + (end - start) * t : t);
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : std::string_view("Linear");
}

// Matching is exact and case-sensitive, "Curve" included; out is left unchanged on failure.
bool TryParseEase(std::string_view name, Ease& out) {
    for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i) {
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

} // namespace engine
