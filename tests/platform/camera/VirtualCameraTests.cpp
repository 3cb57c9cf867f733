/*
 * Checks how a virtual camera computes its own pose: follow offset and damping, aiming at a screen
 * position, noise, riding a dolly track and updating while on standby. A test sets the target and
 * the settings, runs a frame, then compares the rig's transform with a position worked out by
 * hand. Noise is the exception to reading the transform, because the shake appears only in the
 * camera's state. Where the result on screen matters, an output camera with a brain is added and
 * the target is projected through it.
 */
#include <gtest/gtest.h>

#include "support/MathAsserts.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/DollyTrack.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"

using namespace engine;

namespace {

// Gives the shared helper a default tolerance, so that call sites can pass brace lists for the
// vectors.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    mp_test::ExpectNear(a, b, eps);
}

class VirtualCameraTest : public ::testing::Test {
protected:
    // Declared before the system references, which are initialised by calls on it.
    World world;
    CameraSystem& system = world.AddSystem<CameraSystem>();
    RenderWorld& rw = world.AddSystem<RenderWorld>();
    Transform* target = nullptr;
    VirtualCamera* vcam = nullptr;

    void SetUp() override {
        target = GameObject::Create("Target")->transform();
        vcam = GameObject::Create("VCam")->AddComponent<VirtualCamera>();
        vcam->follow = target;
        // Aiming is off by default here, so body tests are not affected by a turning camera; the
        // aim test switches it back on.
        vcam->aimMode = VirtualCamera::AimMode::None;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
    }
    Vector3 at() const { return vcam->transform()->position(); }
};

} // namespace

TEST_F(VirtualCameraTest, FollowOffsetInEachBindingFrame) {
    vcam->followSettings.followOffset = {0, 2, -10};
    // Without damping one frame is enough to reach the offset, so each case can be checked after a
    // single step.
    vcam->followSettings.damping = Vector3::zero();
    target->SetPosition({1, 0, 1});
    target->SetEulerAngles({30, 90, 0}); // pitched down, facing +X
    // World space just adds the offset: (1, 0, 1) + (0, 2, -10) = (1, 2, -9). World up uses only
    // the yaw of 90 degrees, which turns (0, 2, -10) into (-10, 2, 0) and gives (-9, 2, 1). The
    // full lock also applies the pitch of 30 degrees.
    struct Case {
        VirtualCamera::BindingMode mode;
        Vector3 expected;
    } cases[] = {
        {VirtualCamera::BindingMode::WorldSpace, {1, 2, -9}},
        {VirtualCamera::BindingMode::LockToTargetWithWorldUp, {-9, 2, 1}},
        {VirtualCamera::BindingMode::LockToTarget,
         Vector3(1, 0, 1) + Quaternion::Euler(30, 90, 0) * Vector3(0, 2, -10)},
    };
    for (const Case& c : cases) {
        vcam->followSettings.bindingMode = c.mode;
        Frame();
        ExpectNear(at(), c.expected);
    }
}

TEST_F(VirtualCameraTest, DampingLagsThenSettles) {
    vcam->followSettings.bindingMode = VirtualCamera::BindingMode::WorldSpace;
    vcam->followSettings.followOffset = {0, 0, -5};
    vcam->followSettings.damping = {0, 0, 1}; // rigid across, 1 s along Z
    Frame();                                  // the first update jumps to the target
    ExpectNear(at(), {0, 0, -5});
    // The wanted position moves from (0, 0, -5) to (2, 0, 5), which leaves a gap of 2 on the rigid
    // axis and 10 on the damped one.
    target->SetPosition({2, 0, 10});
    Frame();
    EXPECT_NEAR(at().x, 2.0f, 1e-4f);       // undamped axis follows at once
    EXPECT_GT(10.0f - 5.0f - at().z, 4.0f); // damped axis has barely moved
    // One percent of the gap of 10 is 0.1, so the tolerance of 0.11 leaves a little room for
    // rounding.
    Frame(60);
    EXPECT_NEAR(at().z, 5.0f, 10.0f * 0.011f); // 99% of the gap closed in the damping time
    // A second damping time takes another 99% off what is left, from about 0.1 to about 0.001.
    Frame(60);
    EXPECT_NEAR(at().z, 5.0f, 1e-3f);
}

TEST_F(VirtualCameraTest, LookAtPutsTheTargetAtTheScreenPosition) {
    auto* cam = GameObject::Create("Out")->AddComponent<Camera>();
    // The brain copies the virtual camera's pose to this output, so projecting through it tests
    // what would really be seen.
    cam->gameObject()->AddComponent<CameraBrain>();
    vcam->bodyMode = VirtualCamera::BodyMode::None;
    vcam->transform()->SetPosition({0, 5, -10});
    vcam->aimMode = VirtualCamera::AimMode::LookAt;
    vcam->lookAt = target;
    target->SetPosition({3, 0, 4});
    Frame();
    // The centre of the viewport is (0.5, 0.5), which is where the target must be before any other
    // screen position is set.
    Vector3 centred = cam->WorldToViewportPoint(target->position());
    EXPECT_NEAR(centred.x, 0.5f, 1e-3f);
    EXPECT_NEAR(centred.y, 0.5f, 1e-3f);
    EXPECT_NEAR(vcam->transform()->eulerAngles().z, 0.0f, 1e-3f); // no roll

    vcam->aim.screenPosition = {0.7f, 0.4f};
    // With no damping the turn to the new screen position is complete after one frame.
    vcam->aim.horizontalDamping = vcam->aim.verticalDamping = 0.0f;
    Frame();
    Vector3 vp = cam->WorldToViewportPoint(target->position());
    EXPECT_NEAR(vp.x, 0.7f, 1e-3f);
    EXPECT_NEAR(vp.y, 0.4f, 1e-3f);

    // Inside the dead zone nothing turns.
    vcam->aim.deadZone = {0.3f, 0.3f};
    Quaternion before = vcam->transform()->rotation();
    // The target is about 15 units away, so this step is worth roughly one degree of turn. A
    // camera without the dead zone would exceed the limit below by far.
    target->SetPosition(target->position() + Vector3(0.3f, 0, 0));
    Frame();
    EXPECT_LT(Quaternion::Angle(before, vcam->transform()->rotation()), 1e-3f);
}

TEST_F(VirtualCameraTest, NoiseWithZeroGainIsStillAndOtherwiseBounded) {
    vcam->followSettings.damping = Vector3::zero();
    // A high frequency with the amplitude gain left alone shows that frequency by itself causes no
    // shake.
    vcam->noise.frequencyGain = 5.0f;
    Frame();
    Vector3 rest = vcam->state().position;
    for (int i = 0; i < 30; ++i) {
        Frame();
        // Compared exactly, because zero gain must leave the pose untouched and not merely nearly
        // so.
        EXPECT_EQ(vcam->state().position, rest);
        EXPECT_EQ(vcam->state().rotation, vcam->transform()->rotation());
    }
    vcam->noise.amplitudeGain = 2.0f;
    float maxOffset = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // Keeps the largest excursion over all 60 frames, since the noise may pass close to zero
        // in a single one.
        maxOffset = Mathf::Max(maxOffset, Vector3::Distance(vcam->state().position, rest));
        EXPECT_EQ(vcam->transform()->position(), rest); // the shake never moves the rig itself
    }
    EXPECT_GT(maxOffset, 0.01f);
    // The shake can reach at most the gain times the length of the amplitude vector, plus a small
    // rounding allowance.
    EXPECT_LE(maxOffset, 2.0f * vcam->noise.positionAmplitude.magnitude() + 1e-4f);
    vcam->noise.amplitudeGain = 0.0f;
    // One frame brings back the exact rest pose, so the shake is added anew each time and never
    // builds up.
    Frame();
    EXPECT_EQ(vcam->state().position, rest);
}

TEST_F(VirtualCameraTest, DollyPlacesTheCameraOnTheTrack) {
    GameObject* trackObject = GameObject::Create("Track");
    // Waypoints are local to the track object, so this shifts the whole path and every expected
    // position has z = 5.
    trackObject->transform()->SetPosition({0, 0, 5});
    auto* track = trackObject->AddComponent<DollyTrack>(std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}});
    vcam->bodyMode = VirtualCamera::BodyMode::TrackedDolly;
    vcam->dolly.track = track;
    EXPECT_NEAR(track->PathLength(), 10.0f, 1e-3f);

    using U = DollyTrack::PositionUnits;
    // Path units count waypoints, so 0.5 is halfway to the second one. On this path of length 10,
    // distance 2.5 and normalised 0.25 are the same point. Position 3 lies past the last waypoint
    // and is held at the end.
    struct Case {
        float position;
        U units;
        Vector3 expected;
    } cases[] = {
        {0.0f, U::PathUnits, {0, 0, 5}},      {1.0f, U::PathUnits, {10, 0, 5}},
        {0.5f, U::PathUnits, {5, 0, 5}},      {2.5f, U::Distance, {2.5f, 0, 5}},
        {0.25f, U::Normalized, {2.5f, 0, 5}}, {3.0f, U::PathUnits, {10, 0, 5}},
    };
    for (const Case& c : cases) {
        vcam->dolly.pathPosition = c.position;
        vcam->dolly.positionUnits = c.units;
        Frame();
        ExpectNear(at(), c.expected, 2e-3f);
    }

    // The curve passes through every waypoint, and moving a waypoint moves the camera.
    track->SetWaypoints({{0, 0, 0}, {5, 3, 0}, {10, 0, 0}});
    vcam->dolly.positionUnits = U::PathUnits;
    // Path unit 1 is the middle waypoint (5, 3, 0), which the track's own position moves to (5, 3,
    // 5).
    vcam->dolly.pathPosition = 1.0f;
    Frame();
    ExpectNear(at(), {5, 3, 5});
    // Changing one waypoint must also refresh anything the track derived from the old curve.
    track->SetWaypoint(1, {5, 4, 0});
    Frame();
    ExpectNear(at(), {5, 4, 5});
    // Converting a distance to path units and back must return the same distance, also on a curved
    // path where the two do not grow evenly.
    EXPECT_NEAR(track->FromPathUnits(track->ToPathUnits(7.0f, U::Distance), U::Distance), 7.0f, 1e-3f);
}

TEST_F(VirtualCameraTest, StandbyCamerasUpdateAsTheirModeSays) {
    using Standby = VirtualCamera::StandbyUpdate;
    vcam->SetPriority(20); // live: the others stand by
    auto make = [&](Standby mode) {
        auto* c = GameObject::Create("Standby")->AddComponent<VirtualCamera>();
        c->follow = target;
        c->aimMode = VirtualCamera::AimMode::None;
        c->followSettings.bindingMode = VirtualCamera::BindingMode::WorldSpace;
        c->followSettings.followOffset = {0, 0, -5};
        // Damping keeps the camera behind a moving target, so each update it gets shows as a
        // change of position.
        c->followSettings.damping = {0, 0, 0.5f};
        c->standbyUpdate = mode;
        c->SetPriority(1);
        return c;
    };
    VirtualCamera* always = make(Standby::Always);
    VirtualCamera* first = make(Standby::RoundRobin);
    // Not kept in a variable: it is needed only as the second member of the rotation.
    make(Standby::RoundRobin);
    VirtualCamera* never = make(Standby::Never);
    // Lets the new cameras settle in before the reference position is taken.
    Frame();
    const Vector3 neverAt = never->transform()->position();
    int alwaysMoves = 0, turns = 0;
    for (int f = 0; f < 12; ++f) {
        // The target moves in every frame, so an unchanged camera position means that the camera
        // was not updated.
        target->SetPosition({0, 0, 1.0f + static_cast<float>(f)});
        const Vector3 a = always->transform()->position(), r = first->transform()->position();
        Frame();
        alwaysMoves += !(always->transform()->position() == a);
        turns += !(first->transform()->position() == r);
    }
    EXPECT_EQ(alwaysMoves, 12);
    EXPECT_EQ(turns, 6); // two round-robin cameras take turns
    // The round-robin camera moves in half of the frames but must still keep up with the one
    // updated every time.
    EXPECT_NEAR(first->transform()->position().z, always->transform()->position().z, 0.5f);
    ExpectNear(never->transform()->position(), neverAt);

    // Going live updates at once, whatever the standby mode.
    never->SetPriority(30);
    // The target is at z = 12, so the follow point is z = 7, well ahead of where this camera was
    // left standing.
    Frame();
    EXPECT_GT(never->transform()->position().z, neverAt.z + 1.0f);
}
