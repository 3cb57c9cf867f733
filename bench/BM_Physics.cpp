// Cost of a physics step with a crowd of trigger colliders moved by code along a
// road of static colliders, and of the queries the game makes.
//   BM_PhysicsStep          150 moving triggers among 1,000 static colliders (items = moving colliders)
//   BM_PhysicsStepContinuous  the same with every crowd member continuous (swept trigger contacts)
//   BM_PhysicsStepIdle      the same world with nothing moving (the per-step floor)
//   BM_PhysicsRaycast       one ray across the whole road (items = rays)
//   BM_PhysicsOverlapSphere one small sphere query in the crowd (items = queries)
//   BM_CharacterMove        one character-controller move along the road (items = moves)
// Each also reports the heap allocations per iteration (a steady state should make none).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include "../tests/support/AllocationHook.h"

namespace {

using namespace engine;

// Allocations per iteration of the timed loop.
struct AllocationCount {
    const size_t start = mp_test::AllocationCount();
    void Report(benchmark::State& state) const {
        state.counters["allocs/iter"] =
            static_cast<double>(mp_test::AllocationCount() - start) / static_cast<double>(state.iterations());
    }
};

constexpr int kMovers = 150;
constexpr int kStatics = 1000;
constexpr float kRoadLength = 600.0f;
constexpr float kFrame = 1.0f / 60.0f;

// Counts the contacts a crowd member hears, as a game component would.
struct ContactCounter : Component {
    int64_t* count;
    explicit ContactCounter(int64_t* c) : count(c) {}
    void OnTriggerEnter(Collider*) override { ++*count; }
    void OnTriggerStay(Collider*) override { ++*count; }
    void OnTriggerExit(Collider*) override { ++*count; }
};

struct Road {
    World world;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>(world);
    std::vector<Transform*> movers;
    std::vector<Vector3> offsets;
    int64_t contacts = 0;
    float z = 0.0f;
    uint32_t seed = 12345;

    float Random01() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }

    explicit Road(bool continuous = false) {
        // Static road furniture: money piles and cards (triggers), obstacles, road slabs.
        for (int i = 0; i < kStatics; ++i) {
            GameObject* go = GameObject::Create("Static");
            float x = (Random01() - 0.5f) * 10.0f, zz = Random01() * kRoadLength;
            if (i < 20) {
                // Road slabs: long, thin, under the crowd.
                go->transform()->SetPosition(
                    {0, -0.5f, (static_cast<float>(i) + 0.5f) * kRoadLength / 20.0f});
                go->AddComponent<BoxCollider>()->SetSize({12, 1, kRoadLength / 20.0f});
                continue;
            }
            go->transform()->SetPositionAndRotation({x, 0.5f, zz},
                                                    Quaternion::Euler(0, Random01() * 90.0f, 0));
            auto* box = go->AddComponent<BoxCollider>();
            box->SetSize({0.6f + Random01(), 1.0f, 0.6f + Random01()});
            box->SetTrigger(i % 5 != 0); // one in five is a solid obstacle
        }
        // The crowd: a loose block of followers behind the runner.
        for (int i = 0; i < kMovers; ++i) {
            GameObject* go = GameObject::Create("Follower");
            offsets.push_back(
                {(static_cast<float>(i % 10) - 4.5f) * 0.8f, 0.5f, -static_cast<float>(i / 10) * 0.8f});
            go->transform()->SetPosition(offsets.back());
            auto* s = go->AddComponent<SphereCollider>();
            s->SetRadius(0.35f);
            s->SetTrigger(true);
            s->SetContinuous(continuous);
            go->AddComponent<ContactCounter>(&contacts);
            movers.push_back(go->transform());
        }
        physics.Step(kFrame);
    }

    // Runs the crowd 8 m/s down the road with some sway; wraps at the end.
    void MoveCrowd() {
        z += 8.0f * kFrame;
        if (z > kRoadLength - 20.0f) z = 20.0f;
        float sway = std::sin(z * 0.3f) * 2.0f;
        for (size_t i = 0; i < movers.size(); ++i) {
            Vector3 o = offsets[i];
            movers[i]->SetPosition({o.x + sway, o.y, o.z + z});
        }
    }
};

void RunCrowd(benchmark::State& state, bool continuous) {
    Road road(continuous);
    // Warm up over a whole lap of the road, so that every contact list has met the crowd once.
    for (int i = 0; i < static_cast<int>(kRoadLength / (8.0f * kFrame)) + 60; ++i) {
        road.MoveCrowd();
        road.physics.Step(kFrame);
    }
    road.contacts = 0;
    AllocationCount allocations;
    for (auto _ : state) {
        road.MoveCrowd();
        road.physics.Step(kFrame);
    }
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations() * kMovers);
    state.counters["callbacks/step"] =
        benchmark::Counter(static_cast<double>(road.contacts) / static_cast<double>(state.iterations()));
    state.counters["contacts"] = road.physics.contactCount();
}

void BM_PhysicsStep(benchmark::State& state) {
    RunCrowd(state, false);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepContinuous(benchmark::State& state) {
    RunCrowd(state, true);
}
BENCHMARK(BM_PhysicsStepContinuous)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepIdle(benchmark::State& state) {
    Road road;
    road.MoveCrowd();
    road.physics.Step(kFrame);
    AllocationCount allocations;
    for (auto _ : state)
        road.physics.Step(kFrame);
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations() * (kMovers + kStatics));
}
BENCHMARK(BM_PhysicsStepIdle)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaycast(benchmark::State& state) {
    Road road;
    RaycastHit hit;
    float x = -5.0f;
    AllocationCount allocations;
    for (auto _ : state) {
        x = x > 5.0f ? -5.0f : x + 0.01f;
        bool found = road.physics.Raycast(Ray({x, 0.5f, -1.0f}, {0, 0, 1}), hit);
        benchmark::DoNotOptimize(found);
    }
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsRaycast);

void BM_PhysicsOverlapSphere(benchmark::State& state) {
    Road road;
    std::vector<Collider*> found;
    found.reserve(64);
    int i = 0;
    road.physics.OverlapSphere({}, 1.0f, found);
    AllocationCount allocations;
    for (auto _ : state) {
        Vector3 c = road.movers[static_cast<size_t>(i++ % kMovers)]->position();
        benchmark::DoNotOptimize(road.physics.OverlapSphere(c, 1.0f, found));
    }
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsOverlapSphere);

void BM_CharacterMove(benchmark::State& state) {
    Road road;
    GameObject* go = GameObject::Create("Player");
    go->transform()->SetPosition({0, 0, 10});
    auto* cc = go->AddComponent<CharacterController>();
    cc->SetCenter({0, 1, 0});
    road.physics.Step(kFrame);
    float angle = 0.0f;
    cc->Move({0, -0.01f, 0});
    AllocationCount allocations;
    for (auto _ : state) {
        angle += 0.02f;
        Vector3 motion{std::sin(angle) * 0.08f, -0.01f, std::cos(angle) * 0.08f};
        benchmark::DoNotOptimize(cc->Move(motion));
    }
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterMove);

} // namespace

BENCHMARK_MAIN();
