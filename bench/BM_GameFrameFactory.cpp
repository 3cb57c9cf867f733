// One frame of the factory with 200 items in flight: the real game booted to
// the menu, the factory opened as after a won level, the worker walking in
// circles on the joystick, the card machine producing, and coins flying back
// and forth between two coin stacks so that about 200 items are always moving.
// BM_GameFrameFactory is the game-logic frame on the headless host (null
// renderer); BM_GameFrameFactoryWindow is the same frame drawn at 720x1280 by
// the GL backend (run under xvfb-run; Mesa reads LP_NUM_THREADS at start-up).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "../tests/support/AllocationHook.h"
#include "ProcessCpuTime.h"
#include "ShippedContent.h"
#include "content/ContentLoader.h"
#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/CollectableStackPoint.h"
#include "game/flow/GameManager.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "persistence/SaveFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/Input.h"
#include "scenes/GameScenes.h"
#ifdef MP_HAVE_WINDOW
#include <epoxy/gl.h>

#include "platform/host/sdl/DesktopHost.h"
#include "platform/render/gl/GlRenderer.h"
#endif

using namespace Game;
using engine::Vector2;

namespace {

constexpr int kInFlight = 200;

void FreshStores() {
    Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    RemoteConfig::ResetFlags();
    RemoteConfigValues::RestoreDefaults();
    LoadingHandler::Clear();
}

ArcadeIdleController* Arcade() {
    GameManager* gm = GameManager::Instance;
    return gm ? dynamic_cast<ArcadeIdleController*>(gm->arcadeIdleController) : nullptr;
}

// Keeps items flying between two coin stacks: every frame a few leave one stack for the
// other until it is empty, then the other way; each flight lasts a second, so about
// kInFlight are in the air at any moment.
class FlightDriver final : public engine::Component {
public:
    CollectPoint* a = nullptr;
    CollectPoint* b = nullptr;
    Vector2 finger; // where the joystick's finger went down
    float angle = 0.0f;
    int perFrame = 4; // 240 flights a second

    int InFlight() const {
        int n = 0;
        for (CollectPoint* s : {a, b})
            for (Collectables::Collectable* c : s->collectables())
                n += c->tween.IsActive() ? 1 : 0;
        return n;
    }

protected:
    void Update() override {
        // The finger circles around where it went down: the worker walks in circles.
        angle += 1.5f * engine::Time::deltaTime();
        if (engine::Input* input = engine::Input::Get())
            input->PointerMove(0, finger + Vector2{std::cos(angle), std::sin(angle)} * 60.0f);
        for (int i = 0; i < perFrame; ++i) {
            CollectPoint* from = _forward ? a : b;
            CollectPoint* to = _forward ? b : a;
            if (from->CollectableCount() == 0) {
                _forward = !_forward;
                return;
            }
            to->AddCollectable(from->GetCollectable());
        }
    }

private:
    bool _forward = true;
};

// Boots the game on `host`, opens the factory and sets the scene moving. True when ready.
template <class Host> bool Prepare(Host& host, engine::Input& input, Vector2 screen) {
    FreshStores();
    RegisterGameScenes(host.world().scenes(), bench::ShippedContent());
    OpenFactoryOnMenu(host.world().scenes());
    host.world().scenes().LoadSceneNow(kSplashSceneIndex);
    for (int i = 0; i < 1200 && !(Arcade() && Arcade()->isActive); ++i)
        host.Step();
    ArcadeIdleController* arcade = Arcade();
    if (!arcade) return false;
    auto* manager = Collectables::CollectableManager::Instance;
    auto* market =
        engine::GameObject::Find("Market")->transform()->Find("Coins")->GetComponent<CollectPoint>();
    auto* truck = engine::GameObject::Find("Truck")->transform()->Find("Coins")->GetComponent<CollectPoint>();
    market->UpdateMaxSize(400);
    truck->UpdateMaxSize(400);
    // Locked, so the worker walking by takes nothing from them.
    market->isActive = false;
    truck->isActive = false;
    for (int i = 0; i < kInFlight + 40; ++i)
        market->AddCollectableNoTween(manager->GetFromPool(Collectables::CollectableType::Money));
    auto* driver = arcade->gameObject()->AddComponent<FlightDriver>();
    driver->a = market;
    driver->b = truck;
    // Samples keep the card machine busy.
    auto* cards = engine::GameObject::Find("CardProducer")
                      ->transform()
                      ->Find("Input")
                      ->GetComponent<CollectableStackPoint>();
    for (int i = 0; i < 12; ++i)
        cards->AddCollectableNoTween(manager->GetFromPool(Collectables::CollectableType::Sample));
    // A finger held on the joystick, pushed sideways: the worker walks in circles.
    driver->finger = screen * 0.5f;
    input.PointerDown(0, driver->finger);
    for (int i = 0; i < 180; ++i)
        host.Step(); // flights and pools reach their steady state
    return true;
}

void BM_GameFrameFactory(benchmark::State& state) {
    engine::HeadlessHost host;
    const auto& o = host.options();
    if (!Prepare(host, host.input(),
                 {static_cast<float>(o.screenWidth), static_cast<float>(o.screenHeight)})) {
        state.SkipWithError("the factory did not open");
        return;
    }
    auto* driver = Arcade()->gameObject()->GetComponent<FlightDriver>();
    int inFlight = driver->InFlight();
    size_t allocations = mp_test::AllocationCount();
    for (auto _ : state)
        host.Step();
    allocations = mp_test::AllocationCount() - allocations;
    state.SetItemsProcessed(state.iterations());
    state.counters["items_in_flight"] = inFlight;
    if (mp_test::kCountsAllocations)
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameFrameFactory)->Unit(benchmark::kMicrosecond);

#ifdef MP_HAVE_WINDOW
void BM_GameFrameFactoryWindow(benchmark::State& state) {
    engine::DesktopOptions options;
    options.fixedFrameTime = 1.0f / 60.0f;
    options.vsync = false;
    options.paceFrames = false;
    options.audio = false;
    options.pauseOnFocusLoss = false;
    engine::DesktopHost host(options);
    if (!host.ok()) {
        state.SkipWithError(("no window (run under xvfb-run): " + host.error()).c_str());
        return;
    }
    if (!Prepare(host, host.input(),
                 {static_cast<float>(host.pixelWidth()), static_cast<float>(host.pixelHeight())})) {
        state.SkipWithError("the factory did not open");
        return;
    }
    // MP_BENCH_SCREENSHOT=file.png shows what is measured.
    if (const char* shot = std::getenv("MP_BENCH_SCREENSHOT")) {
        host.RequestScreenshot(shot);
        host.Step();
    }
    glFinish();
    double draws = 0.0, triangles = 0.0, prepare = 0.0;
    const double cpu0 = mp_bench::ProcessCpuMs();
    for (auto _ : state) {
        host.Step();
        const engine::GlRenderer::Stats& s = host.renderer()->stats();
        draws += s.drawCalls;
        triangles += s.triangles;
        prepare += s.prepareMs;
    }
    glFinish();
    state.SetItemsProcessed(state.iterations());
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpu_all_ms"] = (mp_bench::ProcessCpuMs() - cpu0) / frames;
    state.counters["draw_calls"] = draws / frames;
    state.counters["triangles"] = triangles / frames;
    state.counters["prepare_ms"] = prepare / frames;
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "default") + ", " +
                   std::to_string(host.pixelWidth()) + "x" + std::to_string(host.pixelHeight()));
}
BENCHMARK(BM_GameFrameFactoryWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
#endif

} // namespace

BENCHMARK_MAIN();
