#pragma once
// The world's sound: one mixer, its backend (null headless, SDL in a window)
// and the bank of clips synthesised from the recipes in content data.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/World.h"

namespace engine {

class AudioSystem final : public WorldSystem {
public:
    static constexpr int kSampleRate = 48000;

    AudioSystem();
    ~AudioSystem() override;

    AudioMixer& mixer() { return *_mixer; }
    SoundBank& bank() { return _bank; }
    const AudioClip* Clip(std::string_view name) const { return _bank.Find(name); }
    // Reads the bank's recipe file once (later calls do nothing) and synthesises its clips on a worker
    // thread, finished before a source is given one. Returns clips loaded.
    int LoadBank(const std::string& path);
    // The desktop host installs its device backend here; null when none.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *_backend; }

    // Raised when the device's mute state changes (the mixer's listener runs on the caller's thread).
    Event<bool> OnDeviceMuteChanged;

    void OnPhase(FramePhase phase) override;
    static AudioSystem* Get();

private:
    std::unique_ptr<AudioMixer> _mixer;
    std::unique_ptr<AudioBackend> _backend;
    SoundBank _bank;
    bool _bankLoaded = false;
};

} // namespace engine
