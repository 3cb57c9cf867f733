// Starting, running and finishing tweens in steady state allocates nothing: the
// global allocation functions of this test program count every allocation.
// (Not under AddressSanitizer, which owns the allocation functions itself.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "TweenTestSupport.h"
#include "platform/core/GameObject.h"

#include "support/AllocationHook.h"

using namespace engine;
using TweenAllocation = tween_test::TweenWorld;

TEST_F(TweenAllocation, SteadyStateStartRunAndCompleteAllocateNothing) {
    if (!mp_test::kCountsAllocations) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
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
    const size_t allocations = mp_test::AllocationCount();
    for (int i = 0; i < 50; ++i)
        round();
    EXPECT_EQ(mp_test::AllocationCount() - allocations, 0u);
    EXPECT_EQ(done - before, 50 * 4);
}
