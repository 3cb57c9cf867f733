#include <gtest/gtest.h>

#include <vector>

#include "content/ContentChecker.h"
#include "content/ContentLoader.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/host/HeadlessHost.h"
#include "scenes/GameScenes.h"

using namespace Game;

namespace {
std::shared_ptr<const GameContent> ShippedContent() {
    static std::shared_ptr<GameContent> content = [] {
        auto c = std::make_shared<GameContent>();
        ContentDiagnostics problems;
        EXPECT_TRUE(ContentChecker::LoadAndCheck(ContentLoader::DefaultAssetsDir(), *c, problems))
            << problems.Report();
        return c;
    }();
    return content;
}

// Runs the real start-up from the splash scene; returns the frame on which Menu was entered.
int FramesToMenu(int jobs, std::vector<int>* jobFrames, std::vector<GameState>* states, int* queued) {
    Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    RemoteConfig::ResetFlags();
    RemoteConfigValues::RestoreDefaults();
    LoadingHandler::Clear();
    engine::HeadlessHost host;
    RegisterGameScenes(host.world().scenes(), ShippedContent());
    host.world().scenes().sceneLoaded.Subscribe([&](engine::Scene* s, engine::LoadSceneMode) {
        if (s->buildIndex() != kMainSceneIndex) return;
        for (int i = 0; i < jobs; ++i)
            LoadingHandler::Add([&host, jobFrames] { jobFrames->push_back(host.frame()); });
        *queued = LoadingHandler::Count(); // the scene's own jobs (road meshes...) and ours
        GameManager::Instance->OnGameStateChanged.Subscribe(
            [states](GameState, GameState now) { states->push_back(now); });
    });
    host.world().scenes().LoadSceneNow(kSplashSceneIndex);
    bool reached = host.RunUntil(
        [] { return GameManager::Instance && GameManager::Instance->CurrentGameState() == GameState::Menu; },
        600);
    const int frame = host.frame();
    if (reached) {
        host.Run(60); // the menu's announcement waits for the cover to close
        // The menu stands on the built level of the saved level number.
        LevelFlow* levels = GameManager::Instance->gameplayController->levelController;
        EXPECT_NE(levels, nullptr);
        if (levels) {
            EXPECT_FALSE(levels->roadSplines().empty());
        }
    }
    return reached ? frame : -1;
}
} // namespace

TEST(Startup, SplashThenLoadingJobsOnePerFrameThenMenu) {
    std::vector<int> jobFrames;
    std::vector<GameState> states;
    int queued = 0;
    int plain = FramesToMenu(0, &jobFrames, &states, &queued);
    ASSERT_GT(plain, 0);
    // 2 s of splash, two frames, one frame per job, the configuration check and 0.25 s.
    EXPECT_GE(plain, 120 + 2 + queued + 15);
    EXPECT_LE(plain, 120 + 2 + queued + 15 + 6);
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Loading, GameState::Menu}));

    jobFrames.clear();
    states.clear();
    int queuedWithJobs = 0;
    int withJobs = FramesToMenu(5, &jobFrames, &states, &queuedWithJobs);
    EXPECT_EQ(queuedWithJobs, queued + 5);
    EXPECT_EQ(withJobs, plain + 5);
    ASSERT_EQ(jobFrames.size(), 5u);
    for (size_t i = 1; i < jobFrames.size(); ++i)
        EXPECT_EQ(jobFrames[i], jobFrames[i - 1] + 1);
    EXPECT_FALSE(RemoteConfig::isTimeOut); // the defaults were ready: no time-out
}
