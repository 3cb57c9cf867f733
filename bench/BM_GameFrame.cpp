// A whole game frame of the runner on the headless host with the shipped
// content: the run under way, and a crowd of range(0) followers running
// behind it, animating, and merging (a pair of newcomers merges every 1.5 s
// while the oldest merged follower leaves, so the crowd keeps its size), with
// the heap allocations of the frames where the crowd just runs.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/AllocationHook.h"
#include "ShippedContent.h"
#include "content/ContentChecker.h"
#include "content/ContentLoader.h"
#include "game/battle/FollowersController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LoadingHandler.h"
#include "game/runner/PlayerCollisionHandler.h"
#include "game/runner/PlayerController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/host/HeadlessHost.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderWorld.h"
#include "scenes/GameScenes.h"

namespace {

using namespace Game;
using T = FollowerType;

// Kinds for a varied crowd that never merge with each other: Stickman, merged forms
// without a diamond form, and diamond forms.
constexpr T kKinds[] = {T::Stickman,
                        T::GearbotMerged,
                        T::ScalderDiamondMerged,
                        T::MuffyMerged,
                        T::BirdieMerged,
                        T::VolterDiamondMerged,
                        T::FuzzlongDiamondMerged,
                        T::SkellyMerged,
                        T::BrutonDiamondMerged,
                        T::JadessaDiamondMerged};

void BM_GameFrameRunner(benchmark::State& state) {
    const int followers = static_cast<int>(state.range(0));
    Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    Save::LevelSaveData::SetLevel(5);
    RemoteConfigValues::RestoreDefaults();
    RemoteConfigValues::moveSpeed = 0.005f; // a long road: the run lasts the whole measurement
    LoadingHandler::Clear();
    engine::HeadlessHost host;
    RegisterGameScenes(host.world().scenes(), bench::ShippedContent());
    host.world().scenes().LoadSceneNow(kMainSceneIndex);
    host.RunUntil(
        [] { return GameManager::Instance && GameManager::Instance->CurrentGameState() == GameState::Menu; },
        900);
    auto* levels = dynamic_cast<LevelController*>(GameManager::Instance->gameplayController->levelController);
    FollowersController* crowd = levels->playerController->GetComponent<FollowersController>();
    // Kinds that never merge with each other, so the crowd keeps them all.
    for (int i = 0; i < followers - 2 && i < 98; ++i) {
        crowd->AddFollower(i % 7 == 0 ? T::GearbotMerged : kKinds[i % 10]);
        if (i % 5 == 0) host.Step();
    }
    // The runner meets nothing on the way: the crowd stays the one measured.
    if (auto* contacts = levels->playerController->GetComponentInChildren<PlayerCollisionHandler>())
        if (auto* trigger = contacts->GetComponent<engine::Collider>()) trigger->SetEnabled(false);
    GameManager::Instance->CheckConnectionAndStartGameplay();
    host.Run(180);
    int frame = 0;
    size_t allocations = 0;
    int counted = 0;
    for (auto _ : state) {
        if (followers > 0 && frame % 90 == 0) {
            // A merged Gearbot leaves and a new pair comes in to merge into one again.
            for (FollowerController* f : crowd->followers())
                if (f->followerData.type == T::GearbotMerged) {
                    crowd->RemoveFollower(f);
                    break;
                }
            crowd->AddFollower(T::Gearbot);
        }
        if (followers > 0 && frame % 90 == 20) crowd->AddFollower(T::Gearbot);
        const size_t before = mp_test::AllocationCount();
        host.Step();
        // A newcomer, a merge and their effects may allocate; the frames of the crowd just
        // running (from 40 frames after the last merge on, once everything has warmed up)
        // must not.
        if (followers > 0 && frame >= 180 && frame % 90 >= 60) {
            allocations += mp_test::AllocationCount() - before;
            ++counted;
        }
        ++frame;
    }
    state.counters["allocs_per_frame"] = counted ? static_cast<double>(allocations) / counted : 0.0;
    state.SetItemsProcessed(state.iterations());
    state.counters["followers"] = crowd->GetFollowerCount();
    state.counters["renderers"] = static_cast<double>(engine::RenderWorld::Get()->renderers().size());
    state.counters["objects"] = static_cast<double>(host.world().objects().size());
    state.counters["running"] =
        levels->playerController->GetComponent<PlayerController>()->currentSpeed() > 0 ? 1 : 0;
}
BENCHMARK(BM_GameFrameRunner)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
