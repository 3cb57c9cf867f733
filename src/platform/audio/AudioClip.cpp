/*
 * Derives a clip's length and peak from its samples; no samples, or for length no positive rate,
 * gives 0.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

namespace engine {

float AudioClip::Length() const {
    if (sampleRate <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(samples.size()) / sampleRate);
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::fmax(peak, std::fabs(s));
    return peak;
}

} // namespace engine
