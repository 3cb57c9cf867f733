// Counts heap allocations made by the animator in steady state: stepping,
// transitions, cross-fades, events and behaviours must not allocate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "AnimatorTestSupport.h"
#include "platform/animation/ClipLibrary.h"

#include "support/AllocationHook.h"

using namespace engine;
using animtest::AnimatorFixture;

namespace {

// Counts entries and exits alike, so leaving Run for a punch and coming back adds two.
struct Counter : StateMachineBehaviour {
    int* calls;
    explicit Counter(int* c) : calls(c) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++*calls; }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { ++*calls; }
};

class AnimatorAllocationTest : public AnimatorFixture {};

} // namespace

TEST_F(AnimatorAllocationTest, SteadyStateStepsAllocateNothing) {
    int behaviourCalls = 0;
    auto punch = ClipLibrary::Punch();
    punch->AddEvent(0.25f, "Impact");
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Punch");
    c->AddFloat("Speed", 1.0f);
    c->AddState("Run", ClipLibrary::Run()).SpeedParameter("Speed").AddBehaviour<Counter>(&behaviourCalls);
    c->AddState("Punch", punch);
    c->AddAnyStateTransition("Punch").If("Punch").Duration(0.1f);
    c->AddTransition("Punch", "Run").ExitTime(1.0f).Duration(0.1f);
    Animator* a = AddAnimator(c);
    int impacts = 0;
    a->AddEventHandler("Impact", [&](const AnimationEvent&) { ++impacts; });
    // The hashes are compile-time constants, so no name has to be hashed or built as a string
    // inside the measured loop.
    static constexpr int kPunch = Animator::StringToHash("Punch");
    static constexpr int kSpeed = Animator::StringToHash("Speed");

    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // The trigger fires at frames 0, 90, 180 and 270 of a 360-frame run, which gives the
            // four impacts expected below.
            if (i % 90 == 0) a->SetTrigger(kPunch);
            a->SetFloat(kSpeed, 1.0f + 0.01f * static_cast<float>(i % 10));
            a->Advance(kFrame);
        }
    };
    play(180); // binds and warms up
    fired.clear();
    // Room for the recorded events is set aside beforehand, so growth of the test's own list is
    // not counted against the animator.
    fired.reserve(64);
    int impactsBefore = impacts;

    if (!mp_test::kCountsAllocations) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
    const size_t before = mp_test::AllocationCount();
    play(360);
    // The count is read before any expectation runs, so that only the animator's steps lie between
    // the two readings.
    const size_t allocations = mp_test::AllocationCount() - before;

    EXPECT_EQ(allocations, 0u);
    // Guards against an empty success: an animator that stood still would allocate nothing either.
    EXPECT_EQ(impacts - impactsBefore, 4) << "the steps did run the punches";
    EXPECT_GT(behaviourCalls, 4);
}

TEST_F(AnimatorAllocationTest, SharedPosesAndCullingAllocateNothingOnceEveryStateWasMet) {
    auto c = std::make_shared<AnimatorController>();
    c->poseTimeStep = kFrame;
    c->AddFloat("PunchBlend", 0.0f);
    c->AddState("Run", ClipLibrary::Run());
    c->AddState("Punch", ClipLibrary::Punch());
    c->AddAnyStateTransition("Punch").Greater("PunchBlend", 0.5f).Duration(0.1f);
    c->AddTransition("Punch", "Run").ExitTime(1.0f).Duration(0.1f);
    Animator* a = AddAnimator(c);
    a->cullingMode = Animator::CullingMode::CullUpdateTransforms; // no renderers: poses every step
    static constexpr int kPunchBlend = Animator::StringToHash("PunchBlend");
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // The blend is high for the first five frames of every 90, long enough to start a
            // punch and low again well before the next.
            a->SetFloat(kPunchBlend, i % 90 < 5 ? 1.0f : 0.0f);
            world.Frame(kFrame);
        }
    };
    // Shared poses are made when first needed, so the warm-up runs the same 360-frame pattern as
    // the measurement. A shorter one could leave some poses to be created, and counted, later.
    play(360); // every pose of both clips made once
    fired.reserve(64);
    if (!mp_test::kCountsAllocations) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
    const size_t before = mp_test::AllocationCount();
    play(360);
    EXPECT_EQ(mp_test::AllocationCount() - before, 0u);
}
