// Cost of one game frame at the finish: the real game on the headless host at a
// three-lane level, a full hand dealt from a full crowd, a card on every lane
// and the three lanes fighting. Items are frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ShippedContent.h"
#include "content/ContentLoader.h"
#include "game/battle/BattleLaneController.h"
#include "game/battle/CardBase.h"
#include "game/battle/CardController.h"
#include "game/battle/CardPlacement.h"
#include "game/battle/DeckController.h"
#include "game/battle/FinishController.h"
#include "game/battle/FollowersController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingHandler.h"
#include "game/runner/PlayerController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEventData.h"
#include "scenes/GameScenes.h"

namespace {

using namespace Game;

// The condition is tested before each step, so one that already holds costs no frame. The final
// call tests it once more, so a condition met by the very last step still returns true. It may run
// several times and must have no side effects.
template <class F> bool Until(engine::HeadlessHost& host, F&& pred, int frames) {
    for (int i = 0; i < frames && !pred(); ++i)
        host.Step();
    return pred();
}

void BM_GameFrameFinish(benchmark::State& state) {
    engine::Log::SetEcho(false);
    // Saves, flags and config values are reached through static calls rather than the host, so
    // they are reset before any scene loads and can read them.
    Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    RemoteConfig::ResetFlags();
    RemoteConfigValues::RestoreDefaults();
    LoadingHandler::Clear();
    auto host = std::make_unique<engine::HeadlessHost>();
    RegisterGameScenes(host->world().scenes(), bench::ShippedContent());
    host->world().scenes().LoadSceneNow(kMainSceneIndex);
    auto gm = [] { return GameManager::Instance; };
    Until(
        *host, [&] { return gm() && gm()->CurrentGameState() == GameState::Menu; }, 900);
    auto* levels = dynamic_cast<LevelController*>(gm()->gameplayController->levelController);
    // -1 means no level found yet. The first match among levels 2 to 39 makes it positive, which
    // also ends the loop.
    int number = -1;
    for (int n = 2; n < 40 && number < 0; ++n)
        if (const LevelData* d = levels->GetLevel(n); d && !d->isBossLevel && d->finishLaneCount == 3)
            number = n;
    if (number < 0) {
        state.SkipWithError("no three-lane level in the order");
        return;
    }
    // Neither call below takes a level number, so the save has to hold it first.
    Save::LevelSaveData::SetLevel(number);
    levels->CalculateCurrentLevelIndex();
    levels->PrepareNewLevel();
    host->Run(60);

    // Start, and fill the crowd with kinds that do not merge.
    host->input().PointerDown(0, {540, 800});
    host->Step();
    host->input().PointerUp(0, {540, 800});
    host->Run(45);
    auto* crowd = levels->playerController->GetComponent<FollowersController>();
    auto* monsters = dynamic_cast<MonstersManager*>(gm()->gameplayController->monstersManager);
    std::vector<const FollowerCreationData*> kinds;
    for (const FollowerCreationData& d : monsters->monstersData->followers)
        kinds.push_back(&d);
    // Strongest first, so when there are fewer positions than kinds the weakest are left out: 12
    // positions and 15 kinds drop the last three. The pointers refer into the monsters' own list.
    std::sort(kinds.begin(), kinds.end(), [](auto* a, auto* b) { return a->power > b->power; });
    const size_t capacity = std::min(crowd->followerPositions.size(), kinds.size());
    for (size_t i = 0; i < capacity; ++i) {
        crowd->AddFollower(kinds[i]->type);
        host->Run(4);
    }
    auto* runner = levels->playerController->GetComponent<PlayerController>();
    // Four times the speed shortens the untimed run to the finish. The scale is global, so it goes
    // back to 1 before the fight is set up and measured.
    engine::Time::SetTimeScale(4.0f);
    Until(
        *host, [&] { return runner->isRoadFinished(); }, 60 * 60);
    engine::Time::SetTimeScale(1.0f);
    FinishController* finish = levels->activeLevel->finishController;
    // Ready means that cards have been dealt and every active lane has its enemies placed.
    Until(
        *host,
        [&] {
            if (!finish->deckController() || finish->deckController()->cards().empty()) return false;
            for (BattleLaneController* lane : finish->ActiveLanes())
                if (!lane->isEnemyPlacementComplete) return false;
            return true;
        },
        60 * 8);
    // Both lists are copies, so playing a card cannot shift the indices used below, and the hand
    // counter reports the size as dealt.
    const std::vector<CardController*> hand = finish->deckController()->cards();
    const std::vector<BattleLaneController*> lanes = finish->ActiveLanes();
    if (hand.size() < 3 || lanes.size() != 3) {
        state.SkipWithError("the finish did not deal a hand for three lanes");
        return;
    }
    // Each drag is played by calling the handlers directly, without a pointer on screen. The order
    // matters: pick the card up, enter the lane's base, then release over it.
    for (size_t i = 0; i < 3; ++i) {
        auto* p = hand[i]->GetComponent<CardPlacement>();
        engine::PointerEventData d;
        p->OnPointerDown(d);
        lanes[i]->playerCardBase->OnPointerEnter(d);
        p->OnPointerUp(d);
    }
    host->Run(30);
    // Raising the event starts the fight without any button press, and its first frame is stepped
    // outside the timing.
    FinishController::OnFightStarted.Raise();
    host->Step();

    // The fight's frames (its 5.25 s until the level ends).
    for (auto _ : state)
        host->Step();
    state.SetItemsProcessed(state.iterations());
    state.counters["hand"] = static_cast<double>(hand.size());
    host.reset();
}
// The count is fixed to keep the timed frames inside the fight: at 60 frames a second 5.25 s is
// 315 frames, and the untimed step plus 300 makes 301.
BENCHMARK(BM_GameFrameFinish)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
