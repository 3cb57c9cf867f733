#include "platform/audio/AudioSystem.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"

namespace engine {

AudioSystem::AudioSystem()
    : _mixer(std::make_unique<AudioMixer>(kSampleRate, 2)),
      _backend(std::make_unique<NullAudioBackend>(*_mixer)) {
    _mixer->SetDeviceMuteListener([this](bool muted) { OnDeviceMuteChanged.Raise(muted); });
    // The bank synthesises in the background; a clip is complete before any source gets it.
    _mixer->SetClipGate([this](const AudioClip&) { _bank.Finish(); });
}

AudioSystem::~AudioSystem() {
    // The backend may be mixing on its own thread: stop it before the mixer goes.
    _backend.reset();
    _mixer->SetDeviceMuteListener(nullptr);
    _mixer->SetClipGate(nullptr);
}

int AudioSystem::LoadBank(const std::string& path) {
    if (_bankLoaded) return _bank.Count();
    _bankLoaded = true;
    return _bank.LoadFromFile(
        path, _mixer->SampleRate(), [](std::string_view e) { Log::Error(e); },
        SoundBank::Synthesis::InBackground);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>(*_mixer);
}

void AudioSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame) _backend->Update(Time::unscaledDeltaTime());
}

AudioSystem* AudioSystem::Get() {
    World* w = World::Current();
    return w ? w->GetSystem<AudioSystem>() : nullptr;
}

} // namespace engine
