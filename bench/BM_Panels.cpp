// The panels' costs: a full-screen transition between two state panels (time
// per frame and heap allocations per frame once it is under way), and the
// start-up from loading the main scene (the splash excluded) to the first
// frame on which the menu takes taps, in process CPU time, headless and, when
// built with the window, in a 720x1280 window.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "../tests/support/AllocationHook.h"
#include "ShippedContent.h"
#include "content/CardArt.h"
#include "content/ContentLoader.h"
#include "game/flow/GameManager.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/GameScenes.h"
#include "ui/GameUI.h"
#include "ui/panels/FadePanel.h"
#include "ui/panels/MenuPanel.h"

#ifdef MP_HAVE_WINDOW
#include "platform/host/sdl/DesktopHost.h"
#endif

namespace {

using namespace Game;

// CPU time of the whole process (software GL's worker threads included) or of this thread.
double CpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void FreshStores() {
    Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    RemoteConfig::ResetFlags();
    RemoteConfigValues::RestoreDefaults();
    LoadingHandler::Clear();
    Save::LevelSaveData::SetLevel(3);
}

UI::GameUI* FindUI(engine::World& w) {
    for (engine::GameObject* go : w.objects())
        if (auto* ui = go->GetComponent<UI::GameUI>()) return ui;
    return nullptr;
}

// The menu takes taps: its panel is shown and no transition covers it.
bool MenuInteractive(engine::World& w) {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->CurrentGameState() != GameState::Menu) return false;
    UI::GameUI* ui = FindUI(w);
    return ui && ui->menuPanel->IsShown() && ui->fadePanel->playingCount() == 0;
}

// Back and forth between two panels with the cover closing and opening between them.
void BM_PanelTransition(benchmark::State& state) {
    FreshStores();
    engine::HeadlessHost host;
    engine::World& w = host.world();
    w.BeginBatch();
    auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    UI::GameUI* ui = UI::GameUI::Create(gm);
    gm->fadeTransitionList = {{GameState::NoConnection, GameState::FinishFail},
                              {GameState::FinishFail, GameState::NoConnection}};
    w.EndBatch();
    host.Run(5);
    gm->ChangeCurrentGameState(GameState::NoConnection);
    host.Run(5);
    (void)ui;
    int frame = 0;
    size_t allocations = 0;
    int measured = 0;
    GameState next = GameState::FinishFail;
    for (auto _ : state) {
        if (frame % 40 == 0) {
            // Starting a transition may allocate (its callbacks); its frames must not.
            gm->ChangeCurrentGameState(next);
            next = next == GameState::FinishFail ? GameState::NoConnection : GameState::FinishFail;
            host.Step();
        } else {
            const size_t before = mp_test::AllocationCount();
            host.Step();
            allocations += mp_test::AllocationCount() - before;
            ++measured;
        }
        ++frame;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_frame"] = measured ? static_cast<double>(allocations) / measured : 0.0;
    state.counters["counts_allocations"] = mp_test::kCountsAllocations ? 1 : 0;
}
BENCHMARK(BM_PanelTransition)->Unit(benchmark::kMicrosecond);

void BM_StartupToMenuHeadless(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        FreshStores();
        engine::HeadlessHost::Options o;
        o.screenWidth = 720;
        o.screenHeight = 1280;
        engine::HeadlessHost host(o);
        const double start = CpuSeconds();
        RegisterGameScenes(host.world().scenes(), bench::ShippedContent());
        host.world().scenes().LoadSceneNow(kMainSceneIndex);
        frames = 0;
        while (!MenuInteractive(host.world()) && frames < 900) {
            host.Step();
            ++frames;
        }
        state.SetIterationTime(CpuSeconds() - start);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartupToMenuHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef MP_HAVE_WINDOW
void BM_StartupToMenuWindow(benchmark::State& state) {
    int frames = 0, portraits = 0, portraitsLeft = 0;
    double mainThread = 0.0;
    for (auto _ : state) {
        FreshStores();
        engine::DesktopOptions o;
        o.fixedFrameTime = 1.0f / 60.0f;
        o.audio = false;
        o.vsync = false;
        o.paceFrames = false;
        o.pauseOnFocusLoss = false;
        // The window and its GL context exist before the splash; the figure starts at the main scene.
        engine::DesktopHost host(o);
        if (!host.ok()) {
            state.SkipWithError(("no window (run under xvfb-run): " + host.error()).c_str());
            return;
        }
        const double start = CpuSeconds();
        const double startThread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        RegisterGameScenes(host.world().scenes(), bench::ShippedContent());
        host.world().scenes().LoadSceneNow(kMainSceneIndex);
        frames = 0;
        while (!MenuInteractive(host.world()) && frames < 900) {
            host.Step();
            ++frames;
        }
        state.SetIterationTime(CpuSeconds() - start);
        mainThread += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - startThread;
        // The card pictures painted for the menu, and those left for its idle frames.
        for (engine::GameObject* go : host.world().objects())
            if (auto* art = go->GetComponent<CardArt>()) {
                portraits = art->painted();
                portraitsLeft = art->remaining();
            }
    }
    state.counters["frames"] = frames;
    state.counters["portraits"] = portraits;
    state.counters["portraits_left"] = portraitsLeft;
    state.counters["main_thread_ms"] = 1000.0 * mainThread / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupToMenuWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

} // namespace

BENCHMARK_MAIN();
