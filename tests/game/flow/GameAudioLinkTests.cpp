/*
 * Checks the link that lets the audio controller learn about play without knowing the game
 * classes: run events set its running flag, and a callable it holds answers whether a level is in
 * play.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/flow/GameAudioLink.h"
#include "game/flow/GameplayController.h"
#include "game/runner/RunChecker.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/host/HeadlessHost.h"
#include "services/audio/AudioController.h"

using namespace Game;

// The sound player hears the runner's run state and the hub's level state through the link, and
// stops hearing them once the link is gone.
TEST(GameAudioLink, ForwardsRunStateAndLevelInPlay) {
    Prefs::UseFreshMemoryStore();
    RemoteConfigValues::RestoreDefaults();
    auto host = std::make_unique<engine::HeadlessHost>();
    auto* gameplay = engine::GameObject::Create("Hub")->AddComponent<GameplayController>();
    engine::GameObject* sound = engine::GameObject::Create("Audio");
    auto* audio = sound->AddComponent<AudioController>();
    auto* link = sound->AddComponent<GameAudioLink>();
    link->audio = audio;
    link->gameplay = gameplay;
    // The first step starts the components, so both fields of the link are filled in before it.
    host->Step();

    // The callable itself is tested first, since calling it unset would not give a usable answer.
    ASSERT_TRUE(audio->isGameplayActive);
    EXPECT_FALSE(audio->isGameplayActive());
    gameplay->StartGameplay();
    EXPECT_TRUE(audio->isGameplayActive());

    RunChecker::OnStartedRunning.Raise();
    EXPECT_TRUE(audio->isPlayerRunning());
    RunChecker::OnStoppedRunning.Raise();
    EXPECT_FALSE(audio->isPlayerRunning());

    // Only the link is destroyed, so audio can still be read; the step lets the removal take
    // effect. The flag was already false, so staying false after the next event shows that it was
    // not heard.
    engine::Object::Destroy(link);
    host->Step();
    RunChecker::OnStartedRunning.Raise();
    EXPECT_FALSE(audio->isPlayerRunning());
    host.reset();
}
