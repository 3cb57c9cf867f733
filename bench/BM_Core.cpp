// Engine core costs: the per-component Update overhead and an empty headless frame.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/host/HeadlessHost.h"

using namespace engine;

namespace {
struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};
} // namespace

// Loop overhead per component per frame: 10,000 components with a trivial Update.
static void BM_ComponentUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    HeadlessHost host;
    for (int i = 0; i < count; ++i) GameObject::Create("S")->AddComponent<Spinner>();
    host.Step(); // Start everything
    for (auto _ : state) host.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ComponentUpdate)->Arg(10000);

// A whole frame of a world with an empty main scene.
static void BM_HeadlessEmptyFrame(benchmark::State& state) {
    HeadlessHost host;
    host.world().scenes().Register(0, "Main", [](Scene&) {});
    host.world().scenes().LoadSceneNow(0);
    host.Step();
    for (auto _ : state) host.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessEmptyFrame);

BENCHMARK_MAIN();
