#pragma once
// Drives the Camera on its object from the virtual cameras. Each frame, in the
// Camera phase (after LateUpdate), it picks the enabled virtual camera with the
// highest priority (ties: the most recently enabled or re-prioritised). When
// that changes it blends the output camera's position, rotation and lens from
// the previous live camera to the new one over defaultBlend as it stands at
// that moment (so a change of the default blend applies to the next blend); a
// Cut style or a time of 0 cuts, and the first camera ever is always a cut. A
// switch during a blend blends on from the pose shown at that moment.
//
// Time: with ignoreTimeScale (the default) blends, damping and noise run on
// unscaled time, so camera moves finish while the game is paused or slowed.
// The frame of a switch shows the outgoing pose; after t more seconds of that
// time the blend is t / blend time done.
#include "platform/camera/CameraState.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {

class Camera;
class CameraSystem;

class CameraBrain : public Component {
public:
    enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

    struct BlendDefinition {
        BlendStyle style = BlendStyle::EaseInOut;
        float time = 2.0f; // seconds

        // Eased weight of the incoming camera at linear progress t (0..1).
        float Evaluate(float t) const;
    };

    struct Blend {
        Ref<VirtualCamera> from; // empty when blending from a frozen pose
        Ref<VirtualCamera> to;
        CameraState fromState; // the outgoing pose (followed live while `from` is enabled)
        BlendDefinition definition;
        float timeInBlend = 0.0f;

        float progress() const {
            return definition.time > 0.0f ? Mathf::Clamp01(timeInBlend / definition.time) : 1.0f;
        }
        float weight() const { return definition.Evaluate(progress()); }
    };

    BlendDefinition defaultBlend;
    bool ignoreTimeScale = true;

    // The Camera component of this object (may be disabled: the brain still runs).
    Camera* outputCamera() const;
    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blending; }
    // The running blend, or nullptr.
    const Blend* activeBlend() const { return _blending ? &_blend : nullptr; }
    // The pose and lens given to the output camera last.
    const CameraState& currentState() const { return _state; }

    // Raised when the live camera changes: (incoming, outgoing); either may be null.
    Event<VirtualCamera*, VirtualCamera*> OnLiveCameraChanged;

    // One step of dt seconds of the brain's time (the camera system calls it).
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraSystem;
    static void SetLive(VirtualCamera* cam, Ref<VirtualCamera>& slot);
    void Apply();

    Ref<VirtualCamera> _active;
    Blend _blend;
    bool _blending = false;
    bool _hasState = false;
    CameraState _state;
    Ref<VirtualCamera> _liveActive; // the cameras this brain counts as live
    Ref<VirtualCamera> _liveFrom;
    Ref<Camera> _output;
    CameraSystem* _system = nullptr;
    int _index = -1;
};

} // namespace engine
