/*
 * Converts elapsed time into whole mixer frames and carries the fraction: at 48000 Hz, updates of
 * 0.00001 s add 0.48 each, so the third advances one frame.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace engine {

void NullAudioBackend::Update(float unscaledDeltaTime) {
    // Written as a negation so that NaN, which would stay in the carry for good, is refused too.
    if (!(unscaledDeltaTime > 0.0f)) return;
    _pendingFrames += static_cast<double>(unscaledDeltaTime) * _mixer.SampleRate();
    const double whole = std::floor(_pendingFrames);
    _pendingFrames -= whole;
    const int frames = static_cast<int>(whole);
    _mixer.Advance(frames);
    _framesAdvanced += frames;
}

} // namespace engine
