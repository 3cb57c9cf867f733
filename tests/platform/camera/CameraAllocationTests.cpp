// Counts heap allocations of the camera phase in steady state: virtual camera
// updates, priority switches, blends and the change event must not allocate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

#include "support/AllocationHook.h"

using namespace engine;

// Subscribing and building the cameras happen before the count is read, so only the running frames
// are measured.
TEST(CameraAllocationTest, SwitchingAndBlendingDoNotAllocate) {
    World world;
    world.AddSystem<CameraSystem>();
    Transform* target = GameObject::Create("Target")->transform();
    VirtualCamera* cams[3];
    for (int i = 0; i < 3; ++i) {
        cams[i] = GameObject::Create("VCam")->AddComponent<VirtualCamera>();
        cams[i]->follow = target;
        cams[i]->lookAt = target;
        // The offsets differ in x by one unit per camera, so each switch has two different poses
        // to blend between.
        cams[i]->followSettings.followOffset = {static_cast<float>(i), 4, -6};
        cams[i]->noise.amplitudeGain = 1.0f;
    }
    GameObject* out = GameObject::Create("Out");
    out->AddComponent<Camera>();
    auto* brain = out->AddComponent<CameraBrain>();
    brain->defaultBlend.time = 0.3f;
    int changes = 0;
    brain->OnLiveCameraChanged.Subscribe([&](VirtualCamera*, VirtualCamera*) { ++changes; });

    // Every 25th frame raises one camera above the others: i = 0, 25, 50 and 75 give cameras 0, 1,
    // 2 and 0 priorities 20, 45, 70 and 95. A 0.3 s blend takes 18 frames, so it ends before the
    // next switch.
    auto frame = [&](int i) {
        target->SetPosition({0, 0, 0.1f * static_cast<float>(i)});
        if (i % 25 == 0) cams[(i / 25) % 3]->SetPriority(20 + i);
        world.Frame(1.0f / 60.0f);
    };
    // The warm-up makes four switches, so every camera has been raised once before counting
    // starts.
    for (int i = 0; i < 100; ++i)
        frame(i);
    if (!mp_test::kCountsAllocations) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
    const size_t before = mp_test::AllocationCount();
    for (int i = 100; i < 300; ++i)
        frame(i); // whole frames: every phase is counted
    const size_t allocations = mp_test::AllocationCount() - before;
    EXPECT_EQ(allocations, 0u);
    // The warm-up can account for at most four changes, so a fifth proves that switches also
    // happened while counting.
    EXPECT_GT(changes, 4);
}
