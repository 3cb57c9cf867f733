#pragma once
// A virtual camera: a rule for where the output camera should be and what lens
// it should use. The camera brain shows the enabled virtual camera with the
// highest priority and blends between them. Live cameras (shown, blended, or
// going live this frame) are updated every frame in the Camera phase, after
// LateUpdate; a camera on standby updates as standbyUpdate says: every frame,
// in turn with the other standby cameras (one a frame, by the time it missed,
// so that it is near its target when it goes live), or never.
//
// Body (position):
//   None         - stays where its transform is;
//   Follow       - sits at the follow target plus followOffset, the offset taken in the
//                  frame given by bindingMode, each axis of that frame damped on its own;
//   TrackedDolly - sits on a DollyTrack at dolly.pathPosition (in dolly.positionUnits),
//                  moved by dolly.pathOffset in the track's orientation.
// Aim (rotation):
//   None   - keeps its transform's rotation;
//   LookAt - turns (without roll) so that the look-at target plus aim.trackedObjectOffset
//            appears at aim.screenPosition, leaving it alone while it stays within
//            aim.deadZone (fractions of the screen) and damping yaw and pitch.
// The result is written to the virtual camera's own transform. Noise (a sum of
// sines, deterministic) is then added on top in state() only.
//
// Damping values are the seconds it takes to close 99% of a gap; 0 is rigid.
#include <cstdint>

#include "platform/camera/CameraState.h"
#include "platform/camera/DollyTrack.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class CameraBrain;
class CameraSystem;

class VirtualCamera : public Component {
public:
    enum class BodyMode { None, Follow, TrackedDolly };
    enum class AimMode { None, LookAt };
    enum class StandbyUpdate { Never, Always, RoundRobin };
    enum class BindingMode {
        WorldSpace,              // offset in world axes
        LockToTargetWithWorldUp, // offset turned with the target's heading only
        LockToTarget             // offset in the target's full rotation
    };

    struct FollowSettings {
        BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
        Vector3 followOffset{0.0f, 2.0f, -10.0f};
        Vector3 damping{1.0f, 1.0f, 1.0f}; // per axis of the binding frame
    };
    struct DollySettings {
        Ref<DollyTrack> track;
        float pathPosition = 0.0f;
        DollyTrack::PositionUnits positionUnits = DollyTrack::PositionUnits::PathUnits;
        Vector3 pathOffset;
        Vector3 damping; // per world axis
    };
    struct AimSettings {
        Vector3 trackedObjectOffset;
        Vector2 screenPosition{0.5f, 0.5f}; // viewport point where the target should appear
        Vector2 deadZone{0.0f, 0.0f};       // width and height around screenPosition
        float horizontalDamping = 0.5f;
        float verticalDamping = 0.5f;
    };
    struct NoiseSettings {
        float amplitudeGain = 0.0f; // 0 = still
        float frequencyGain = 1.0f;
        Vector3 positionAmplitude{0.05f, 0.05f, 0.05f}; // metres at gain 1
        Vector3 rotationAmplitude{0.6f, 0.6f, 0.3f};    // degrees (pitch, yaw, roll) at gain 1
        float frequency = 1.5f;                         // base frequency in Hz at gain 1
    };

    int priority() const { return _priority; }
    // A change makes this camera the most recently prioritised (it wins ties).
    void SetPriority(int priority);

    Ref<Transform> follow;
    Ref<Transform> lookAt;
    LensSettings lens;
    BodyMode bodyMode = BodyMode::Follow;
    FollowSettings followSettings;
    DollySettings dolly;
    AimMode aimMode = AimMode::LookAt;
    AimSettings aim;
    NoiseSettings noise;
    StandbyUpdate standbyUpdate = StandbyUpdate::RoundRobin;

    // Whether a brain shows it (active or blending from or to it).
    bool isLive() const { return _liveCount > 0; }
    // The pose and lens it asks for, noise included (as of its last update).
    const CameraState& state() const { return _state; }

    // Computes the new state after dt seconds; dt < 0 jumps to the target without damping.
    void UpdateState(float dt);
    // The next update jumps to its target (for a teleported target).
    void ResetDamping() { _hasPrevious = false; }

    // Order in which cameras were last enabled or re-prioritised (larger = later).
    uint64_t priorityStamp() const { return _stamp; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraBrain;
    friend class CameraSystem;
    Vector3 FollowPosition(float dt, Vector3 current) const;
    Vector3 DollyPosition(float dt, Vector3 current) const;
    Quaternion AimRotation(float dt, Vector3 position, Quaternion current) const;
    void ApplyNoise();

    int _priority = 10;
    uint64_t _stamp = 0;
    uint64_t _serial = 0;
    int _liveCount = 0;
    bool _hasPrevious = false;
    float _noiseTime = 0.0f;
    float _standbyTime = 0.0f; // seconds missed on standby, added to the next update
    CameraState _state;
    CameraSystem* _system = nullptr;
    int _index = -1;
};

// Fraction of a gap closed in dt seconds by a damping time (see VirtualCamera).
float DampingFactor(float damping, float dt);

} // namespace engine
