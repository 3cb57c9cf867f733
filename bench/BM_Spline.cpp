// Cost of the runner's per-frame spline work (one Travel plus one Evaluate on
// a long winding road spline) and of extruding one straight 30 m road stage.
#include "platform/core/World.h"
#include "platform/render/MeshBuilder.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

// 40 points about 5 m apart, swinging left and right and over small hills.
std::vector<SplinePoint> WindingRoad() {
    std::vector<SplinePoint> points;
    for (int i = 0; i < 40; ++i) {
        float z = 5.0f * static_cast<float>(i);
        points.push_back(Vector3(3.0f * std::sin(z * 0.07f), 0.5f * std::sin(z * 0.03f), z));
    }
    return points;
}

void BM_SplineTravelEvaluate(benchmark::State& state) {
    World world;
    GameObject* go = GameObject::Create("Road");
    go->transform()->SetPositionAndRotation({10, 0, 50}, Quaternion::Euler(0, 30, 0));
    auto* spline = go->AddComponent<SplineComputer>();
    spline->SetPoints(WindingRoad());
    spline->Rebuild();
    const float step = 7.5f / 60.0f; // a fast runner's step in one frame
    double percent = 0.0;
    SplineSample sample;
    for (auto _ : state) {
        percent = spline->Travel(percent, step);
        if (percent >= 1.0) percent = 0.0;
        spline->Evaluate(percent, sample);
        benchmark::DoNotOptimize(sample);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineTravelEvaluate);

// Arg: metres per road piece, in millimetres.
void BM_RoadExtrude(benchmark::State& state) {
    World world;
    GameObject* stage = GameObject::Create("Stage");
    auto* spline = stage->AddComponent<SplineComputer>();
    spline->SetPoints({Vector3(0, 0, 0), Vector3(0, 0, 15), Vector3(0, 0, 30)});
    // Road surface between two kerbs: 20 vertices per piece.
    const std::vector<Vector2> profile = {{-2.2f, 0.15f}, {-2, 0.15f}, {-2, 0},
                                          {2, 0},         {2, 0.15f},  {2.2f, 0.15f}};
    Mesh piece = MeshBuilder::Extrude(profile, 1.0f, Color::gray(), false);
    GameObject* roadObject = GameObject::Create("Road", stage->transform());
    auto* road = roadObject->AddComponent<SplineMesh>();
    road->AddChannel(&piece).spacing = static_cast<float>(state.range(0)) / 1000.0f;
    road->SetSpline(spline);
    road->SetEnabled(false);
    road->RebuildImmediate();
    for (auto _ : state) {
        road->RebuildImmediate();
        benchmark::DoNotOptimize(road->mesh()->positions().data());
    }
    state.counters["vertices"] = static_cast<double>(road->mesh()->vertexCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoadExtrude)->Arg(1000)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
