#pragma once

#include <string_view>

namespace engine {

// Carries an AudioMixer's output to a device. The host creates one after the mixer and calls Update
// once per frame; a backend never fails loudly: without a device it keeps the mixer's clock running.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Called once per frame with the real (unscaled) frame time.
    virtual void Update(float unscaledDeltaTime) = 0;
    // True when the mix reaches a sound device (possibly a dummy one that discards it).
    virtual bool HasDevice() const = 0;
    virtual std::string_view Name() const = 0;
};

} // namespace engine
