#pragma once
// The real game on the headless host: the shipped content, fresh stores, the
// splash and loading up to the menu, then scripted touches.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "content/ContentLoader.h"
#include "content/ContentTestSupport.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LoadingHandler.h"
#include "game/runner/PlayerController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/host/HeadlessHost.h"
#include "scenes/GameScenes.h"
#include "services/analytics/Analytics.h"
#include "tools/RunnerPilot.h"

namespace RunnerTest {

inline std::shared_ptr<const Game::GameContent> Shipped() {
    return ContentTest::Shipped();
}

// The whole game, standing on the menu of the saved level number.
class RealGame {
public:
    // level: the saved level number to start on (the stores are fresh either way).
    // freshStores false keeps what an earlier game stored (a restart after a kill).
    explicit RealGame(int level = 1, engine::HeadlessHost::Options options = {}, bool freshStores = true) {
        if (freshStores) {
            Game::Prefs::UseFreshMemoryStore();
            Save::SaveFile::UseFreshMemoryStore();
        }
        Game::RemoteConfig::ResetFlags();
        Game::RemoteConfigValues::RestoreDefaults();
        Game::LoadingHandler::Clear();
        Game::Analytics::Clear();
        if (level > 0) Save::LevelSaveData::SetLevel(level);
        host = std::make_unique<engine::HeadlessHost>(options);
        Game::RegisterGameScenes(host->world().scenes(), Shipped());
        host->world().scenes().LoadSceneNow(Game::kSplashSceneIndex);
        reachedMenu = host->RunUntil([this] { return State() == Game::GameState::Menu; }, 900);
        host->Run(40); // the cover over the menu's arrival lifts; the runner has had its first frames
    }
    ~RealGame() {
        host.reset();
        engine::Time::SetTimeScale(1.0f);
        Game::RemoteConfigValues::RestoreDefaults();
    }

    Game::GameManager* gm() const { return Game::GameManager::Instance; }
    Game::GameplayController* hub() const { return gm() ? gm()->gameplayController : nullptr; }
    Game::LevelController* levels() const {
        return hub() ? dynamic_cast<Game::LevelController*>(hub()->levelController) : nullptr;
    }
    Game::PlayerController* runner() const {
        Game::LevelController* l = levels();
        return l && l->playerController ? l->playerController->GetComponent<Game::PlayerController>()
                                        : nullptr;
    }
    Game::GameState State() const { return gm() ? gm()->CurrentGameState() : Game::GameState::None; }

    // A short press at a screen point (pixels, origin bottom-left), from the next frame on.
    void Tap(engine::Vector2 at, int id = 0) { host->script().Tap(host->frame(), at, 2, id); }
    void TapCentre() {
        const auto& o = host->options();
        Tap({o.screenWidth * 0.5f, o.screenHeight * 0.5f});
    }
    void Run(int frames) { host->Run(frames); }
    // Plays with the pilot's finger until pred holds or maxFrames pass.
    bool Play(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            pilot.Frame(host->input());
            host->Step();
        }
        return pred();
    }

    std::unique_ptr<engine::HeadlessHost> host;
    bool reachedMenu = false;
    Game::RunnerPilot pilot;
};

} // namespace RunnerTest
