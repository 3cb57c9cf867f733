#pragma once
// The real main scene on the headless host, stood on the menu with the level of
// the saved level number built: the runner, its crowd, the monster catalogue,
// the pools and the hub's services, all from the shipped content.
#include <gtest/gtest.h>

#include <memory>

#include "content/ContentChecker.h"
#include "content/ContentLoader.h"
#include "game/battle/FollowersController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/host/HeadlessHost.h"
#include "scenes/GameScenes.h"
#include "services/quality/GraphicQualityController.h"

namespace CrowdTest {

inline std::shared_ptr<const Game::GameContent> Content() {
    static std::shared_ptr<const Game::GameContent> content = [] {
        auto c = std::make_shared<Game::GameContent>();
        Game::ContentDiagnostics problems;
        EXPECT_TRUE(Game::ContentChecker::LoadAndCheck(Game::ContentLoader::DefaultAssetsDir(), *c, problems))
            << problems.Report();
        return std::shared_ptr<const Game::GameContent>(std::move(c));
    }();
    return content;
}

class MainScene : public ::testing::Test {
protected:
    std::unique_ptr<engine::HeadlessHost> host;

    void SetUp() override {
        Game::Prefs::UseFreshMemoryStore();
        Save::SaveFile::UseFreshMemoryStore();
        Game::RemoteConfig::ResetFlags();
        Game::RemoteConfigValues::RestoreDefaults();
        Game::LoadingHandler::Clear();
        Game::GraphicQualityController::graphicQuality = Game::GraphicQuality::Mid;
        Save::LevelSaveData::SetLevel(Level());
        host = std::make_unique<engine::HeadlessHost>(HostOptions());
        Game::RegisterGameScenes(host->world().scenes(), Content());
        host->world().scenes().LoadSceneNow(Game::kMainSceneIndex);
        ASSERT_TRUE(host->RunUntil(
            [] {
                return Game::GameManager::Instance &&
                       Game::GameManager::Instance->CurrentGameState() == Game::GameState::Menu;
            },
            900));
    }
    void TearDown() override {
        host.reset();
        Game::RemoteConfigValues::RestoreDefaults();
        Game::GraphicQualityController::graphicQuality = Game::GraphicQuality::Mid;
    }

    // The level number the game starts on (1 is the first tutorial).
    virtual int Level() const { return 1; }
    virtual engine::HeadlessHost::Options HostOptions() const { return {}; }

    Game::GameplayController* hub() const { return Game::GameManager::Instance->gameplayController; }
    Game::LevelController* levels() const {
        return dynamic_cast<Game::LevelController*>(hub()->levelController);
    }
    Game::FollowersController* crowd() const {
        engine::GameObject* runner = levels()->playerController;
        return runner ? runner->GetComponent<Game::FollowersController>() : nullptr;
    }
    // A tap in the middle of the screen (on the menu: starts the run).
    void TapCentre() {
        const auto& o = host->options();
        host->script().Tap(host->frame(), {o.screenWidth * 0.5f, o.screenHeight * 0.5f}, 2, 0);
    }
    void Run(float seconds) {
        int frames = static_cast<int>(seconds / host->options().frameTime + 0.5f);
        for (int i = 0; i < frames; ++i)
            host->Step();
    }
};

} // namespace CrowdTest
