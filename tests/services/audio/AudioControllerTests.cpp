/*
 * Checks how the audio controller picks a source, a pitch and a footstep clip, and when it stays
 * silent. Each test gets a fresh preference store, default remote values and a new host, then asks
 * for sounds and reads the result from the engine's audio sources. The fixture stands in for the
 * level state through a callback, so footsteps can be tested without a level.
 */
#include <gtest/gtest.h>

#include <set>

#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/audio/AudioSystem.h"
#include "platform/host/HeadlessHost.h"
#include "services/audio/AudioController.h"

using namespace Game;

namespace {
class AudioControllerTest : public ::testing::Test {
protected:
    // Held by pointer so that it can be built after the stores are reset and destroyed before the
    // remote values are restored.
    std::unique_ptr<engine::HeadlessHost> host;
    AudioController* audio = nullptr;
    bool levelInPlay = false;

    void SetUp() override {
        // Preferences and remote values are global, so they are reset before the controller exists
        // and could read something left by another test.
        Prefs::UseFreshMemoryStore();
        RemoteConfigValues::RestoreDefaults();
        host = std::make_unique<engine::HeadlessHost>();
        audio = engine::GameObject::Create("Audio")->AddComponent<AudioController>();
        // Reads the flag at each call, so a test can start or end the level by changing
        // levelInPlay.
        audio->isGameplayActive = [this] { return levelInPlay; };
        host->Step();
    }
    void TearDown() override {
        host.reset();
        RemoteConfigValues::RestoreDefaults();
    }
    const engine::AudioClip* ClipOf(AudioType t) {
        return audio->audiosNew[static_cast<size_t>(t)]->audioClip;
    }
};
} // namespace

TEST_F(AudioControllerTest, ShippedSettingsGiveEveryKindAClip) {
    for (int i = 0; i < kAudioTypeCount; ++i) {
        // An assertion, not an expectation, because the next line dereferences the entry.
        ASSERT_TRUE(audio->audiosNew[static_cast<size_t>(i)]) << ToString(static_cast<AudioType>(i));
        EXPECT_NE(audio->audiosNew[static_cast<size_t>(i)]->audioClip, nullptr);
    }
    EXPECT_TRUE(audio->enabled);
}

TEST_F(AudioControllerTest, SourcesAlternateAndAThirdRequestCutsTheFirst) {
    audio->RequestAudio(AudioType::Win);
    audio->RequestAudio(AudioType::KeyCollect);
    EXPECT_EQ(audio->audioSource->Clip(), ClipOf(AudioType::Win));
    EXPECT_EQ(audio->audioSource2->Clip(), ClipOf(AudioType::KeyCollect));
    // Two sources take turns, so the third request lands on the first one again and replaces Win
    // even if it is still playing.
    audio->RequestAudio(AudioType::HitObstacle);
    EXPECT_EQ(audio->audioSource->Clip(), ClipOf(AudioType::HitObstacle));
    // index() is 1 right after audioSource was used; the combo test relies on this to find the
    // source that played last.
    EXPECT_EQ(audio->index(), 1);
}

TEST_F(AudioControllerTest, CombosRaisePitchWithinTheWindowAndResetAfter) {
    const AudioClipInfo& coin = *audio->audiosNew[static_cast<size_t>(AudioType::CollectGood)];
    ASSERT_TRUE(coin.combo);
    const float d = audio->comboPitchIncrease;
    float pitches[3];
    for (float& p : pitches) {
        audio->RequestAudio(AudioType::CollectGood);
        p = (audio->index() == 1 ? audio->audioSource : audio->audioSource2)->Pitch();
        // One frame between requests keeps them inside the combo window; the pitch then climbs by
        // d each time: pitch, pitch + d, pitch + 2d.
        host->Step();
    }
    EXPECT_FLOAT_EQ(pitches[0], coin.pitch);
    EXPECT_FLOAT_EQ(pitches[1], coin.pitch + d);
    EXPECT_FLOAT_EQ(pitches[2], coin.pitch + 2 * d);
    // Waits for the whole window and ten more frames, so the next request starts a new combo at
    // the base pitch.
    host->Run(static_cast<int>(coin.comboWindow * 60) + 10);
    audio->RequestAudio(AudioType::CollectGood);
    EXPECT_FLOAT_EQ((audio->index() == 1 ? audio->audioSource : audio->audioSource2)->Pitch(), coin.pitch);
    // A kind without combos always plays at its pitch.
    for (int i = 0; i < 3; ++i)
        audio->RequestAudio(AudioType::Win);
    // No frame passed between the three requests, so a kind that counted combos would now be at
    // its pitch plus 2d.
    EXPECT_FLOAT_EQ((audio->index() == 1 ? audio->audioSource : audio->audioSource2)->Pitch(),
                    audio->audiosNew[static_cast<size_t>(AudioType::Win)]->pitch);
}

TEST_F(AudioControllerTest, EnabledRuleFollowsPreferenceRemoteSwitchAndDeviceMute) {
    struct Case {
        bool pref, remote, muted, expected;
    };
    // The first row has everything in favour of sound; each of the others turns exactly one
    // condition against it, so any one alone must silence the controller.
    const Case cases[] = {{true, true, false, true},
                          {false, true, false, false},
                          {true, false, false, false},
                          {true, true, true, false}};
    for (const Case& c : cases) {
        PlayerPrefKeys::SetIsAudioEnabled(c.pref);
        RemoteConfigValues::audioEnabled = c.remote;
        engine::AudioSystem::Get()->mixer().SetDeviceMuted(c.muted); // raises the mute event
        audio->CheckAudioEnabled();
        EXPECT_EQ(audio->enabled, c.expected);
    }
    // The last case left the device muted. Unmuting it leaves the preference as the only reason
    // for the silence checked next.
    engine::AudioSystem::Get()->mixer().SetDeviceMuted(false);
    PlayerPrefKeys::SetIsAudioEnabled(false);
    audio->CheckAudioEnabled();
    audio->RequestAudio(AudioType::Win);
    EXPECT_FALSE(audio->audioSource->IsPlaying());
    RemoteConfigValues::audioEnabled = true;
    PlayerPrefKeys::SetIsAudioEnabled(true); // the settings panel turning it on again
    audio->CheckAudioEnabled();
    audio->RequestAudio(AudioType::Win);
    EXPECT_TRUE(audio->audioSource->IsPlaying());
}

TEST_F(AudioControllerTest, FootstepsOnlyWhileRunningAndNeverTheLastClip) {
    auto* bank = &engine::AudioSystem::Get()->bank();
    const engine::AudioClip* a = bank->Find("footstep");
    const engine::AudioClip* b = bank->Find("footstep_2");
    const engine::AudioClip* c = bank->Find("footstep_3");
    ASSERT_TRUE(a && b && c);
    // Plays 600 frames, ten seconds, with the given clips and returns the set of those seen
    // playing on the footstep source. An empty set means no footstep was heard.
    auto playedWith = [&](std::vector<const engine::AudioClip*> clips) {
        audio->footstepClips = std::move(clips);
        std::set<const engine::AudioClip*> played;
        for (int i = 0; i < 600; ++i) {
            host->Step();
            if (audio->audioSourceFootstep->IsPlaying()) played.insert(audio->audioSourceFootstep->Clip());
        }
        return played;
    };
    levelInPlay = true;
    EXPECT_TRUE(playedWith({a, b, c}).empty()); // not running yet
    audio->SetPlayerRunning(true);
    // Of several clips the last in the list is not chosen: {a, b, c} yields only a and b. A list
    // of one is the exception, as {c} on the next line still plays c.
    EXPECT_EQ(playedWith({a, b, c}), (std::set<const engine::AudioClip*>{a, b}));
    EXPECT_EQ(playedWith({c}), (std::set<const engine::AudioClip*>{c}));
    levelInPlay = false;
    EXPECT_TRUE(playedWith({a, b, c}).empty()); // running, but no level in play
    audio->SetPlayerRunning(false);
    EXPECT_FALSE(audio->isPlayerRunning());
}
