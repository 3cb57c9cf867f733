/*
 * Checks coroutines that are owned by a component and resumed by the world's frames. StartRoutine
 * runs the body up to its first wait, and later frames carry on from there once the wait is over.
 * The routines report through references to locals of the test, which therefore have to live as
 * long as the routine may run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"

using namespace engine;

namespace {
struct Owner : Component {};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    Owner* owner = nullptr;
    void SetUp() override { owner = GameObject::Create("Owner")->AddComponent<Owner>(); }
    // Steps of 0.1 s keep the sums for the timed waits easy to follow.
    void Frame() { world.Frame(0.1f); }
};

Routine Steps(std::vector<int>& out) {
    out.push_back(1);
    co_await NextFrame{};
    out.push_back(2);
    co_await WaitFrames{2};
    out.push_back(3);
}

Routine WaitScaled(float s, bool& done) {
    co_await WaitForSeconds{s};
    done = true;
}

Routine WaitReal(float s, bool& done) {
    co_await WaitForSecondsRealtime{s};
    done = true;
}

Routine Child(std::vector<int>& out) {
    out.push_back(10);
    co_await NextFrame{};
    out.push_back(11);
}

Routine Parent(std::vector<int>& out) {
    // The parent goes on only after the child has finished, so 12 must come after 11.
    co_await Child(out);
    out.push_back(12);
}
} // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOneStepPerFrame) {
    std::vector<int> out;
    owner->StartRoutine(Steps(out));
    EXPECT_EQ(out, (std::vector<int>{1}));
    Frame();
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    // The wait of two frames uses up this frame and ends in the next, so nothing is added yet.
    Frame();
    EXPECT_EQ(out.size(), 2u);
    Frame();
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(world.runningRoutineCount(), 0);
}

TEST_F(RoutineTest, ScaledAndRealTimeWaits) {
    world.time().timeScale = 0.5f;
    bool scaled = false, real = false;
    owner->StartRoutine(WaitScaled(1.0f, scaled));
    owner->StartRoutine(WaitReal(1.0f, real));
    // At half speed the scaled wait of 1 s needs 20 frames. It is still pending after 11 and done
    // after 21, or 1.05 s of game time.
    for (int i = 0; i < 11; ++i)
        Frame(); // 1.1 s real, 0.55 s game
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
    bool flag = false;
    int after = 0;
    // A coroutine lambda reads its captures from the closure object, so the closure is kept in a
    // named variable that outlives the routine.
    auto waiter = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        ++after;
    };
    owner->StartRoutine(waiter());
    Frame();
    EXPECT_EQ(after, 0);
    flag = true;
    Frame();
    EXPECT_EQ(after, 1);

    std::vector<int> out;
    owner->StartRoutine(Parent(out));
    EXPECT_EQ(out, (std::vector<int>{10}));
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(out, (std::vector<int>{10, 11, 12}));
}

TEST_F(RoutineTest, StoppedWhenOwnerIsDisabledOrDestroyed) {
    bool done = false;
    owner->StartRoutine(WaitScaled(0.2f, done));
    owner->SetEnabled(false);
    // Disabling stops the routine at once, without waiting for a frame.
    EXPECT_EQ(world.runningRoutineCount(), 0);
    owner->SetEnabled(true);
    // Started afresh, because enabling the owner again does not bring the stopped routine back.
    owner->StartRoutine(WaitScaled(0.2f, done));
    Object::Destroy(owner->gameObject());
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FALSE(done);
    EXPECT_EQ(world.runningRoutineCount(), 0);
}

TEST_F(RoutineTest, RoutineCanStopItselfAndInvokeRepeats) {
    RoutineHandle h;
    int ticks = 0;
    auto selfStopper = [&]() -> Routine {
        for (;;) {
            ++ticks;
            // Stops on the second pass, because the first runs inside StartRoutine, before the
            // handle has been assigned. The body still continues to its next wait but is not
            // resumed from there.
            if (ticks == 2) owner->StopRoutine(h);
            co_await NextFrame{};
        }
    };
    h = owner->StartRoutine(selfStopper());
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(ticks, 2);

    int calls = 0;
    // Due after 0.25 s and then every 0.5 s. The calls fall in the first frame that reaches 0.25
    // and 0.75, and the third, due at 1.25 s, lies beyond the ten frames.
    owner->Invoke([&] { ++calls; }, 0.25f, 0.5f);
    for (int i = 0; i < 10; ++i)
        Frame(); // 1.0 s: at 0.3, 0.8
    EXPECT_EQ(calls, 2);
}
