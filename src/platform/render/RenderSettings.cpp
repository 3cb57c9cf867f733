/*
 * Turns a camera distance into a fog factor, by linear ramp or exponential falloff.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>

namespace engine {

float RenderSettings::FogFactor(float d) const {
    if (!fog) return 1.0f;
    switch (fogMode) {
    case FogMode::Linear:
        // With start 20 and end 120, d = 70 gives 0.5; without a positive range it steps at the
        // end, avoiding division by zero.
        return fogEndDistance > fogStartDistance
                   ? Mathf::Clamp01((fogEndDistance - d) / (fogEndDistance - fogStartDistance))
                   : (d >= fogEndDistance ? 0.0f : 1.0f);
    case FogMode::Exponential:
        return Mathf::Clamp01(std::exp(-fogDensity * d));
    case FogMode::ExponentialSquared: {
        float x = fogDensity * d;
        return Mathf::Clamp01(std::exp(-x * x));
    }
    }
    return 1.0f;
}

} // namespace engine
