#pragma once
// Easing functions: map a normalised time t in [0, 1] to progress. Every named
// ease maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.
#include <cstdint>
#include <string_view>

#include "platform/math/AnimationCurve.h"

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // Progress read from an AnimationCurve (set with SetEase(curve)).
    Curve,
};

// Number of named eases (every value before Curve).
inline constexpr int kNamedEaseCount = static_cast<int>(Ease::Curve);
// How far the Back eases pull beyond their ends by default.
inline constexpr float kDefaultBackOvershoot = 1.70158f;

// Progress of a named ease at t (clamped to [0, 1]). `overshoot` shapes the Back
// eases only. Ease::Curve has no curve here and reads as Linear.
float EaseEvaluate(Ease ease, float t, float overshoot = kDefaultBackOvershoot);
// Progress read from a curve: t in [0, 1] spans the curve from its first key to
// its last (a curve with keys at 0 and 1 is read at t itself).
float EaseEvaluate(const AnimationCurve& curve, float t);

// "OutQuad" for Ease::OutQuad, and so on; TryParseEase accepts these names.
std::string_view EaseName(Ease ease);
bool TryParseEase(std::string_view name, Ease& out);

} // namespace engine
