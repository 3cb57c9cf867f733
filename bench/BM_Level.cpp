// Cost of assembling a 12-stage level of the shipped content (stages, pooled
// piles, road meshes extruded on pooled extruders, the finish), and of loading
// and checking all content at start-up.
#include <benchmark/benchmark.h>

#include <memory>

#include "ShippedContent.h"
#include "content/ContentChecker.h"
#include "content/ContentLoader.h"
#include "content/LevelSystems.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingHandler.h"
#include "game/flow/RuntimeLevelCreator.h"
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"

namespace {

using namespace Game;

// One more than the number of commas, so "4,7,9" gives 3, while an empty list still counts as 1.
int StageCount(const LevelData& level) {
    int n = 1;
    for (char c : level.stageIDs)
        n += c == ',' ? 1 : 0;
    return n;
}

void BM_LevelAssembly(benchmark::State& state) {
    engine::HeadlessHost host;
    LevelSystems::Options options;
    options.collectablePoolSize = 400;
    options.splineMeshPoolSize = 16;
    LevelSystems* systems = LevelSystems::Create(bench::ShippedContent(), nullptr, nullptr, options);
    // Queued loading work is run before timing starts, so it does not count towards assembly.
    // Emptiness is tested again after each call, so work queued meanwhile runs too.
    while (!LoadingHandler::IsEmpty())
        LoadingHandler::Execute();
    host.Step();
    // Points into the loaded content's own list, so that list must stay unchanged while the loop
    // runs. The first match wins.
    const LevelData* level = nullptr;
    for (const LevelData& l : systems->content->levels)
        if (StageCount(l) == 12) {
            level = &l;
            break;
        }
    if (!level) {
        state.SkipWithError("no 12-stage level in the content");
        return;
    }
    for (auto _ : state) {
        LevelManager* built = systems->runtimeLevelCreator->CreateLevel(*level);
        benchmark::DoNotOptimize(built);
        // Teardown is left out of the figure but must happen every iteration, or built levels
        // would pile up in the world. The event is raised first, while the level's objects still
        // exist.
        state.PauseTiming();
        LevelController::OnLevelDestroyed.Raise();
        host.world().DestroyImmediate(built->gameObject());
        state.ResumeTiming();
    }
    state.counters["stages"] = 12;
    state.SetLabel("level " + std::to_string(level->levelID));
    LoadingHandler::Clear();
}
BENCHMARK(BM_LevelAssembly)->Unit(benchmark::kMillisecond);

void BM_ContentLoadAndCheck(benchmark::State& state) {
    const std::string dir = ContentLoader::DefaultAssetsDir();
    for (auto _ : state) {
        // Fresh objects each time, so no iteration sees earlier content or messages; constructing
        // and destroying them is timed too.
        GameContent content;
        ContentDiagnostics d;
        // The check runs only if loading succeeded, and both report into the same diagnostics.
        bool ok = ContentLoader::Load(dir, content, d) && ContentChecker::Check(content, d);
        if (!ok) state.SkipWithError(d.Report().c_str());
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(BM_ContentLoadAndCheck)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
