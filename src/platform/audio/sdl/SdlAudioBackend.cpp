#include "platform/audio/sdl/SdlAudioBackend.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/sdl/AlsaQuiet.h"

#include <cmath>

namespace engine {

SdlAudioBackend::SdlAudioBackend(AudioMixer& mixer, AudioErrorSink onError)
    : _mixer(mixer), _onError(std::move(onError)) {}

SdlAudioBackend::~SdlAudioBackend() {
    Close();
}

void SdlAudioBackend::Report(const std::string& message) const {
    if (_onError) _onError(message);
}

void SDLCALL SdlAudioBackend::Callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioBackend*>(userdata);
    const int frames = len / static_cast<int>(sizeof(float) * self->_mixer.Channels());
    self->_mixer.Mix(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioBackend::OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = _mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(_mixer.Channels());
    want.samples = 1024; // about 21 ms at 48 kHz
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the hardware's format, so the mixer's format stays fixed.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        _noDeviceReason = std::string("cannot open a device: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _name = std::string("sdl:") + (driver ? driver : "unknown");
    _dummy = _name == "sdl:dummy";
    return true;
}

bool SdlAudioBackend::Open() {
    if (_device != 0) return true;
    _noDeviceReason.clear();
    {
        // Without a sound card the probe's library lines say no more than the one line below.
        AlsaQuiet quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            _subsystem = true;
            if (!OpenDevice()) {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                _subsystem = false;
            }
        } else {
            _noDeviceReason = std::string("cannot start SDL audio: ") + SDL_GetError();
        }
    }
    if (_device != 0) {
        SDL_PauseAudioDevice(_device, 0);
        return true;
    }
    Report("no audio device: sound off");

    // No usable device: SDL's dummy driver consumes the mix at real-time pace, so playback still ends.
    // Override priority, so that a failing driver named in the environment does not win.
#if !SDL_VERSION_ATLEAST(2, 24, 0)
    const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const std::string saved = previous ? previous : "";
#endif
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        _subsystem = true;
        const std::string reason = _noDeviceReason;
        if (OpenDevice()) {
            SDL_PauseAudioDevice(_device, 0);
        } else {
            Report("audio: SDL's dummy driver: " + _noDeviceReason);
            _noDeviceReason = reason;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _subsystem = false;
        }
    } else {
        Report(std::string("audio: cannot start SDL's dummy audio driver: ") + SDL_GetError());
    }
#if SDL_VERSION_ATLEAST(2, 24, 0)
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
#else
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, previous ? saved.c_str() : nullptr, SDL_HINT_OVERRIDE);
#endif
    return _device != 0;
}

void SdlAudioBackend::Close() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device); // waits for a running callback to return
        _device = 0;
    }
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
    }
    _dummy = false;
    _name = "sdl:none";
}

void SdlAudioBackend::Update(float unscaledDeltaTime) {
    if (_device != 0 || !(unscaledDeltaTime > 0.0f)) return;
    // Without a device nothing pulls the mix: advance it by the frame's time instead.
    _pendingFrames += static_cast<double>(unscaledDeltaTime) * _mixer.SampleRate();
    const double whole = std::floor(_pendingFrames);
    _pendingFrames -= whole;
    _mixer.Advance(static_cast<int>(whole));
}

} // namespace engine
