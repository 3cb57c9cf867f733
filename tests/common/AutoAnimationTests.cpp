/*
 * Plays one-second curves on a headless host and reads the resulting pose after a known number of
 * steps, 60 to the second. Most tests use Bobber, whose height equals the curve's value, so
 * progress can be read straight from Y. The others set up their own objects to check when an
 * animation starts and which curve wins.
 */
#include <gtest/gtest.h>

#include "common/AutoAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/host/HeadlessHost.h"

using namespace Game;
using engine::AnimationCurve;

namespace {
// An object whose position channel moves Y from 0 to 1 over the curve's time.
AutoAnimation* Bobber(engine::HeadlessHost& host, AutoAnimation::AnimationMode mode,
                      bool rootMotion = false) {
    engine::World& w = host.world();
    // The batch holds back the component's start until its fields are set; without it the
    // animation would begin with its default mode and curves.
    w.BeginBatch();
    auto* a = engine::GameObject::Create("Anim")->AddComponent<AutoAnimation>();
    a->position.animVector = SomeBitmaskEnum::Y;
    a->position.y = AnimationCurve::Linear(0, 0, 1, 1);
    a->animationMode = mode;
    a->applyRootMotion = rootMotion;
    w.EndBatch();
    return a;
}
float Y(const AutoAnimation* a) {
    return a->transform()->position().y;
}
} // namespace

TEST(AutoAnimation, PlayOnceStopsAtItsEndPoseUntilPlayedAgain) {
    engine::HeadlessHost host;
    AutoAnimation* a = Bobber(host, AutoAnimation::AnimationMode::Default);
    a->transform()->SetPosition({3, 0, 0});
    // Ten steps more than the one-second curve needs, so the end has surely been reached.
    host.Run(70);
    EXPECT_FLOAT_EQ(Y(a), 1.0f);
    EXPECT_FLOAT_EQ(a->transform()->position().x, 3.0f); // an axis not animated keeps its value
    EXPECT_FALSE(a->isEnabled);
    host.Run(30);
    EXPECT_FLOAT_EQ(Y(a), 1.0f);
    a->Play();
    EXPECT_TRUE(a->isEnabled);
    // No step runs after Play, so the start pose has to be applied within the call itself.
    EXPECT_NEAR(Y(a), 0.0f, 1e-4f);
}

TEST(AutoAnimation, PingPongBouncesAndAdditiveLoopKeepsClimbing) {
    engine::HeadlessHost host;
    AutoAnimation* pingPong = Bobber(host, AutoAnimation::AnimationMode::PingPong);
    AutoAnimation* climb = Bobber(host, AutoAnimation::AnimationMode::AdditiveLoop, true);
    float highest = 0.0f, lowestAfterTop = 1.0f;
    for (int i = 0; i < 60 * 4; ++i) {
        host.Step();
        highest = std::max(highest, Y(pingPong));
        // The first rise also passes through low values. Counting only from step 71, after the top
        // near step 60, leaves the way back down.
        if (i > 70) lowestAfterTop = std::min(lowestAfterTop, Y(pingPong));
    }
    EXPECT_NEAR(highest, 1.0f, 0.02f);
    EXPECT_LT(lowestAfterTop, 0.05f); // back down at the end of the second second
    EXPECT_TRUE(pingPong->isEnabled);
    // Four seconds at one unit per loop come to about 4; the limits leave room for where the last
    // step falls.
    EXPECT_GT(Y(climb), 3.5f); // four loops, each from where the last one ended
    EXPECT_LT(Y(climb), 4.1f);
}

TEST(AutoAnimation, AllUsesOneCurveAndStartOnGameWaitsForTheRun) {
    engine::Event<> started; // outlives the host, whose objects unsubscribe from it
    engine::HeadlessHost host;
    engine::World& w = host.world();
    w.BeginBatch();
    auto* a = engine::GameObject::Create("Pulse")->AddComponent<AutoAnimation>();
    // Both flags are set and the two curves disagree, 2 against 9. Ending at 2 on x and on z shows
    // that the common curve wins over the single axis.
    a->scale.animVector = SomeBitmaskEnum::All | SomeBitmaskEnum::X;
    a->scale.allAnim = AnimationCurve::Constant(0, 1, 2.0f);
    a->scale.x = AnimationCurve::Constant(0, 1, 9.0f);
    a->startTime = AutoAnimation::StartTime::OnGameStarted;
    a->gameStarted = &started;
    w.EndBatch();
    host.Run(10);
    EXPECT_FALSE(a->isEnabled);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.0f);
    started.Raise();
    host.Run(2);
    EXPECT_TRUE(a->isEnabled);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(a->transform()->localScale().z, 2.0f);
}

TEST(AutoAnimation, RandomStartsBeginAtDifferentMomentsWithinTheRange) {
    engine::HeadlessHost host;
    engine::World& w = host.world();
    AutoAnimation* anims[2];
    w.BeginBatch();
    for (auto*& a : anims) {
        a = engine::GameObject::Create("Random")->AddComponent<AutoAnimation>();
        a->startTime = AutoAnimation::StartTime::OnEnable;
        a->randomStart = true;
        a->startRange = {0.2f, 1.0f};
    }
    w.EndBatch();
    // -1 means not begun. An animation that never starts keeps it and fails the lower limit below.
    int began[2] = {-1, -1};
    for (int f = 0; f < 90; ++f) {
        host.Step();
        for (int i = 0; i < 2; ++i)
            if (began[i] < 0 && anims[i]->isEnabled) began[i] = f;
    }
    for (int b : began) {
        // The range of 0.2 to 1.0 seconds is 12 to 60 steps; the limits allow two more on each
        // side.
        EXPECT_GE(b, 10);
        EXPECT_LE(b, 62);
    }
    EXPECT_NE(began[0], began[1]);
}
