/*
 * Plays sound effects and footsteps through three mixer sources that the controller creates in
 * Awake and destroys in OnDestroy. LoadSettings fills the effect table and footstep list,
 * RequestAudio plays an effect from that table, and Update paces the footsteps. The enabled flag
 * gates both; CheckAudioEnabled recomputes it at Start and whenever the audio setting or device
 * mute changes.
 */
#include "services/audio/AudioController.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "persistence/PlayerPrefKeys.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace Game {

namespace {
// Indexed by the numeric value of AudioType, so the order must follow that enum. The same strings
// are the keys under "effects" in the settings file, and renaming one here makes existing files
// report an unknown kind.
constexpr std::string_view kNames[kAudioTypeCount] = {
    "CollectCard", "CollectGood",   "CollectBad",    "TapUIButton", "Win",
    "Lose",        "Footsteps",     "MonsterAttack", "MonsterDie",  "MonsterSpawn",
    "HitObstacle", "CardPlacement", "MonsterMerge",  "KeyCollect",  "ArcadeCollect"};
}

std::string_view ToString(AudioType type) {
    int i = static_cast<int>(type);
    return i >= 0 && i < kAudioTypeCount ? kNames[i] : "Unknown";
}

std::optional<AudioType> AudioTypeFromString(std::string_view name) {
    for (int i = 0; i < kAudioTypeCount; ++i)
        if (kNames[i] == name) return static_cast<AudioType>(i);
    return std::nullopt;
}

// The sound bank must be loaded first, because clips are looked up by name in the audio system.
// Returns false without an audio system or a readable JSON object; a faulty single entry is only
// logged and the result is still true.
bool AudioController::LoadSettings(const std::string& path) {
    engine::AudioSystem* audio = engine::AudioSystem::Get();
    if (!audio) return false;
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error(engine::Log::Str(path, ": cannot be read"));
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next check
    // catches.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error(engine::Log::Str(path, ": not valid JSON"));
        return false;
    }
    auto clip = [&](const std::string& sound, const std::string& field) -> const engine::AudioClip* {
        const engine::AudioClip* c = audio->Clip(sound);
        if (!c) engine::Log::Error(engine::Log::Str(path, ": ", field, ": unknown sound \"", sound, "\""));
        return c;
    };
    comboPitchIncrease = j.value("comboPitchIncrease", comboPitchIncrease);
    footstepSpeed = j.value("footstepSpeed", footstepSpeed);
    playFootsteps = j.value("playFootsteps", playFootsteps);
    // The footstep list is replaced, so a file without "footsteps" leaves it empty. Effects are
    // merged instead: a kind the file does not mention keeps its earlier entry.
    footstepClips.clear();
    if (auto it = j.find("footsteps"); it != j.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i)
            if ((*it)[i].is_string())
                if (auto* c = clip((*it)[i].get<std::string>(), "footsteps[" + std::to_string(i) + "]"))
                    footstepClips.push_back(c);
    if (auto it = j.find("effects"); it != j.end() && it->is_object()) {
        for (auto& [name, e] : it->items()) {
            auto type = AudioTypeFromString(name);
            if (!type || !e.is_object()) {
                engine::Log::Error(engine::Log::Str(path, ": effects.", name, ": unknown effect kind"));
                continue;
            }
            AudioClipInfo info;
            // An unknown sound is logged but the entry is stored with a null clip, so the kind
            // counts as set in later checks.
            info.audioClip = clip(e.value("sound", std::string()), "effects." + name + ".sound");
            info.volume = e.value("volume", 1.0f);
            info.pitch = e.value("pitch", 1.0f);
            info.combo = e.value("combo", false);
            info.comboWindow = e.value("comboWindow", 0.0f);
            audiosNew[static_cast<size_t>(*type)] = info;
        }
    }
    return true;
}

void AudioController::Awake() {
    Instance = this;
    if (engine::AudioSystem* audio = engine::AudioSystem::Get()) {
        const std::string dir = assetsDir.empty() ? std::string(MP_ASSETS_DIR) : assetsDir;
        audio->LoadBank(dir + "/audio/sounds.json");
        audioSource = audio->mixer().CreateSource();
        audioSource2 = audio->mixer().CreateSource();
        audioSourceFootstep = audio->mixer().CreateSource();
        // Only the first kind is tested: if it was filled in before Awake, the effects file is not
        // read.
        if (!audiosNew[0]) LoadSettings(dir + "/audio/effects.json");
    }
}

void AudioController::Start() {
    if (engine::AudioSystem* audio = engine::AudioSystem::Get())
        _muteToken = audio->OnDeviceMuteChanged.Subscribe([this](bool) { CheckAudioEnabled(); });
    _settingToken = OnAudioSettingChanged.Subscribe([this] { CheckAudioEnabled(); });
    // Subscriptions report only later changes, so the state at start is applied here.
    CheckAudioEnabled();
}

// Both subscriptions capture this and must end before the controller goes away. The sources belong
// to the mixer, so they are returned to it while the audio system still exists.
void AudioController::OnDestroy() {
    OnAudioSettingChanged.Unsubscribe(_settingToken);
    if (engine::AudioSystem* audio = engine::AudioSystem::Get()) {
        audio->OnDeviceMuteChanged.Unsubscribe(_muteToken);
        for (engine::AudioSource* s : {audioSource, audioSource2, audioSourceFootstep})
            if (s) audio->mixer().DestroySource(s);
    }
    audioSource = audioSource2 = audioSourceFootstep = nullptr;
    if (Instance == this) Instance = nullptr;
}

// Sound needs the player's setting, the remote configuration and an unmuted device together. A
// missing audio system counts as unmuted.
void AudioController::CheckAudioEnabled() {
    if (!PlayerPrefKeys::GetIsAudioEnabled()) {
        enabled = false;
    } else {
        engine::AudioSystem* audio = engine::AudioSystem::Get();
        bool muted = audio && audio->mixer().IsDeviceMuted();
        enabled = RemoteConfigValues::audioEnabled && !muted;
    }
    // Switching sound off silences what is playing now, loops included, not only what comes next.
    if (!enabled)
        for (engine::AudioSource* s : {audioSource, audioSource2, audioSourceFootstep})
            if (s) s->Stop();
}

// The window is measured from the previous request, not from the start of the combo. With
// comboWindow 0.5, requests at 1.0, 1.3, 1.7 and 2.5 give combos 0, 1, 2 and 0. The kind must have
// an entry in audiosNew, which RequestAudio checks before calling.
void AudioController::UpdateCombo(AudioType type, float now) {
    size_t i = static_cast<size_t>(type);
    if (!_hasCombo[i]) {
        _hasCombo[i] = true;
        _audioCombos[i] = 0;
        _audioComboRecordTimes[i] = now;
        return;
    }
    const AudioClipInfo& info = *audiosNew[i];
    _audioCombos[i] = info.comboWindow >= now - _audioComboRecordTimes[i] ? _audioCombos[i] + 1 : 0;
    _audioComboRecordTimes[i] = now;
}

void AudioController::RequestAudio(AudioType type) {
    if (!enabled) return;
    size_t i = static_cast<size_t>(type);
    // A negative enum value turns into a huge size_t, so this one bound rejects values on both
    // sides.
    if (i >= audiosNew.size() || !audiosNew[i]) {
        engine::Log::Error(engine::Log::Str("No sound set for ", ToString(type)));
        return;
    }
    const AudioClipInfo& info = *audiosNew[i];
    if (info.combo) UpdateCombo(type, engine::Time::time());
    int combo = _hasCombo[i] ? _audioCombos[i] : 0;
    engine::AudioSource* source = _index == 1 ? audioSource2 : audioSource;
    if (source) {
        source->SetVolume(info.volume);
        // With pitch 1.0 and comboPitchIncrease 0.1, combos 0, 1 and 2 play at 1.0, 1.1 and 1.2.
        // There is no upper limit here.
        source->SetPitch(info.pitch + comboPitchIncrease * static_cast<float>(combo));
        source->SetClip(info.audioClip);
        source->Play();
    }
    // Alternating between two sources lets an effect ring on under the next one; a third request
    // takes over the first source again.
    _index = _index == 1 ? 0 : 1;
}

// Plays at the base pitch even when sound is disabled, and leaves combos and the alternation
// untouched.
void AudioController::AudioTest(AudioType type) {
    size_t i = static_cast<size_t>(type);
    if (i >= audiosNew.size() || !audiosNew[i] || !audioSource) return;
    const AudioClipInfo& info = *audiosNew[i];
    audioSource->SetVolume(info.volume);
    audioSource->SetPitch(info.pitch);
    audioSource->SetClip(info.audioClip);
    audioSource->Play();
}

void AudioController::Update() {
    if (!enabled || !playFootsteps || !_isPlayerRunning || footstepClips.empty()) return;
    // Without an isGameplayActive function set, no footsteps play.
    if (!isGameplayActive || !isGameplayActive()) return;
    float now = engine::Time::time();
    // _footstepTimer holds the time of the last step. With footstepSpeed 0.4 and a step at 10.0, a
    // frame at 10.3 returns and one at 10.5 plays, and the next interval counts from 10.5.
    if (now - _footstepTimer < footstepSpeed) return;
    // The upper bound is exclusive, so the array's last clip is never picked.
    int pick = engine::Random::Range(0, static_cast<int>(footstepClips.size()) - 1);
    if (audioSourceFootstep) {
        audioSourceFootstep->SetClip(footstepClips[static_cast<size_t>(pick)]);
        audioSourceFootstep->Play();
    }
    _footstepTimer = now;
}

} // namespace Game
