/*
 * Computes a virtual camera's pose in steps: the body mode places it, the aim mode turns it from
 * that new position, and noise is added last. The transform holds the damped pose without noise
 * and is the starting point of the next update, while _state holds the pose with noise for the
 * brains to read. _hasPrevious separates the first update after enabling, which jumps straight to
 * the wanted pose, from later ones, which approach it by DampingFactor.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/CameraSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace engine {

namespace {

// ln(100): a damping time closes 99% of the gap.
constexpr float kDampRate = 4.60517f;

// Heading in degrees: 0 along +z, 90 along +x.
float Yaw(Vector3 f) {
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
// Positive looks down, as in Quaternion::Euler: straight up gives -90. A vector of almost no
// length gives 0 instead of dividing by it.
float Pitch(Vector3 f) {
    float m = f.magnitude();
    return m > 1e-6f ? -std::asin(Mathf::Clamp(f.y / m, -1.0f, 1.0f)) * Mathf::Rad2Deg : 0.0f;
}

// Removes the dead zone from an angular error.
float OutsideDeadZone(float error, float zone) {
    // An error of 5 with a zone of 2 leaves 3, and -5 leaves -3. The camera thus brings the target
    // to the edge of the zone, not to its middle, and there is no jump at the border.
    if (Mathf::Abs(error) <= zone) return 0.0f;
    return error - Mathf::Sign(error) * zone;
}

// Scrambles x into a repeatable value from 0 up to but not including 1. The 24 bits kept fit a
// float exactly.
float Hash01(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return static_cast<float>(x & 0xFFFFFF) / 16777216.0f;
}

} // namespace

// The share of the remaining gap to close in dt. With damping 1, a step of 0.5 s closes 90%, and a
// second one 90% of the rest, 99% together, so the result does not depend on the frame rate. No
// damping closes the whole gap even when dt is 0, which is why it is tested first.
float DampingFactor(float damping, float dt) {
    if (damping <= 0.0f) return 1.0f;
    if (dt <= 0.0f) return 0.0f;
    return 1.0f - std::exp(-kDampRate * dt / damping);
}

void VirtualCamera::SetPriority(int priority) {
    // Setting the same value takes no new stamp, so it does not win a tie. A disabled camera gets
    // its stamp when it registers.
    if (priority == _priority) return;
    _priority = priority;
    if (_system) _stamp = _system->NextStamp();
}

void VirtualCamera::OnEnable() {
    // Makes the first update jump to its target instead of gliding in from an old pose.
    _hasPrevious = false;
    _standbyTime = 0.0f;
    if (CameraSystem* s = world().GetSystem<CameraSystem>()) s->Register(this);
}

void VirtualCamera::OnDisable() {
    if (_system) _system->Unregister(this);
}

Vector3 VirtualCamera::FollowPosition(float dt, Vector3 current) const {
    const Transform* t = follow.Get();
    if (!t) return current;
    Quaternion frame = Quaternion::identity();
    switch (followSettings.bindingMode) {
    case BindingMode::WorldSpace:
        break;
    case BindingMode::LockToTargetWithWorldUp: {
        Vector3 f = t->forward();
        // Only the target's heading counts, not its tilt. A target facing straight up or down has
        // no heading, and the offset then stays in world axes.
        if (f.x * f.x + f.z * f.z > 1e-8f) frame = Quaternion::Euler(0.0f, Yaw(f), 0.0f);
        break;
    }
    case BindingMode::LockToTarget:
        frame = t->rotation();
        break;
    }
    Vector3 tp = t->position();
    Vector3 offset = followSettings.followOffset;
    if (!_hasPrevious || dt < 0.0f) return tp + frame * offset;
    // Damping works on the offset as seen in the target's frame, so each axis has its own lag.
    // With z at -6, a wanted -5, damping 1 and dt 0.5, the new z is -6 + 1 * 0.9 = -5.1.
    Vector3 local = Quaternion::Inverse(frame) * (current - tp);
    for (int i = 0; i < 3; ++i)
        local[i] += (offset[i] - local[i]) * DampingFactor(followSettings.damping[i], dt);
    return tp + frame * local;
}

Vector3 VirtualCamera::DollyPosition(float dt, Vector3 current) const {
    const DollyTrack* track = dolly.track.Get();
    if (!track) return current;
    Vector3 desired = track->EvaluatePosition(dolly.pathPosition, dolly.positionUnits);
    // The offset is measured along the track's own axes at that point, with z along the tangent.
    // Unlike in FollowPosition, the damping below works on world axes.
    if (dolly.pathOffset != Vector3::zero())
        desired += track->EvaluateOrientation(dolly.pathPosition, dolly.positionUnits) * dolly.pathOffset;
    if (!_hasPrevious || dt < 0.0f) return desired;
    Vector3 p = current;
    for (int i = 0; i < 3; ++i)
        p[i] += (desired[i] - p[i]) * DampingFactor(dolly.damping[i], dt);
    return p;
}

Quaternion VirtualCamera::AimRotation(float dt, Vector3 position, Quaternion current) const {
    const Transform* t = lookAt.Get();
    if (!t) return current;
    Vector3 dir = t->position() + aim.trackedObjectOffset - position;
    // With the target practically at the camera there is no direction to aim along, so the
    // rotation is kept.
    if (dir.sqrMagnitude() < 1e-10f) return current;
    float aspect = Screen::height() > 0
                       ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())
                       : 1.0f;
    // The clamp keeps the tangent finite and above zero.
    float tanV = std::tan(Mathf::Clamp(lens.fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    float tanH = tanV * aspect;
    // The roll-free rotation that maps the view ray through screenPosition onto the target:
    // pitch matches the ray's elevation to the target's, then yaw matches the headings.
    Vector3 ray{(aim.screenPosition.x - 0.5f) * 2.0f * tanH, (aim.screenPosition.y - 0.5f) * 2.0f * tanV,
                1.0f};
    Vector3 to = dir.normalized();
    // Yaw does not change a ray's height, so pitch can be solved alone first. For a centred target
    // the ray is (0, 0, 1), and a direction with y = 0.5 gives a pitch of 0 - 30 = -30 degrees.
    // The clamp covers directions too steep for an off-centre ray to reach.
    float yz = std::sqrt(ray.y * ray.y + ray.z * ray.z);
    float pitchRad =
        std::atan2(ray.y, ray.z) - std::asin(Mathf::Clamp(to.y * ray.magnitude() / yz, -1.0f, 1.0f));
    float zAfterPitch = ray.y * std::sin(pitchRad) + ray.z * std::cos(pitchRad);
    float pitchWanted = pitchRad * Mathf::Rad2Deg;
    float yawWanted = Yaw(to) - std::atan2(ray.x, zAfterPitch) * Mathf::Rad2Deg;
    if (!_hasPrevious || dt < 0.0f) return Quaternion::Euler(pitchWanted, yawWanted, 0.0f);

    Vector3 f = current * Vector3::forward();
    float yaw = Yaw(f), pitch = Pitch(f);
    // The dead zone is a fraction of half the screen, turned into an angle by the same tangents as
    // the ray.
    float yawZone = std::atan(aim.deadZone.x * tanH) * Mathf::Rad2Deg;
    float pitchZone = std::atan(aim.deadZone.y * tanV) * Mathf::Rad2Deg;
    // DeltaAngle takes the short way round, so 170 to -170 is a turn of 20 degrees, not 340.
    float dy = OutsideDeadZone(Mathf::DeltaAngle(yaw, yawWanted), yawZone);
    float dp = OutsideDeadZone(Mathf::DeltaAngle(pitch, pitchWanted), pitchZone);
    yaw += dy * DampingFactor(aim.horizontalDamping, dt);
    pitch += dp * DampingFactor(aim.verticalDamping, dt);
    return Quaternion::Euler(pitch, yaw, 0.0f);
}

void VirtualCamera::UpdateState(float dt) {
    Transform* t = transform();
    Vector3 position = t->position();
    Quaternion rotation = t->rotation();
    switch (bodyMode) {
    case BodyMode::None:
        break;
    case BodyMode::Follow:
        position = FollowPosition(dt, position);
        break;
    case BodyMode::TrackedDolly:
        position = DollyPosition(dt, position);
        break;
    }
    // Aiming uses the position just computed; with the old one the aim would trail a moving camera
    // by a frame.
    if (aimMode == AimMode::LookAt) rotation = AimRotation(dt, position, rotation);
    if (!(position == t->position()) || !(rotation == t->rotation()))
        t->SetPositionAndRotation(position, rotation);
    _hasPrevious = true;
    // Time is accumulated with the gain already applied, so changing frequencyGain alters the
    // speed from here on without a jump in phase.
    if (dt > 0.0f) _noiseTime += dt * noise.frequencyGain;
    _state.position = position;
    _state.rotation = rotation;
    _state.lens = lens;
    // Changes only _state. Shake written to the transform would come back as the start of the next
    // damped step.
    ApplyNoise();
}

void VirtualCamera::ApplyNoise() {
    if (noise.amplitudeGain == 0.0f) return;
    auto wave = [&](int channel) {
        // Phases depend on the serial and the channel, so a camera repeats its own pattern while
        // its axes move differently.
        float p0 = Hash01(_serial * 16 + static_cast<uint64_t>(channel) * 3);
        float p1 = Hash01(_serial * 16 + static_cast<uint64_t>(channel) * 3 + 1);
        float p2 = Hash01(_serial * 16 + static_cast<uint64_t>(channel) * 3 + 2);
        float x = noise.frequency * _noiseTime;
        const float tau = 2.0f * Mathf::PI;
        // The weights add up to 1, so a wave stays within -1 to 1 and the amplitudes are true
        // limits at a gain of 1.
        return 0.5f * std::sin(tau * (x + p0)) + 0.3f * std::sin(tau * (2.31f * x + p1)) +
               0.2f * std::sin(tau * (4.73f * x + p2));
    };
    float g = noise.amplitudeGain;
    Vector3 shake{wave(0) * noise.positionAmplitude.x, wave(1) * noise.positionAmplitude.y,
                  wave(2) * noise.positionAmplitude.z};
    Vector3 turn{wave(3) * noise.rotationAmplitude.x, wave(4) * noise.rotationAmplitude.y,
                 wave(5) * noise.rotationAmplitude.z};
    // The shift follows the camera's own axes and uses the rotation before the next line shakes
    // it.
    _state.position += _state.rotation * (shake * g);
    _state.rotation = _state.rotation * Quaternion::Euler(turn * g);
}

} // namespace engine
