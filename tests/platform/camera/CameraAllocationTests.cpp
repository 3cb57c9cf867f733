// Counts heap allocations of the camera phase in steady state: virtual camera
// updates, priority switches, blends and the change event must not allocate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace {
bool g_counting = false;
long g_allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace engine;

TEST(CameraAllocationTest, SwitchingAndBlendingDoNotAllocate) {
    World world;
    world.AddSystem<CameraSystem>();
    Transform* target = GameObject::Create("Target")->transform();
    VirtualCamera* cams[3];
    for (int i = 0; i < 3; ++i) {
        cams[i] = GameObject::Create("VCam")->AddComponent<VirtualCamera>();
        cams[i]->follow = target;
        cams[i]->lookAt = target;
        cams[i]->followSettings.followOffset = {static_cast<float>(i), 4, -6};
        cams[i]->noise.amplitudeGain = 1.0f;
    }
    GameObject* out = GameObject::Create("Out");
    out->AddComponent<Camera>();
    auto* brain = out->AddComponent<CameraBrain>();
    brain->defaultBlend.time = 0.3f;
    int changes = 0;
    brain->OnLiveCameraChanged.Subscribe([&](VirtualCamera*, VirtualCamera*) { ++changes; });

    auto frame = [&](int i) {
        target->SetPosition({0, 0, 0.1f * static_cast<float>(i)});
        if (i % 25 == 0) cams[(i / 25) % 3]->SetPriority(20 + i);
        world.Frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 100; ++i)
        frame(i);
    g_counting = true;
    g_allocations = 0;
    for (int i = 100; i < 300; ++i)
        frame(i); // whole frames: every phase is counted
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(changes, 4);
}
