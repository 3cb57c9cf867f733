#pragma once
// The game's one sound-effect player: plays effects by kind on two alternating
// sources, raises the pitch of quick repeats (combos) and plays footsteps while
// the runner runs. The game tells it when the runner runs and whether a level
// is in play (see GameAudioLink).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "services/audio/AudioType.h"

namespace Game {

struct AudioClipInfo {
    const engine::AudioClip* audioClip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool combo = false;
    float comboWindow = 0.0f;
};

class AudioController : public engine::Component {
public:
    static inline AudioController* Instance = nullptr;
    // Raised by the settings screen after the sound switch changed.
    static inline engine::Event<> OnAudioSettingChanged;

    engine::AudioSource* audioSource = nullptr;
    engine::AudioSource* audioSource2 = nullptr;
    engine::AudioSource* audioSourceFootstep = nullptr;
    std::array<std::optional<AudioClipInfo>, kAudioTypeCount> audiosNew{};
    std::vector<const engine::AudioClip*> footstepClips;
    bool playFootsteps = true;
    float footstepSpeed = 0.3f;
    float comboPitchIncrease = 0.08f;
    bool enabled = false;
    // Whether a level is in play; footsteps sound only then (never when unset).
    std::function<bool()> isGameplayActive;

    // The content folder holding audio/sounds.json and audio/effects.json (empty: the build's).
    std::string assetsDir;

    // Reads the kinds' clips and settings from a content file (see assets/audio/effects.json).
    bool LoadSettings(const std::string& path);
    void RequestAudio(AudioType type);
    void AudioTest(AudioType type);
    void CheckAudioEnabled();
    // The runner entered (true) or left (false) its run.
    void SetPlayerRunning(bool running) { _isPlayerRunning = running; }

    int index() const { return _index; }
    bool isPlayerRunning() const { return _isPlayerRunning; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateCombo(AudioType type, float now);

    int _index = 0;
    float _footstepTimer = 0.0f;
    bool _isPlayerRunning = false;
    std::array<int, kAudioTypeCount> _audioCombos{};
    std::array<float, kAudioTypeCount> _audioComboRecordTimes{};
    std::array<bool, kAudioTypeCount> _hasCombo{};
    engine::EventToken _muteToken, _settingToken;
};

} // namespace Game
