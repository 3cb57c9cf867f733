#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioErrorSink.h"

#include <SDL.h>
#include <string>

namespace engine {

class AudioMixer;

// Plays an AudioMixer through an SDL2 audio device. SDL's device thread calls the mixer from its
// callback, under the device lock. When no real device opens, the error sink gets the one line
// "no audio device: sound off" (NoDeviceReason() says why) and SDL's "dummy" driver is tried; when
// that fails too, Update keeps the mixer's clock running so the game behaves as with sound.
class SdlAudioBackend final : public AudioBackend {
public:
    explicit SdlAudioBackend(AudioMixer& mixer, AudioErrorSink onError = {});
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens a device in the mixer's format (SDL converts if the hardware differs) and starts it.
    // Returns HasDevice(); problems go to the error sink.
    bool Open();
    void Close();

    void Update(float unscaledDeltaTime) override;
    bool HasDevice() const override { return _device != 0; }
    // "sdl:<driver>", or "sdl:none" without a device.
    std::string_view Name() const override { return _name; }
    bool IsDummy() const { return _dummy; }
    // Why the last Open found no real device (empty when it found one).
    const std::string& NoDeviceReason() const { return _noDeviceReason; }

private:
    static void SDLCALL Callback(void* userdata, Uint8* stream, int len);
    bool OpenDevice();
    void Report(const std::string& message) const;

    AudioMixer& _mixer;
    AudioErrorSink _onError;
    SDL_AudioDeviceID _device = 0;
    bool _subsystem = false;
    bool _dummy = false;
    std::string _name = "sdl:none";
    std::string _noDeviceReason;
    double _pendingFrames = 0.0;
};

} // namespace engine
