#pragma once
// The game's way into the current world's tween service:
//   Tweens::To([this] { return _speed; }, [this](float v) { _speed = v; }, 0.0f, 0.5f);
//   Tweens::LocalMoveYTo(model, 2.0f, 0.3f).SetRelative().SetEase(Ease::OutBounce);
//   Tweens::DelayedCall(2.0f, [this] { Finish(); });
//   Tweens::Kill(transform);
// Every call acts on World::Current() (the service is added to it on first use);
// with no world the calls log an error and return inert handles.
//
// Transform tweens target their Transform (Kill(transform) stops them) and stop
// silently when it is destroyed. Durations and delays are in seconds of game
// time unless SetUpdate(true) asks for real time.
#include <type_traits>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenService.h"

namespace engine {

enum class RotateMode : uint8_t {
    Shortest,  // the shortest way to the end rotation
    Beyond360, // Euler angles interpolated as given: a roll from 0 to 720 turns twice
    AddSelf,   // the value is an Euler turn added about the object's own axes
};

struct Tweens {
    // The current world's service, created on first use; nullptr without a world.
    static TweenService* Service();

    // --- values --------------------------------------------------------------------
    // Tweens whatever the getter reads towards `end`, writing through the setter. The
    // type (float, int, Vector2, Vector3, Color or Quaternion) is the getter's result;
    // the start value is read when the tween starts (after its delay).
    template <class G, class S>
    static Tween To(G&& getter, S&& setter, std::decay_t<std::invoke_result_t<G&>> end, float duration);
    // Tweens a field in place; the field's address is the tween's target.
    template <class T> static Tween To(T* field, std::type_identity_t<T> end, float duration);
    // From `from` to `to`, handing each value to onValue(T).
    template <class T, class S>
    static Tween Value(T from, std::type_identity_t<T> to, float duration, S&& onValue);

    // Calls fn once after `seconds` of game time (real time with ignoreTimeScale). A zero
    // delay fires on the service's next update, never inside this call.
    template <class F> static Tween DelayedCall(float seconds, F&& fn, bool ignoreTimeScale = false);

    // An empty sequence to fill with Append/Join/Insert (see Sequence.h).
    static engine::Sequence Sequence();

    // --- transforms -------------------------------------------------------------------
    static Tween MoveTo(Transform* t, Vector3 end, float duration);
    static Tween LocalMoveTo(Transform* t, Vector3 end, float duration);
    // One coordinate; the others stay free for other tweens or code to move.
    static Tween MoveXTo(Transform* t, float end, float duration);
    static Tween MoveYTo(Transform* t, float end, float duration);
    static Tween MoveZTo(Transform* t, float end, float duration);
    static Tween LocalMoveXTo(Transform* t, float end, float duration);
    static Tween LocalMoveYTo(Transform* t, float end, float duration);
    static Tween LocalMoveZTo(Transform* t, float end, float duration);

    // To Euler angles (degrees, Z-X-Y order) or a quaternion, in world or parent space.
    static Tween RotateTo(Transform* t, Vector3 euler, float duration,
                          RotateMode mode = RotateMode::Shortest);
    static Tween RotateTo(Transform* t, Quaternion end, float duration);
    static Tween LocalRotateTo(Transform* t, Vector3 euler, float duration,
                               RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotateTo(Transform* t, Quaternion end, float duration);

    // Local scale.
    static Tween ScaleTo(Transform* t, Vector3 end, float duration);
    static Tween ScaleTo(Transform* t, float uniform, float duration);
    static Tween ScaleXTo(Transform* t, float end, float duration);
    static Tween ScaleYTo(Transform* t, float end, float duration);
    static Tween ScaleZTo(Transform* t, float end, float duration);

    // Swing the local position, scale or rotation (degrees) by `punch` and back, `vibrato`
    // oscillations over the duration, fading out; elasticity 0 never swings past the
    // start, 1 swings as far back as forward. Ends exactly where it began.
    static Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);

    // Jitter the local position, rotation (degrees) or scale by up to `strength` per axis,
    // `vibrato` random moves over the duration; each move heads roughly opposite the
    // previous one, off by up to `randomness` degrees; fadeOut shrinks them to nothing.
    // Ends exactly where it began. Random but deterministic: drawn from engine::Random.
    static Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, float strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

    // Moves to `end` in `jumps` hops of height `power` along the up axis.
    static Tween JumpTo(Transform* t, Vector3 end, float power, int jumps, float duration);
    static Tween LocalJumpTo(Transform* t, Vector3 end, float power, int jumps, float duration);

    // --- control and queries ----------------------------------------------------------
    // Targets: a SetTarget pointer or a transform tween's Transform. Return how many tweens acted.
    template <class T> static int Kill(const T* target, bool complete = false) {
        TweenService* s = Service();
        return s ? s->Kill(target, complete) : 0;
    }
    template <class T> static int Complete(const T* target) {
        TweenService* s = Service();
        return s ? s->Complete(target) : 0;
    }
    template <class T> static int Pause(const T* target) {
        TweenService* s = Service();
        return s ? s->Pause(target) : 0;
    }
    template <class T> static int Play(const T* target) {
        TweenService* s = Service();
        return s ? s->Play(target) : 0;
    }
    template <class T> static bool IsTweening(const T* target) {
        TweenService* s = Service();
        return s && s->IsTweening(target);
    }
    static int KillById(int64_t id, bool complete = false);
    static int KillById(std::string_view id, bool complete = false) {
        return KillById(TweenIdOf(id), complete);
    }
    static int KillAll(bool complete = false);
    static int PlayingCount();
    static int ActiveCount();

private:
    static Tween TransformTween(Transform* t, tween_detail::Mode mode, tween_detail::Prop prop, int comps,
                                const float* to, float duration);
    static Tween Shake(Transform* t, tween_detail::Mode mode, tween_detail::Prop prop, float duration,
                       Vector3 strength, int vibrato, float randomness, bool fadeOut);
    static Tween Punch(Transform* t, tween_detail::Mode mode, tween_detail::Prop prop, Vector3 punch,
                       float duration, int vibrato, float elasticity);
    static Tween Handle(TweenService* service, tween_detail::TweenSlot* slot) {
        return Tween(service, slot->index, slot->generation);
    }
};

// --- implementation -----------------------------------------------------------------

template <class G, class S>
Tween Tweens::To(G&& getter, S&& setter, std::decay_t<std::invoke_result_t<G&>> end, float duration) {
    using T = std::decay_t<std::invoke_result_t<G&>>;
    static_assert(tween_detail::IsTweenValue<T>::value,
                  "tweened values are float, int, Vector2, Vector3, Color or Quaternion");
    using Traits = tween_detail::ValueTraits<T>;
    TweenService* svc = Service();
    if (!svc) return {};
    tween_detail::TweenSlot* s =
        svc->Allocate(Traits::mode, tween_detail::Prop::Setter, Traits::comps, duration);
    float packed[4] = {};
    Traits::Pack(end, packed);
    s->SetTo(packed);
    s->setter.Set([f = std::forward<S>(setter)](float a, float b, float c, float d) mutable {
        f(Traits::Unpack(a, b, c, d));
    });
    svc->ColdOf(*s).getter.Set([g = std::forward<G>(getter)](float* out) mutable { Traits::Pack(g(), out); });
    return Handle(svc, s);
}

template <class T> Tween Tweens::To(T* field, std::type_identity_t<T> end, float duration) {
    if (!field) return {};
    return To([field] { return *field; }, [field](T v) { *field = v; }, end, duration).SetTarget(field);
}

template <class T, class S>
Tween Tweens::Value(T from, std::type_identity_t<T> to, float duration, S&& onValue) {
    static_assert(tween_detail::IsTweenValue<T>::value,
                  "tweened values are float, int, Vector2, Vector3, Color or Quaternion");
    using Traits = tween_detail::ValueTraits<T>;
    TweenService* svc = Service();
    if (!svc) return {};
    tween_detail::TweenSlot* s =
        svc->Allocate(Traits::mode, tween_detail::Prop::Setter, Traits::comps, duration);
    tween_detail::TweenValues v{};
    Traits::Pack(from, v.from);
    Traits::Pack(to, v.to);
    s->SetValues(v);
    s->flags |= tween_detail::ValuesSet;
    s->setter.Set([f = std::forward<S>(onValue)](float a, float b, float c, float d) mutable {
        f(Traits::Unpack(a, b, c, d));
    });
    return Handle(svc, s);
}

template <class F> Tween Tweens::DelayedCall(float seconds, F&& fn, bool ignoreTimeScale) {
    TweenService* svc = Service();
    if (!svc) return {};
    tween_detail::TweenSlot* s =
        svc->Allocate(tween_detail::Mode::Callback, tween_detail::Prop::None, 0, seconds);
    if (ignoreTimeScale) s->flags |= tween_detail::Unscaled;
    return Handle(svc, s).OnComplete(std::forward<F>(fn));
}

} // namespace engine
