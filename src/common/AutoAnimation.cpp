/*
 * Drives position, rotation and scale from curves read at one shared time, _time. Awake works out
 * the axes of each channel, which has to happen before anything is applied. The start paths
 * capture the object's pose, mostly apply time 0 and then switch isEnabled on, at once or after a
 * delay. While it is on, Update calls Step, which wraps or reverses the time by mode, applies the
 * three channels and only then advances the time.
 */
#include "common/AutoAnimation.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Game {

// All is a bit of its own (16), not the union of the axes: X | Y | Z is 14, so it still uses the
// three separate curves. When All is set the per-axis flags stay false, which is why callers test
// EnabledAll first.
void AnimData::Init() {
    const bool all = EnabledAll();
    enabledX = !all && (animVector & SomeBitmaskEnum::X) != 0;
    enabledY = !all && (animVector & SomeBitmaskEnum::Y) != 0;
    enabledZ = !all && (animVector & SomeBitmaskEnum::Z) != 0;
}

engine::Vector3 AnimData::ValueAt(float t) const {
    if (EnabledAll()) {
        float v = allAnim.Evaluate(t);
        return {v, v, v};
    }
    return {enabledX ? x.Evaluate(t) : 0.0f, enabledY ? y.Evaluate(t) : 0.0f,
            enabledZ ? z.Evaluate(t) : 0.0f};
}

namespace {
// Keeps the axes a channel does not animate at their current values.
engine::Vector3 Merge(const AnimData& d, engine::Vector3 value, engine::Vector3 current) {
    if (d.EnabledAll()) return value;
    return {d.enabledX ? value.x : current.x, d.enabledY ? value.y : current.y,
            d.enabledZ ? value.z : current.z};
}
} // namespace

void AutoAnimation::Awake() {
    position.Init();
    rotation.Init();
    scale.Init();
    if (startTime != StartTime::Default) isEnabled = false;
}

void AutoAnimation::Start() {
    if (startTime == StartTime::OnGameStarted && gameStarted) {
        // Remembered separately so that OnDestroy unsubscribes from this same event even if the
        // public pointer has changed since.
        _subscribed = gameStarted;
        _startedToken = gameStarted->Subscribe([this] { StartAnim(); });
    }
    // A zero multiplier would hold _time still, so it counts as unset.
    if (speedMultiplier == 0.0f) speedMultiplier = 1.0f;
    // Read in the space the rotation channel writes to, because ApplyRotation multiplies onto it.
    // CapturePose does not cover rotation.
    _startRotation = rotation.local ? transform()->localRotation() : transform()->rotation();
    if (startTime == StartTime::Default) {
        CapturePose();
        ApplyAll(0.0f);
        SetEnabled();
    }
}

void AutoAnimation::OnEnable() {
    if (startTime == StartTime::OnEnable) {
        CapturePose();
        _time = 0.0f;
        ApplyAll(0.0f);
        SetEnabled();
    } else if (startTime == StartTime::OnEnableDelayed) {
        CapturePose();
        if (startFirstFrame) ApplyAll(0.0f);
        // The callback holds a Ref rather than a bare pointer, so it can tell whether the
        // component still exists when the delay ends.
        engine::Ref<AutoAnimation> self(this);
        engine::Tweens::DelayedCall(
            startDelay,
            [self] {
                if (AutoAnimation* a = self.Get()) {
                    a->_time = 0.0f;
                    a->SetEnabled();
                }
            },
            true)
            .SetTarget(this);
    }
}

void AutoAnimation::OnDestroy() {
    if (_subscribed) _subscribed->Unsubscribe(_startedToken);
    engine::Tweens::Kill(this);
}

// Restarts without capturing the pose again, so root motion still works from the last captured
// one. It skips the random delay and steps at once, so the pose at time 0 shows without waiting
// for Update.
void AutoAnimation::Play() {
    _time = 0.0f;
    isEnabled = true;
    Step(engine::Time::deltaTime());
}

void AutoAnimation::StartAnim() {
    CapturePose();
    ApplyAll(0.0f);
    SetEnabled();
}

void AutoAnimation::SetEnabled() {
    if (!randomStart) {
        isEnabled = true;
        return;
    }
    engine::Ref<AutoAnimation> self(this);
    engine::Tweens::DelayedCall(engine::Random::Range(startRange.x, startRange.y), [self] {
        if (AutoAnimation* a = self.Get()) a->isEnabled = true;
    }).SetTarget(this);
}

void AutoAnimation::CapturePose() {
    engine::Transform* t = transform();
    _startPoint = t->position();
    _startLocalPoint = t->localPosition();
    _startScale = t->localScale();
}

void AutoAnimation::Update() {
    if (isEnabled) Step(engine::Time::deltaTime());
}

void AutoAnimation::Step(float deltaTime) {
    switch (animationMode) {
    case AnimationMode::PingPong:
        // The step before may have overshot: 1.05 becomes exactly 1 and the speed changes sign. As
        // 1 is not above 1, the next check cannot flip it back.
        if (_time > 1.0f) {
            _time = 1.0f;
            speed = -speed;
        } else if (_time < 0.0f) {
            _time = 0.0f;
            speed = -speed;
        }
        break;
    case AnimationMode::Loop:
        // Keeps the overshoot, so 1.05 goes on at 0.05 and the loop's period does not drift with
        // the frame rate.
        if (_time > 1.0f) _time = std::fmod(_time, 1.0f);
        break;
    case AnimationMode::AdditiveLoop:
        if (_time > 1.0f) {
            // The pose reached so far becomes the base of the next cycle. With root motion, a
            // position curve rising to 2 carries the object about 2 units further each time round.
            CapturePose();
            _startRotation = transform()->rotation();
            _time = std::fmod(_time, 1.0f);
        }
        break;
    case AnimationMode::Default:
        if (_time > 1.0f) {
            ApplyAll(1.0f);
            isEnabled = false;
        }
        break;
    }
    ApplyAll(_time);
    _time += deltaTime * speed * speedMultiplier;
}

void AutoAnimation::ApplyAll(float t) {
    ApplyPosition(t);
    ApplyRotation(t);
    ApplyScale(t);
}

void AutoAnimation::ApplyPosition(float t) {
    if (!position.Any()) return;
    engine::Transform* tr = transform();
    engine::Vector3 v = position.ValueAt(t);
    // With root motion the curves are offsets from the captured start, and an axis without a curve
    // adds 0. Without it they are absolute coordinates, and Merge leaves the other axes as they
    // are.
    if (applyRootMotion) {
        if (position.local)
            tr->SetLocalPosition(v + _startLocalPoint);
        else
            tr->SetPosition(v + _startPoint);
        return;
    }
    if (position.local)
        tr->SetLocalPosition(Merge(position, v, tr->localPosition()));
    else
        tr->SetPosition(Merge(position, v, tr->position()));
}

void AutoAnimation::ApplyRotation(float t) {
    if (!rotation.Any()) return;
    engine::Transform* tr = transform();
    engine::Vector3 v = rotation.ValueAt(t);
    if (applyRootMotion) {
        engine::Quaternion q = _startRotation * engine::Quaternion::Euler(v);
        if (rotation.local)
            tr->SetLocalRotation(q);
        else
            tr->SetRotation(q);
        return;
    }
    if (rotation.local)
        tr->SetLocalEulerAngles(Merge(rotation, v, tr->localEulerAngles()));
    else
        tr->SetEulerAngles(Merge(rotation, v, tr->eulerAngles()));
}

void AutoAnimation::ApplyScale(float t) {
    if (!scale.Any()) return;
    engine::Transform* tr = transform();
    engine::Vector3 v = scale.ValueAt(t);
    if (applyRootMotion)
        tr->SetLocalScale({v.x * _startScale.x, v.y * _startScale.y, v.z * _startScale.z});
    else
        tr->SetLocalScale(Merge(scale, v, tr->localScale()));
}

} // namespace Game
