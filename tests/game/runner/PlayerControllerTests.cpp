/*
 * Moves a runner along straight roads laid end to end and checks how distance, joints, the finish
 * road and steering behave. Build lays the splines, creates the runner with its helper transforms,
 * runs one frame and starts it. Tests then either call Step with a chosen time for exact
 * distances, or feed touches to the host and run frames, so that input and movement work together.
 * The last spline acts as the finish road.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/runner/InputHandler.h"
#include "game/runner/PlayerController.h"
#include "game/runner/RunnerTestSupport.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/Input.h"
#include "platform/spline/SplineComputer.h"

using namespace Game;
using engine::Vector3;

namespace {

// A runner on straight splines of given lengths along +Z, started, with no hub.
class RunnerOnRoad : public ::testing::Test {
protected:
    std::unique_ptr<engine::HeadlessHost> host;
    PlayerController* runner = nullptr;
    std::vector<engine::SplineComputer*> splines;
    int roadFinished = 0, lastSpline = 0;
    engine::EventToken roadToken, lastToken;

    // Meant to be called once per test: splines and subscriptions add up, so a second call would
    // keep pointers into the host it has just replaced. At 100 dpi, 100 px of drag are one inch.
    void Build(std::vector<float> lengths, float startDistance = 0.0f) {
        engine::HeadlessHost::Options o;
        o.dpi = 100.0f;
        host = std::make_unique<engine::HeadlessHost>(o);
        float z = 0.0f;
        for (float len : lengths) {
            auto* s = engine::GameObject::Create("Road")->AddComponent<engine::SplineComputer>();
            s->SetType(engine::SplineComputer::Type::Linear);
            s->SetPoints(std::vector<engine::SplinePoint>{Vector3(0, 0, z), Vector3(0, 0, z + len)});
            splines.push_back(s);
            z += len;
        }
        engine::GameObject* root = engine::GameObject::Create("Runner");
        runner = root->AddComponent<PlayerController>();
        runner->player = engine::GameObject::Create("Player", root->transform())->transform();
        runner->tracker = engine::GameObject::Create("Tracker", root->transform())->transform();
        runner->tracker2 = engine::GameObject::Create("Tracker2", root->transform())->transform();
        runner->startDistance = startDistance;
        runner->SetSplines(splines);
        engine::GameObject::Create("Input")->AddComponent<InputHandler>();
        roadToken = PlayerController::OnRoadFinished.Subscribe([this] { ++roadFinished; });
        lastToken = PlayerController::OnEnteredLastSpline.Subscribe([this] { ++lastSpline; });
        host->Step(); // Start
        runner->StartPlayer();
    }
    void TearDown() override {
        PlayerController::OnRoadFinished.Unsubscribe(roadToken);
        PlayerController::OnEnteredLastSpline.Unsubscribe(lastToken);
        host.reset();
    }
    float Z() const { return runner->transform()->position().z; }
};

TEST_F(RunnerOnRoad, StepAcrossAJointCarriesTheOvershootAndTheRoadEndsOnce) {
    Build({10.0f, 10.0f, 10.0f}, 9.9f);
    runner->moveSpeed = 6.0f;
    // Build has already started the runner, so it is started again after the speed was changed.
    runner->StartPlayer();
    runner->Step(0.1f); // 0.6 m: 0.1 to the joint, 0.5 beyond it
    EXPECT_EQ(runner->splineIndex(), 1);
    EXPECT_NEAR(Z(), 10.5f, 1e-3f);
    // Counts the 0.5 m beyond the joint, not the whole 0.6 m of the step.
    EXPECT_NEAR(runner->totalTravel(), 0.5f, 1e-3f);
    EXPECT_EQ(lastSpline, 0);

    // Into the finish road: 1.5 x the speed from there on, steering off, glide to the middle.
    runner->Step(1.6f); // 9.6 m: to 20.1
    EXPECT_EQ(runner->splineIndex(), 2);
    EXPECT_EQ(lastSpline, 1);
    EXPECT_FLOAT_EQ(runner->speedMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(runner->horizontalCurrentSpeed(), 0.0f);
    const float before = Z();
    runner->Step(0.1f);
    // 6 m/s x 1.5 x 0.1 s = 0.9 m. The step that entered the finish road still ran at the plain
    // speed.
    EXPECT_NEAR(Z() - before, 0.9f, 1e-3f);

    // About 9 m remain, which ten steps cover. The other ninety push against the end and must
    // neither move the runner nor raise the event again.
    for (int i = 0; i < 100; ++i)
        runner->Step(0.1f);
    EXPECT_EQ(roadFinished, 1);
    EXPECT_TRUE(runner->isRoadFinished());
    const float end = Z();
    runner->Step(0.1f);
    EXPECT_EQ(Z(), end);
    EXPECT_EQ(roadFinished, 1);
}

TEST_F(RunnerOnRoad, SteeringClampsAtThreeAndTheOffsetFollowsAtRateEight) {
    Build({200.0f, 10.0f});
    engine::Input& input = host->input();
    // The touch gets a frame of its own before it moves, because a drag is measured from where the
    // finger went down.
    input.PointerDown(0, {500, 500});
    host->Step();
    // 200 px at 100 dpi = 2 in; x 3.75 = 7.5, clamped to 3.
    input.PointerMove(0, {700, 500});
    host->Step();
    EXPECT_FLOAT_EQ(runner->offset(), 3.0f);
    const float dt = 1.0f / 60.0f;
    // The visible offset covers dt x 8 of the remaining way each frame: 3 x 8 / 60 = 0.4 after the
    // first.
    EXPECT_NEAR(runner->currentOffset(), 3.0f * (dt * 8.0f), 1e-4f);
    EXPECT_GT(runner->lookRotation(), 0.0f); // leaning towards the steering side

    struct Case {
        float dx; // pixels this frame
        float offset;
    };
    // Each row continues from the clamped value: -50 px is -0.5 in, x 3.75 = -1.875, and 3 - 1.875
    // = 1.125. Had the 7.5 been kept, this row would still read 3. The -400 px row meets the lower
    // limit, and a resting finger keeps the offset.
    const Case cases[] = {{-50.0f, 1.125f}, {-100.0f, -2.625f}, {-400.0f, -3.0f}, {0.0f, -3.0f}};
    float px = 700;
    for (const Case& c : cases) {
        px += c.dx;
        input.PointerMove(0, {px, 500});
        host->Step();
        EXPECT_NEAR(runner->offset(), c.offset, 1e-4f) << c.dx;
    }
    input.PointerUp(0, {px, 500});
    host->Run(120);
    EXPECT_NEAR(runner->currentOffset(), -3.0f, 1e-3f);
}

TEST_F(RunnerOnRoad, SpeedZeroSkipsTheWholeUpdateSteeringIncluded) {
    Build({200.0f, 10.0f});
    runner->StopPlayer(0.0f, true);
    const float z = Z();
    host->input().PointerDown(0, {500, 500});
    host->Step();
    // 300 px would steer to the limit of 3 on a moving runner. Here the offset stays 0.
    host->input().PointerMove(0, {800, 500});
    host->Run(3);
    EXPECT_EQ(Z(), z);
    EXPECT_EQ(runner->offset(), 0.0f);
    runner->ContinuePlayer(0.0f);
    host->Step();
    EXPECT_GT(Z(), z);
}

} // namespace
