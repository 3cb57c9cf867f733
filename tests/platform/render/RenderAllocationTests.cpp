// Counts heap allocations of the render phase in steady state: culling,
// sorting, counters, visibility changes and particle emission must not allocate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

#include "support/AllocationHook.h"

using namespace engine;

namespace {

// Both callbacks feed one counter, so a rise in it shows that visibility changed in either
// direction.
struct Watcher : Component {
    int changes = 0;
    void OnBecameVisible() override { ++changes; }
    void OnBecameInvisible() override { ++changes; }
};

} // namespace

TEST(RenderAllocationTest, SteadyStateRenderPhaseDoesNotAllocate) {
    World world;
    world.AddSystem<RenderWorld>();
    GameObject::Create("Cam")->AddComponent<Camera>()->SetTargetSize(720, 1280);
    auto box = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
    auto mat = Material::Create("Standard");
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition({static_cast<float>(i % 5), 0, 5.0f + static_cast<float>(i)});
        go->AddComponent<MeshRenderer>(box, mat);
    }
    auto sprite = Sprite::Create(std::make_shared<Texture>(4, 4));
    GameObject::Create("Sprite")->AddComponent<SpriteRenderer>(sprite)->transform()->SetPosition({0, 1, 6});
    GameObject::Create("Label")->AddComponent<TextLabel>("123", 0.5f)->transform()->SetPosition({0, 2, 6});
    auto* fx = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    fx->transform()->SetPosition({0, 0, 8});
    // A rate of 100 with a lifetime of 0.5 keeps about 50 particles alive, and the burst comes on
    // top of that.
    fx->main.startLifetime = 0.5f;
    fx->emission.rateOverTime = 100.0f;
    fx->emission.bursts.push_back({0.2f, 20});
    fx->main.duration = 1.0f;
    GameObject* blinker = GameObject::Create("Blinker");
    blinker->AddComponent<MeshRenderer>(box, mat)->WatchVisibility();
    Watcher* watcher = blinker->AddComponent<Watcher>();

    // Shared by warm-up and measurement, so both run the same pattern. The blinker flips sides
    // every 10 frames and is disabled on multiples of 50, such as frames 200, 250, 300 and 350 of
    // the measured part.
    auto frame = [&](int i) {
        blinker->transform()->SetPosition({0, 0, i % 20 < 10 ? 10.0f : -10.0f}); // in and out of view
        blinker->GetComponent<MeshRenderer>()->SetEnabled(i % 50 != 0);
        world.Frame(1.0f / 60.0f);
    };
    // Lets buffers grow to their working size first. 200 frames are about 3.3 seconds, longer than
    // three runs of the 1 second particle duration.
    for (int i = 0; i < 200; ++i)
        frame(i);
    int changesBefore = watcher->changes;
    if (!mp_test::kCountsAllocations) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
    // Read after the warm-up, so that set-up and first growth stay out of the difference.
    const size_t before = mp_test::AllocationCount();
    for (int i = 200; i < 400; ++i)
        frame(i); // whole frames: every phase is counted
    const size_t allocations = mp_test::AllocationCount() - before;
    EXPECT_EQ(allocations, 0u);
    // A zero count would prove little if nothing had happened, so visibility must have changed and
    // particles must be alive.
    EXPECT_GT(watcher->changes, changesBefore);
    EXPECT_GT(fx->particleCount(), 0);
}
