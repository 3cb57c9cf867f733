// Cost of one game-logic frame of the whole game (input, every component,
// tweens, physics contacts, animation, cameras; the null renderer) while the
// runner plays a real challenge level mid-road, steered by a finger.
#include <benchmark/benchmark.h>

#include <memory>

#include "ShippedContent.h"
#include "content/ContentLoader.h"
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
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"
#include "scenes/GameScenes.h"
#include "tools/RunnerPilot.h"

namespace {

using namespace Game;

PlayerController* Runner() {
    GameManager* gm = GameManager::Instance;
    auto* levels = gm && gm->gameplayController
                       ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
                       : nullptr;
    return levels && levels->playerController ? levels->playerController->GetComponent<PlayerController>()
                                              : nullptr;
}

// Frames measured per run: 15 s of play from the middle of the road.
constexpr int kFrames = 900;

void BM_GameFrameRunnerPiloted(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    RemoteConfig::ResetFlags();
    RemoteConfigValues::RestoreDefaults();
    LoadingHandler::Clear();
    Save::LevelSaveData::SetLevel(32); // a challenge level with walls, a boost pad and a mystery gate
    engine::HeadlessHost host;
    RegisterGameScenes(host.world().scenes(), bench::ShippedContent());
    host.world().scenes().LoadSceneNow(kSplashSceneIndex);
    if (!host.RunUntil(
            [] {
                return GameManager::Instance && GameManager::Instance->CurrentGameState() == GameState::Menu;
            },
            900)) {
        state.SkipWithError("the menu was not reached");
        return;
    }
    host.Run(30);
    RunnerPilot pilot;
    GameManager::Instance->CheckConnectionAndStartGameplay();
    PlayerController* runner = Runner();
    // To the middle of the road: past the first card stages, walls and the gate.
    for (int i = 0; i < 60 * 40 && runner && runner->splineIndex() < 6; ++i) {
        pilot.Frame(host.input());
        host.Step();
    }
    if (!runner || GameManager::Instance->CurrentGameState() != GameState::Gameplay) {
        state.SkipWithError("the run did not reach the middle of the road");
        return;
    }
    for (auto _ : state) {
        pilot.Frame(host.input());
        host.Step();
    }
    state.counters["roadMetres"] = runner->roadDistance();
}
BENCHMARK(BM_GameFrameRunnerPiloted)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
