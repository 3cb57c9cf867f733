/*
 * Checks how the brain picks the live virtual camera and moves the output camera to it, by cut or
 * by timed blend. Each test places fixed virtual cameras, changes a priority, an enabled state or
 * a setting, steps whole world frames and then reads the pose of the output transform. A change
 * takes effect only when the next frame runs, and that frame still shows the outgoing pose, so a
 * one second blend needs the switch frame plus 60 more. Positions differ along one axis, which
 * makes the blended coordinate a direct measure of progress.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"

using namespace engine;

namespace {

class CameraBrainTest : public ::testing::Test {
protected:
    // Must stay first: members are initialised in declaration order, and the two system references
    // below come from calls on this world.
    World world;
    CameraSystem& system = world.AddSystem<CameraSystem>();
    RenderWorld& rw = world.AddSystem<RenderWorld>();
    Camera* output = nullptr;
    CameraBrain* brain = nullptr;

    void SetUp() override {
        GameObject* go = GameObject::Create("Output");
        output = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // A linear one second blend makes the expected value simple: after n frames past the
        // switch the weight is n / 60.
        brain->defaultBlend = {CameraBrain::BlendStyle::Linear, 1.0f};
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
    }
    // A fixed virtual camera standing at `at`.
    VirtualCamera* Fixed(Vector3 at, int priority, float fov = 60.0f) {
        GameObject* go = GameObject::Create("VCam");
        go->transform()->SetPosition(at);
        auto* v = go->AddComponent<VirtualCamera>();
        // With body and aim both off, the rig stays where the test put it, so the expected poses
        // are exact.
        v->bodyMode = VirtualCamera::BodyMode::None;
        v->aimMode = VirtualCamera::AimMode::None;
        v->SetPriority(priority);
        v->lens.fieldOfView = fov;
        return v;
    }
    // Reads the output object, not a virtual camera, so it includes the blend.
    Vector3 shown() const { return output->transform()->position(); }
};

} // namespace

TEST_F(CameraBrainTest, FirstCameraCutsThenHigherPriorityWins) {
    VirtualCamera* a = Fixed({0, 0, 0}, 10);
    VirtualCamera* b = Fixed({10, 0, 0}, 5);
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> changes;
    brain->OnLiveCameraChanged.Subscribe([&](VirtualCamera* in, VirtualCamera* out) {
        changes.push_back({in, out});
    });
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_FALSE(brain->IsBlending()); // nothing to blend from
    EXPECT_EQ(shown(), Vector3(0, 0, 0));
    EXPECT_TRUE(a->isLive());
    EXPECT_FALSE(b->isLive());

    b->SetPriority(11);
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_TRUE(a->isLive()); // still shown while blending out
    // The first entry is the initial cut to a, the second the switch to b. The incoming camera is
    // the first argument.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], std::make_pair(b, a));

    // Ties go to the camera prioritised last.
    a->SetPriority(12);
    // Both calls come before the next frame, so the brain sees only the final tie at 11. The later
    // call on a decides it, although b held 11 first.
    a->SetPriority(11);
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

TEST_F(CameraBrainTest, LinearBlendIsHalfwayAtHalfTimeAndArrivesOnTime) {
    VirtualCamera* a = Fixed({0, 0, 0}, 10, 40.0f);
    VirtualCamera* b = Fixed({10, 0, 0}, 5, 80.0f);
    Frame();
    b->SetPriority(20);
    Frame(); // the switch frame still shows the outgoing camera
    EXPECT_NEAR(shown().x, 0.0f, 1e-4f);
    // 30 frames are 0.5 s of the 1 s blend: x = 0 + 10 * 0.5 = 5, and the field of view = 40 + (80
    // - 40) * 0.5 = 60.
    Frame(30);
    EXPECT_NEAR(shown().x, 5.0f, 0.05f);
    EXPECT_NEAR(output->fieldOfView, 60.0f, 0.3f);
    EXPECT_NEAR(brain->activeBlend()->progress(), 0.5f, 0.01f);
    // This brings the total to 59 of 60 frames, so the blend must still run; the single frame
    // after it must end it.
    Frame(29);
    EXPECT_TRUE(brain->IsBlending());
    Frame(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(shown().x, 10.0f, 1e-4f);
    EXPECT_FALSE(a->isLive());
}

TEST_F(CameraBrainTest, ZeroBlendOrCutStyleCuts) {
    for (CameraBrain::BlendDefinition blend :
         {CameraBrain::BlendDefinition{CameraBrain::BlendStyle::Linear, 0.0f},
          CameraBrain::BlendDefinition{CameraBrain::BlendStyle::Cut, 2.0f}}) {
        // In the second round the zero-time blend of the first round is still set here, so this
        // camera also cuts in.
        VirtualCamera* a = Fixed({0, 0, 0}, 50);
        Frame();
        brain->defaultBlend = blend;
        VirtualCamera* b = Fixed({0, 7, 0}, 60);
        Frame();
        EXPECT_EQ(brain->ActiveVirtualCamera(), b);
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_EQ(shown(), Vector3(0, 7, 0));
        // Both are switched off so that the cameras of the next round compete only with each
        // other.
        a->SetEnabled(false);
        b->SetEnabled(false);
    }
}

TEST_F(CameraBrainTest, DefaultBlendChangesApplyToTheNextBlend) {
    VirtualCamera* a = Fixed({0, 0, 0}, 10);
    VirtualCamera* b = Fixed({10, 0, 0}, 5);
    Frame();
    b->SetPriority(11);
    Frame();
    brain->defaultBlend.time = 0.25f; // the running one keeps its 1 s
    EXPECT_FLOAT_EQ(brain->activeBlend()->definition.time, 1.0f);
    // The running blend needs its full 60 frames, so the switch back to a starts from rest and not
    // in the middle of a blend.
    Frame(60);
    a->SetPriority(12);
    Frame();
    EXPECT_FLOAT_EQ(brain->activeBlend()->definition.time, 0.25f);
    // 0.25 s at 60 frames per second is 15 frames.
    Frame(15);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(shown().x, 0.0f, 1e-4f);
}

TEST_F(CameraBrainTest, DisablingTheLiveCameraFallsBack) {
    VirtualCamera* low = Fixed({0, 0, 0}, 1);
    VirtualCamera* high = Fixed({0, 0, 10}, 9);
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    high->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    // One frame more than the blend needs, so rounding in the summed time cannot leave it
    // unfinished.
    Frame(61);
    EXPECT_NEAR(shown().z, 0.0f, 1e-4f);
    // Interrupting a blend blends on from the pose shown at that moment.
    high->gameObject()->SetActive(true);
    // One switch frame plus 30 blend frames, half of the way from z = 0 to z = 10.
    Frame(31);
    float midway = shown().z;
    EXPECT_NEAR(midway, 5.0f, 0.1f);
    low->SetPriority(100);
    // The switch frame has to hold the midway pose. Starting from the full pose of the high camera
    // would make the picture jump to z = 10.
    Frame();
    EXPECT_NEAR(shown().z, midway, 0.01f);
    Frame(60);
    EXPECT_NEAR(shown().z, 0.0f, 1e-4f);
}

TEST_F(CameraBrainTest, BlendsRunOnUnscaledTimeUnlessAsked) {
    VirtualCamera* a = Fixed({0, 0, 0}, 10);
    VirtualCamera* b = Fixed({10, 0, 0}, 20);
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    Time::SetTimeScale(0.0f);
    a->SetPriority(30);
    // The first frame makes the switch, the other 60 carry the blend through its one second of
    // real time.
    Frame(61);
    EXPECT_FALSE(brain->IsBlending()); // unscaled: done while the game is paused
    EXPECT_NEAR(shown().x, 0.0f, 1e-4f);

    brain->ignoreTimeScale = false;
    // This puts a below b at 20, so b takes over again and a new blend starts.
    a->SetPriority(0);
    Frame(61);
    EXPECT_TRUE(brain->IsBlending()); // scaled time is frozen
    EXPECT_NEAR(shown().x, 0.0f, 1e-4f);
    Time::SetTimeScale(1.0f);
    // The frozen frames added nothing to the blend, so it still needs its whole 60 frames.
    Frame(60);
    EXPECT_NEAR(shown().x, 10.0f, 1e-4f);
}

TEST_F(CameraBrainTest, OutputCameraCanBeSwitchedOffWhileTheBrainRuns) {
    VirtualCamera* a = Fixed({0, 0, 0}, 10);
    Frame();
    // Only the Camera component goes off. The brain on the same object stays enabled and keeps
    // writing the transform, while the camera no longer counts as the main one.
    output->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->transform()->SetPosition({3, 0, 0});
    Frame();
    EXPECT_EQ(shown(), Vector3(3, 0, 0));
    output->SetEnabled(true);
    EXPECT_EQ(Camera::main(), output);
}
