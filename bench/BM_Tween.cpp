// Cost of the tween service. BM_TweenUpdate: one service update of N running
// float tweens (getter/setter, default ease, endless yoyo loops so the set stays
// constant); items are tweens updated. BM_TweenStartComplete: starting a float
// tween with an OnComplete and running it to its end, in batches of 64; items
// are tweens started and completed. Both report heap allocations counted by the
// global allocation functions below (must be 0 in steady state).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

#include "../tests/support/AllocationHook.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

void BM_TweenUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    TweenService& tweens = *Tweens::Service();
    tweens.Reserve(n);
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        float* p = &values[static_cast<size_t>(i)];
        Tweens::To([p] { return *p; }, [p](float v) { *p = v; }, 1.0f + static_cast<float>(i % 7),
                   0.5f + static_cast<float>(i % 97) * 0.01f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 10; ++i)
        tweens.Update(kFrame, kFrame); // every tween started
    // Counted around the update only: the benchmark loop itself may allocate.
    size_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const size_t before = mp_test::AllocationCount();
        tweens.Update(kFrame, kFrame);
        allocations += mp_test::AllocationCount() - before;
        ++frames;
    }
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(frames * n);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    // Seconds per tween per frame, printed with an SI prefix ("6.5n" is 6.5 ns).
    state.counters["time_per_tween"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate)->Arg(2000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMicrosecond);

void BM_TweenStartComplete(benchmark::State& state) {
    constexpr int kBatch = 64;
    World world;
    TweenService& tweens = *Tweens::Service();
    float values[kBatch] = {};
    int completed = 0;
    auto batch = [&] {
        for (int i = 0; i < kBatch; ++i) {
            float* p = &values[i];
            Tweens::To([p] { return *p; }, [p](float v) { *p = v; }, 1.0f, 0.1f).OnComplete([&completed] {
                ++completed;
            });
        }
        tweens.Update(0.2f, 0.2f); // every one of them completes and is recycled
    };
    for (int i = 0; i < 4; ++i)
        batch(); // the pool grows to one batch
    size_t allocations = 0;
    int64_t ops = 0;
    for (auto _ : state) {
        const size_t before = mp_test::AllocationCount();
        batch();
        allocations += mp_test::AllocationCount() - before;
        ops += kBatch;
    }
    benchmark::DoNotOptimize(completed);
    state.SetItemsProcessed(ops);
    state.counters["allocs_per_op"] = ops ? static_cast<double>(allocations) / static_cast<double>(ops) : 0.0;
    if (completed != (ops + 4 * kBatch)) state.SkipWithError("a tween did not complete");
}
BENCHMARK(BM_TweenStartComplete);

} // namespace

BENCHMARK_MAIN();
