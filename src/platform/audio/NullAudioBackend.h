#pragma once

#include "platform/audio/AudioBackend.h"

#include <cstdint>

namespace engine {

class AudioMixer;

// Headless: no device. Update advances the mixer by the elapsed time, so clips end and sources stop
// on the same frames in every run; tests may instead call AudioMixer::Mix directly.
class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(AudioMixer& mixer) : _mixer(mixer) {}

    void Update(float unscaledDeltaTime) override;
    bool HasDevice() const override { return false; }
    std::string_view Name() const override { return "null"; }
    std::int64_t FramesAdvanced() const { return _framesAdvanced; }

private:
    AudioMixer& _mixer;
    double _pendingFrames = 0.0; // the fraction of a frame carried to the next update
    std::int64_t _framesAdvanced = 0;
};

} // namespace engine
