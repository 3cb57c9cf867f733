/*
 * Runs the real start-up headless, from the splash scene to the menu, and measures it in frames. A
 * helper resets the shared state, queues a chosen number of loading jobs when the main scene
 * loads, and records the game states and the frame of each job. The test compares a run without
 * jobs with a run of five, so the cost of a job is measured against the game's own baseline.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/GameScenes.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/host/HeadlessHost.h"

using namespace Game;

namespace {
// Runs the real start-up from the splash scene; returns the frame on which Menu was entered.
int FramesToMenu(int jobs, std::vector<int>* jobFrames, std::vector<GameState>* states) {
    // Storage, configuration and the loading queue are process-wide, so they are reset to make a
    // second call start exactly like the first.
    Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    RemoteConfig::ResetFlags();
    RemoteConfigValues::RestoreDefaults();
    LoadingHandler::Clear();
    engine::HeadlessHost host;
    RegisterGameScenes(host.world().scenes());
    // Subscribed before the first scene loads. Jobs are added only when the main scene arrives, at
    // which point GameManager::Instance must already exist for the state subscription.
    host.world().scenes().sceneLoaded.Subscribe([&](engine::Scene* s, engine::LoadSceneMode) {
        if (s->buildIndex() != kMainSceneIndex) return;
        for (int i = 0; i < jobs; ++i)
            LoadingHandler::Add([&host, jobFrames] { jobFrames->push_back(host.frame()); });
        GameManager::Instance->OnGameStateChanged.Subscribe(
            [states](GameState, GameState now) { states->push_back(now); });
    });
    host.world().scenes().LoadSceneNow(kSplashSceneIndex);
    bool reached = host.RunUntil(
        [] { return GameManager::Instance && GameManager::Instance->CurrentGameState() == GameState::Menu; },
        600);
    return reached ? host.frame() : -1;
}
} // namespace

TEST(Startup, SplashThenLoadingJobsOnePerFrameThenMenu) {
    std::vector<int> jobFrames;
    std::vector<GameState> states;
    int plain = FramesToMenu(0, &jobFrames, &states);
    ASSERT_GT(plain, 0);
    // 2 s of splash, two frames, the configuration check and 0.25 s: about 2.3 s of 60 Hz frames.
    EXPECT_GE(plain, 120 + 2 + 15);
    // The accepted range is 137 to 143 frames; the six spare ones leave room for the configuration
    // check.
    EXPECT_LE(plain, 120 + 2 + 15 + 6);
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Loading, GameState::Menu}));

    jobFrames.clear();
    states.clear();
    int withJobs = FramesToMenu(5, &jobFrames, &states);
    // Each job takes one frame of its own, so five jobs delay the menu by exactly five frames, and
    // the job frames must be consecutive.
    EXPECT_EQ(withJobs, plain + 5);
    ASSERT_EQ(jobFrames.size(), 5u);
    for (size_t i = 1; i < jobFrames.size(); ++i)
        EXPECT_EQ(jobFrames[i], jobFrames[i - 1] + 1);
    EXPECT_FALSE(RemoteConfig::isTimeOut); // the defaults were ready: no time-out
}
