/*
 * Turns the camera chosen by CameraSystem::HighestPriority into one pose per Step and writes it to
 * this object's transform and Camera. Step settles the switch or blend first, then computes
 * _state, applies it, moves the live counts and only then raises OnLiveCameraChanged, so handlers
 * see the new pose already in place. The live counts sit on the virtual cameras and record which
 * ones a brain shows or blends from.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/CameraSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace engine {

float CameraBrain::BlendDefinition::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    switch (style) {
    case BlendStyle::Cut:
        return 1.0f;
    // Flat at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156, and t = 0.5 gives 0.5.
    case BlendStyle::EaseInOut:
        return t * t * (3.0f - 2.0f * t);
    case BlendStyle::EaseIn:
        return t * t;
    case BlendStyle::EaseOut:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case BlendStyle::HardIn:
        return t * t * t;
    case BlendStyle::HardOut: {
        float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case BlendStyle::Linear:
        return t;
    }
    return t;
}

Camera* CameraBrain::outputCamera() const {
    // The lookup is cached; once the cached camera is gone the reference yields null and the
    // component is searched for again. The result can be null.
    if (Camera* c = _output.Get()) return c;
    Camera* c = GetComponent<Camera>();
    const_cast<CameraBrain*>(this)->_output = c;
    return c;
}

void CameraBrain::OnEnable() {
    if (CameraSystem* s = world().GetSystem<CameraSystem>()) s->Register(this);
}

// Gives back both live counts before leaving the system. _active and _state are kept, so a brain
// enabled again goes on from its last pose instead of starting with a cut.
void CameraBrain::OnDisable() {
    SetLive(nullptr, _liveActive);
    SetLive(nullptr, _liveFrom);
    if (_system) _system->Unregister(this);
}

// Moves one live count from the slot's old camera to cam. Change the slots only through here, or
// the counts drift. A null cam just releases the slot.
void CameraBrain::SetLive(VirtualCamera* cam, Ref<VirtualCamera>& slot) {
    if (slot.Get() == cam) return;
    if (VirtualCamera* old = slot.Get()) --old->_liveCount;
    slot = cam;
    if (cam) ++cam->_liveCount;
}

void CameraBrain::Step(float dt) {
    VirtualCamera* best = _system ? _system->HighestPriority() : nullptr;
    VirtualCamera* current = _active.Get();
    bool switched = false;
    if (best != current && best) {
        switched = true;
        const BlendDefinition def = defaultBlend;
        // Until a first pose has been applied, _state holds nothing worth blending from.
        bool cut = !_hasState || def.style == BlendStyle::Cut || def.time <= 0.0f;
        if (cut) {
            _blending = false;
        } else {
            // Blend on from what is shown now: a camera, or the pose of an interrupted blend.
            if (_blending || !current) {
                _blend.from = nullptr;
                _blend.fromState = _state;
            } else {
                _blend.from = current;
                _blend.fromState = current->state();
            }
            _blend.to = best;
            _blend.definition = def;
            _blend.timeInBlend = 0.0f;
            _blending = true;
        }
        _active = best;
    } else if (!best && current) {
        // With no camera left nothing is applied below, so the output stays where it was, and
        // _state remains as the start of the next blend.
        switched = true;
        _active = nullptr;
        _blending = false;
    }

    // The frame of the switch adds no time. For a 2 s blend, 0.5 s later progress is 0.25.
    if (_blending && !switched) {
        _blend.timeInBlend += Mathf::Max(0.0f, dt);
        // A sub-frame tolerance keeps float sums of frame times from adding a frame.
        if (_blend.timeInBlend >= _blend.definition.time - 1e-4f) _blending = false;
    }

    VirtualCamera* active = _active.Get();
    if (active) {
        if (_blending) {
            VirtualCamera* from = _blend.from.Get();
            if (from && from->_system) _blend.fromState = from->state(); // still updating: follow it
            _state = CameraState::Lerp(_blend.fromState, active->state(), _blend.weight());
        } else {
            _state = active->state();
        }
        _hasState = true;
        Apply();
    }
    // Runs after the blend's end is decided, so the outgoing camera is released in the same frame
    // the blend finishes.
    SetLive(active, _liveActive);
    SetLive(_blending ? _blend.from.Get() : nullptr, _liveFrom);
    if (switched) OnLiveCameraChanged.Raise(active, current);
}

void CameraBrain::Apply() {
    Transform* t = transform();
    if (!(t->position() == _state.position) || !(t->rotation() == _state.rotation))
        t->SetPositionAndRotation(_state.position, _state.rotation);
    if (Camera* cam = outputCamera()) {
        cam->fieldOfView = _state.lens.fieldOfView;
        cam->nearClipPlane = _state.lens.nearClipPlane;
        cam->farClipPlane = _state.lens.farClipPlane;
        cam->orthographicSize = _state.lens.orthographicSize;
    }
}

} // namespace engine
