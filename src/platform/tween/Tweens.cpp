/*
 * Turns each static tween call into a slot allocated from the current world's tween service, then
 * returns a handle made of the slot's index and generation. The transform calls funnel through
 * TransformTween, which stores the end values and ties the slot to its transform. Punches, shakes
 * and jumps then reopen that slot through the handle to add their count and shape to its cold
 * data. Kill and count calls forward to the service and give 0 when there is none.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Log.h"

namespace engine {

using namespace tween_detail;

// Looks the world up on each call and caches nothing here, so the result follows a change of
// world. AddSystem runs only when the lookup finds no service, which keeps it to one per world
// through this path.
TweenService* Tweens::Service() {
    World* world = World::Current();
    if (!world) {
        Log::Error("Tweens: no world is running");
        return nullptr;
    }
    if (TweenService* s = world->GetSystem<TweenService>()) return s;
    return &world->AddSystem<TweenService>();
}

// The return type is written engine::Sequence because, inside Tweens, the plain name means this
// method. The slot starts with no property, no components and zero duration.
engine::Sequence Tweens::Sequence() {
    TweenService* svc = Service();
    if (!svc) return {};
    TweenSlot* s = svc->Allocate(Mode::Sequence, Prop::None, 0, 0.0f);
    return engine::Sequence(svc, s->index, s->generation);
}

// The end values arrive as a pointer into an array that callers build as a temporary. It dies once
// the calling statement ends, so SetTo has to take the numbers during this call and the pointer
// must not be kept.
Tween Tweens::TransformTween(Transform* t, Mode mode, Prop prop, int comps, const float* to, float duration) {
    // A destroyed transform gets an inert handle: tweening it is a no-op, not a crash.
    if (!t || !t->IsAlive()) return {};
    // Asked for only after the transform check, so a dead transform neither logs a missing world
    // nor creates the service.
    TweenService* svc = Service();
    if (!svc) return {};
    TweenSlot* s = svc->Allocate(mode, prop, comps, duration);
    s->SetTo(to);
    TweenCold& c = svc->ColdOf(*s);
    c.transform = t;
    // Read while the transform is known to be alive, and stored with the pointer before the slot
    // is marked Linked.
    c.life = t->life();
    c.target = TargetKey(t);
    s->flags |= Linked;
    return Handle(svc, s);
}

namespace {
// Packs a scalar, vector or quaternion into the four floats that TransformTween takes, with unused
// places left at zero. A float of 2 becomes {2, 0, 0, 0}.
struct Four {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Four(float x) { v[0] = x; }
    Four(Vector3 p) { v[0] = p.x, v[1] = p.y, v[2] = p.z; }
    Four(Quaternion q) { v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w; }
};
} // namespace

Tween Tweens::MoveTo(Transform* t, Vector3 end, float duration) {
    return TransformTween(t, Mode::Lerp, Prop::Position, 3, Four(end).v, duration);
}
Tween Tweens::LocalMoveTo(Transform* t, Vector3 end, float duration) {
    return TransformTween(t, Mode::Lerp, Prop::LocalPosition, 3, Four(end).v, duration);
}
Tween Tweens::MoveXTo(Transform* t, float end, float duration) {
    return TransformTween(t, Mode::Lerp, Prop::PositionX, 1, Four(end).v, duration);
}
Tween Tweens::MoveYTo(Transform* t, float end, float duration) {
    // A single coordinate always travels in component 0; the Prop value alone says which axis it
    // drives.
    return TransformTween(t, Mode::Lerp, Prop::PositionY, 1, Four(end).v, duration);
}
Tween Tweens::MoveZTo(Transform* t, float end, float duration) {
    return TransformTween(t, Mode::Lerp, Prop::PositionZ, 1, Four(end).v, duration);
}
Tween Tweens::LocalMoveXTo(Transform* t, float end, float duration) {
    return TransformTween(t, Mode::Lerp, Prop::LocalPositionX, 1, Four(end).v, duration);
}
Tween Tweens::LocalMoveYTo(Transform* t, float end, float duration) {
    return TransformTween(t, Mode::Lerp, Prop::LocalPositionY, 1, Four(end).v, duration);
}
Tween Tweens::LocalMoveZTo(Transform* t, float end, float duration) {
    return TransformTween(t, Mode::Lerp, Prop::LocalPositionZ, 1, Four(end).v, duration);
}

namespace {
// Shortest leaves the switch for the Slerp return, which also serves as the fallback for a value
// outside the enum.
Mode RotateModeOf(RotateMode mode) {
    switch (mode) {
    case RotateMode::Beyond360:
        return Mode::EulerLerp;
    case RotateMode::AddSelf:
        return Mode::AddSelf;
    case RotateMode::Shortest:
        break;
    }
    return Mode::Slerp;
}
} // namespace

Tween Tweens::RotateTo(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    Mode m = RotateModeOf(mode);
    // Only Slerp takes a quaternion. The other modes need the raw angles: a roll of 720 turned
    // into a quaternion would be the same as no turn at all. For Euler input the fourth component
    // is just zero padding.
    Four to = m == Mode::Slerp ? Four(Quaternion::Euler(euler)) : Four(euler);
    return TransformTween(t, m, Prop::Rotation, 4, to.v, duration);
}
Tween Tweens::RotateTo(Transform* t, Quaternion end, float duration) {
    return TransformTween(t, Mode::Slerp, Prop::Rotation, 4, Four(end).v, duration);
}
Tween Tweens::LocalRotateTo(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    Mode m = RotateModeOf(mode);
    Four to = m == Mode::Slerp ? Four(Quaternion::Euler(euler)) : Four(euler);
    return TransformTween(t, m, Prop::LocalRotation, 4, to.v, duration);
}
Tween Tweens::LocalRotateTo(Transform* t, Quaternion end, float duration) {
    return TransformTween(t, Mode::Slerp, Prop::LocalRotation, 4, Four(end).v, duration);
}

Tween Tweens::ScaleTo(Transform* t, Vector3 end, float duration) {
    return TransformTween(t, Mode::Lerp, Prop::LocalScale, 3, Four(end).v, duration);
}
Tween Tweens::ScaleTo(Transform* t, float uniform, float duration) {
    return ScaleTo(t, Vector3(uniform, uniform, uniform), duration);
}
Tween Tweens::ScaleXTo(Transform* t, float end, float duration) {
    return TransformTween(t, Mode::Lerp, Prop::LocalScaleX, 1, Four(end).v, duration);
}
Tween Tweens::ScaleYTo(Transform* t, float end, float duration) {
    return TransformTween(t, Mode::Lerp, Prop::LocalScaleY, 1, Four(end).v, duration);
}
Tween Tweens::ScaleZTo(Transform* t, float end, float duration) {
    return TransformTween(t, Mode::Lerp, Prop::LocalScaleZ, 1, Four(end).v, duration);
}

Tween Tweens::Punch(Transform* t, Mode mode, Prop prop, Vector3 punch, float duration, int vibrato,
                    float elasticity) {
    // The three values here are the size of the swing, not an end position, scale or rotation.
    Tween tw = TransformTween(t, mode, prop, 3, Four(punch).v, duration);
    // An inert handle has no slot, so a dead transform or missing world skips the settings and
    // returns the handle as it is.
    if (TweenSlot* s = tw.Slot()) {
        TweenCold& c = tw._service->ColdOf(*s);
        // At least one oscillation is kept: a vibrato of 0 or -3 becomes 1. Elasticity of 1.5 is
        // stored as 1.
        c.count = vibrato < 1 ? 1 : vibrato;
        c.shape = Mathf::Clamp01(elasticity);
    }
    return tw;
}
Tween Tweens::PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Mode::Punch, Prop::LocalPosition, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Mode::Punch, Prop::LocalScale, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Mode::PunchRotation, Prop::LocalRotation, punch, duration, vibrato, elasticity);
}

// Works like Punch but also stores the fade choice, and reuses the shape field for the randomness
// angle.
Tween Tweens::Shake(Transform* t, Mode mode, Prop prop, float duration, Vector3 strength, int vibrato,
                    float randomness, bool fadeOut) {
    Tween tw = TransformTween(t, mode, prop, 3, Four(strength).v, duration);
    if (TweenSlot* s = tw.Slot()) {
        TweenCold& c = tw._service->ColdOf(*s);
        c.count = vibrato < 1 ? 1 : vibrato;
        // An angle of 200 is stored as 180, which already means straight off the opposite
        // direction.
        c.shape = Mathf::Clamp(randomness, 0.0f, 180.0f);
        c.fadeOut = fadeOut;
    }
    return tw;
}
Tween Tweens::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    return Shake(t, Mode::Shake, Prop::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    // One strength for all three axes, passed on to the vector overload so the limits are applied
    // in one place.
    return ShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    return Shake(t, Mode::ShakeRotation, Prop::LocalRotation, duration, strength, vibrato, randomness,
                 fadeOut);
}
Tween Tweens::ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return ShakeRotation(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
    return Shake(t, Mode::Shake, Prop::LocalScale, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    return ShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

Tween Tweens::JumpTo(Transform* t, Vector3 end, float power, int jumps, float duration) {
    Tween tw = TransformTween(t, Mode::Jump, Prop::Position, 3, Four(end).v, duration);
    if (TweenSlot* s = tw.Slot()) {
        TweenCold& c = tw._service->ColdOf(*s);
        // For jumps, shape carries the hop height, unclamped, and count carries the number of
        // hops, at least one.
        c.shape = power;
        c.count = jumps < 1 ? 1 : jumps;
    }
    return tw;
}
Tween Tweens::LocalJumpTo(Transform* t, Vector3 end, float power, int jumps, float duration) {
    Tween tw = TransformTween(t, Mode::Jump, Prop::LocalPosition, 3, Four(end).v, duration);
    if (TweenSlot* s = tw.Slot()) {
        // Same fields as in JumpTo; only the property differs, so the hops run in parent space.
        TweenCold& c = tw._service->ColdOf(*s);
        c.shape = power;
        c.count = jumps < 1 ? 1 : jumps;
    }
    return tw;
}

// Goes through Service(), as do the calls below, so even a count query adds the service to a world
// that has none, and logs an error without a world.
int Tweens::KillById(int64_t id, bool complete) {
    TweenService* s = Service();
    return s ? s->KillById(id, complete) : 0;
}
int Tweens::KillAll(bool complete) {
    TweenService* s = Service();
    return s ? s->KillAll(complete) : 0;
}
int Tweens::PlayingCount() {
    TweenService* s = Service();
    return s ? s->PlayingCount() : 0;
}
int Tweens::ActiveCount() {
    TweenService* s = Service();
    return s ? s->ActiveCount() : 0;
}

} // namespace engine
