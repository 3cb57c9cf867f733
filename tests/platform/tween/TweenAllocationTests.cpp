// Starting, running and finishing tweens in steady state allocates nothing: the
// global allocation functions of this test program count every allocation.
// (Not under AddressSanitizer, which owns the allocation functions itself.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "TweenTestSupport.h"
#include "platform/core/GameObject.h"

#if defined(__SANITIZE_ADDRESS__)
#define MP_COUNT_ALLOCATIONS 0
#else
#define MP_COUNT_ALLOCATIONS 1
namespace {
size_t g_allocations = 0;

void* Allocate(size_t size, size_t alignment) {
    ++g_allocations;
    size = size ? size : 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new(size_t size) {
    return Allocate(size, 0);
}
void* operator new[](size_t size) {
    return Allocate(size, 0);
}
void* operator new(size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<size_t>(a));
}
void* operator new[](size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<size_t>(a));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}

#endif

using namespace engine;
using TweenAllocation = tween_test::TweenWorld;

TEST_F(TweenAllocation, SteadyStateStartRunAndCompleteAllocateNothing) {
#if !MP_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
#else
    Transform* t = GameObject::Create("target")->transform();
    float value = 0;
    int done = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    auto round = [&] {
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.5f)
            .SetEase(curve)
            .OnUpdate([&] { value += 0.0f; })
            .OnComplete([&] { ++done; });
        Tweens::DelayedCall(0.0f, [&] { ++done; });
        Tweens::DelayedCall(
            0.25f, [&] { ++done; }, true)
            .SetTarget(t);
        Tweens::MoveTo(t, Vector3(1, 2, 3), 0.5f).SetLoops(2, LoopType::Yoyo);
        Tweens::PunchScale(t, Vector3::one(), 0.5f);
        Tweens::ShakeRotation(t, 0.5f, 20.0f);
        Tweens::Sequence()
            .Append(Tweens::LocalMoveYTo(t, 1.0f, 0.25f))
            .Join(Tweens::Value(0, 10, 0.25f, [&](int v) { done += v * 0; }))
            .AppendCallback([&] { ++done; })
            .AppendInterval(0.1f);
        Tweens::Value(0.0f, 1.0f, 10.0f, [](float) {}).SetTarget(&curve); // killed by target below
        for (int i = 0; i < 20; ++i)
            tweens.Update(1.0f / 15.0f, 1.0f / 15.0f);
        Tweens::Kill(&curve);
        tweens.Update(0.0f, 0.0f);
    };
    for (int i = 0; i < 3; ++i)
        round(); // the pool and its lists grow to this workload
    ASSERT_EQ(Tweens::ActiveCount(), 0);
    const int before = done;
    const size_t allocations = g_allocations;
    for (int i = 0; i < 50; ++i)
        round();
    EXPECT_EQ(g_allocations - allocations, 0u);
    EXPECT_EQ(done - before, 50 * 4);
#endif
}
