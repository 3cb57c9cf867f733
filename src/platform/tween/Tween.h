#pragma once
// Handles to pooled tweens. A handle is a small value (copy it freely, keep it
// in a field); once its tween is killed or finished (and auto-killed), the
// slot may be reused and the handle becomes inert: every call does nothing and
// the queries answer "not active". A handle must not outlive its world. Setters chain:
//   Tweens::ScaleTo(t, 1.1f, 0.2f).SetEase(Ease::OutBounce).SetLoops(2, LoopType::Yoyo);
// Callbacks are stored in place (no heap): captures up to 48 bytes for
// callbacks and 32 bytes for setters and getters (a std::function fits).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/tween/TweenService.h"

namespace engine {

enum class LoopType : uint8_t {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every other loop plays backwards
    Incremental, // each loop continues from where the previous one ended
};

// The numeric id a string id stands for (SetId and KillById accept either).
inline int64_t TweenIdOf(std::string_view name) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<int64_t>(h);
}

template <class Self> class TweenHandle {
public:
    // Alive: not killed and not finished with auto-kill.
    bool IsActive() const { return Slot() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    // Running (in its delay or moving); false when paused, complete or dead.
    // A child of a sequence plays while its sequence plays and it has begun and not ended.
    bool IsPlaying() const;
    // Reached its end and is kept alive (auto-kill off).
    bool IsComplete() const;
    // Seconds played, without the delay; with includeLoops, over all loops so far.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all loops (infinity for endless loops); without the delay.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    Self& SetEase(Ease ease);
    // Back eases: how far to overshoot (default kDefaultBackOvershoot).
    Self& SetEase(Ease ease, float overshoot);
    // Progress read from a curve (copied into the slot, which keeps the memory for reuse).
    Self& SetEase(const AnimationCurve& curve);
    // Seconds before the tween starts; start values are read when the delay ends.
    Self& SetDelay(float seconds);
    // count -1 loops forever. Inside a sequence endless loops count as one.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: advance with unscaled (real) time, unaffected by the time scale.
    Self& SetUpdate(bool unscaledTime);
    // The end value is an offset from the start value (for rotations: turned by it).
    Self& SetRelative(bool relative = true);
    // Groups the tween under a target for Tweens::Kill(target) and friends. An engine
    // object target also links the tween's life to it: when the object is destroyed the
    // tween stops silently (no callbacks, as they would likely touch the dead object).
    template <class T> Self& SetTarget(const T* target);
    Self& SetTarget(std::nullptr_t) { return SetTarget(static_cast<const void*>(nullptr)); }
    Self& SetId(int64_t id);
    Self& SetId(std::string_view id) { return SetId(TweenIdOf(id)); }
    // Plays from the given value to the current one: the current value is read now,
    // and the given value (offset from the current one with SetRelative first) is applied at once.
    Self& From();
    // Off: a complete tween stays alive (Restart can replay it) until killed.
    Self& SetAutoKill(bool autoKill);

    // When the delay ends and the tween starts (again after Restart).
    template <class F> Self& OnStart(F&& fn) { return SetCallback(&Cold::onStart, 0, std::forward<F>(fn)); }
    // Every update that moved the tween, after the value was applied.
    template <class F> Self& OnUpdate(F&& fn) {
        return SetCallback(&Cold::onUpdate, tween_detail::HasUpdate, std::forward<F>(fn));
    }
    // At the end of every loop, the last one included.
    template <class F> Self& OnStepComplete(F&& fn) {
        return SetCallback(&Cold::onStepComplete, tween_detail::HasStepComplete, std::forward<F>(fn));
    }
    // When the last loop ends (never for endless loops) or Complete() is called.
    template <class F> Self& OnComplete(F&& fn) {
        return SetCallback(&Cold::onComplete, tween_detail::HasComplete, std::forward<F>(fn));
    }
    // When killed: by Kill, by a kill of its target, by KillAll, or after completing with auto-kill.
    template <class F> Self& OnKill(F&& fn) { return SetCallback(&Cold::onKill, 0, std::forward<F>(fn)); }

    // Control. Tweens inside a sequence are controlled through their sequence and ignore these.
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start (start values applied at once) and playing, with its delay unless told otherwise.
    void Restart(bool includeDelay = true);
    // Jumps to the end value and fires OnComplete (then dies unless auto-kill is off).
    void Complete();
    // Stops for good; with complete, jumps to the end first. OnKill fires.
    void Kill(bool complete = false);

    bool operator==(const TweenHandle& o) const {
        return _service == o._service && _index == o._index && _generation == o._generation;
    }

protected:
    using Cold = tween_detail::TweenCold;
    TweenHandle() = default;
    TweenHandle(TweenService* service, uint32_t index, uint32_t generation)
        : _service(service), _index(index), _generation(generation) {}

    tween_detail::TweenSlot* Slot() const {
        return _service ? _service->Resolve(_index, _generation) : nullptr;
    }
    Self& self() { return static_cast<Self&>(*this); }
    template <class F> Self& SetCallback(InlineFunction<void(), 48> Cold::*member, uint16_t flag, F&& fn) {
        if (tween_detail::TweenSlot* s = Slot()) {
            auto& f = _service->ColdOf(*s).*member;
            f.Set(std::forward<F>(fn));
            if (flag) s->flags = static_cast<uint16_t>(f ? (s->flags | flag) : (s->flags & ~flag));
        }
        return self();
    }

    TweenService* _service = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;

    friend class TweenService;
    friend class Sequence;
    friend struct Tweens;
};

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;

private:
    friend class TweenService;
    friend class Sequence;
    friend struct Tweens;
    template <class Self> friend class TweenHandle;
    Tween(TweenService* service, uint32_t index, uint32_t generation)
        : TweenHandle(service, index, generation) {}
};

// --- implementation -----------------------------------------------------------------

template <class Self> bool TweenHandle<Self>::IsPlaying() const {
    using namespace tween_detail;
    TweenSlot* s = Slot();
    if (!s || s->state != State::Running) return false;
    if (!(s->flags & InSequence)) return true;
    TweenSlot* parent = _service->ColdOf(*s).parent;
    return (s->flags & Started) && !(s->flags & ChildDone) && parent && parent->state == State::Running;
}

template <class Self> bool TweenHandle<Self>::IsComplete() const {
    tween_detail::TweenSlot* s = Slot();
    if (!s) return false;
    if (s->flags & tween_detail::InSequence) return (s->flags & tween_detail::ChildDone) != 0;
    return s->state == tween_detail::State::Completed;
}

template <class Self> float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    tween_detail::TweenSlot* s = Slot();
    if (!s) return 0.0f;
    if (s->state == tween_detail::State::Completed) return Duration(includeLoops);
    return includeLoops ? s->duration * static_cast<float>(s->completedLoops) + s->elapsed : s->elapsed;
}

template <class Self> float TweenHandle<Self>::Duration(bool includeLoops) const {
    tween_detail::TweenSlot* s = Slot();
    if (!s) return 0.0f;
    if (!includeLoops) return s->duration;
    if (s->loops < 0) return std::numeric_limits<float>::infinity();
    return s->duration * static_cast<float>(s->loops < 1 ? 1 : s->loops);
}

template <class Self> int TweenHandle<Self>::CompletedLoops() const {
    tween_detail::TweenSlot* s = Slot();
    return s ? s->completedLoops : 0;
}

template <class Self> Self& TweenHandle<Self>::SetEase(Ease ease) {
    if (tween_detail::TweenSlot* s = Slot()) {
        s->ease = static_cast<uint8_t>(ease == Ease::Curve ? Ease::Linear : ease);
        s->flags &= static_cast<uint16_t>(~tween_detail::CustomEase);
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetEase(Ease ease, float overshoot) {
    if (tween_detail::TweenSlot* s = Slot()) {
        SetEase(ease);
        if (overshoot != kDefaultBackOvershoot) {
            _service->ColdOf(*s).overshoot = overshoot;
            s->flags |= tween_detail::CustomEase;
        }
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetEase(const AnimationCurve& curve) {
    if (tween_detail::TweenSlot* s = Slot()) {
        _service->ColdOf(*s).curve = curve;
        s->ease = static_cast<uint8_t>(Ease::Curve);
        s->flags |= tween_detail::CustomEase;
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetDelay(float seconds) {
    if (tween_detail::TweenSlot* s = Slot()) {
        if (s->flags & tween_detail::Started) return self(); // too late
        float d = seconds > 0.0f ? seconds : 0.0f;
        _service->ColdOf(*s).delay = d;
        s->delayLeft = d;
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetLoops(int count, LoopType type) {
    if (tween_detail::TweenSlot* s = Slot()) {
        s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        s->loopType = static_cast<uint8_t>(type);
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetUpdate(bool unscaledTime) {
    if (tween_detail::TweenSlot* s = Slot()) {
        s->flags = static_cast<uint16_t>(unscaledTime ? (s->flags | tween_detail::Unscaled)
                                                      : (s->flags & ~tween_detail::Unscaled));
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetRelative(bool relative) {
    if (tween_detail::TweenSlot* s = Slot()) {
        s->flags = static_cast<uint16_t>(relative ? (s->flags | tween_detail::Relative)
                                                  : (s->flags & ~tween_detail::Relative));
    }
    return self();
}

template <class Self> template <class T> Self& TweenHandle<Self>::SetTarget(const T* target) {
    if (tween_detail::TweenSlot* s = Slot()) {
        Cold& c = _service->ColdOf(*s);
        c.target = tween_detail::TargetKey(target);
        if (!c.transform) { // a transform tween keeps the link to its own transform
            c.life.reset();
            s->flags &= static_cast<uint16_t>(~tween_detail::Linked);
            if constexpr (std::is_base_of_v<Object, T>) {
                if (target) {
                    c.life = static_cast<const Object*>(target)->life();
                    s->flags |= tween_detail::Linked;
                }
            }
        }
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetId(int64_t id) {
    if (tween_detail::TweenSlot* s = Slot()) _service->ColdOf(*s).id = id;
    return self();
}

template <class Self> Self& TweenHandle<Self>::From() {
    if (tween_detail::TweenSlot* s = Slot()) _service->FromSlot(*s);
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
    if (tween_detail::TweenSlot* s = Slot()) {
        s->flags = static_cast<uint16_t>(autoKill ? (s->flags | tween_detail::AutoKill)
                                                  : (s->flags & ~tween_detail::AutoKill));
    }
    return self();
}

template <class Self> void TweenHandle<Self>::Pause() {
    if (tween_detail::TweenSlot* s = Slot()) _service->SetPaused(*s, true);
}
template <class Self> void TweenHandle<Self>::Play() {
    if (tween_detail::TweenSlot* s = Slot()) _service->SetPaused(*s, false);
}
template <class Self> void TweenHandle<Self>::TogglePause() {
    if (tween_detail::TweenSlot* s = Slot())
        _service->SetPaused(*s, s->state == tween_detail::State::Running);
}
template <class Self> void TweenHandle<Self>::Restart(bool includeDelay) {
    if (tween_detail::TweenSlot* s = Slot()) _service->RestartSlot(*s, includeDelay);
}
template <class Self> void TweenHandle<Self>::Complete() {
    if (tween_detail::TweenSlot* s = Slot()) _service->CompleteSlot(*s);
}
template <class Self> void TweenHandle<Self>::Kill(bool complete) {
    tween_detail::TweenSlot* s = Slot();
    if (!s || (s->flags & tween_detail::InSequence)) return;
    if (complete) {
        _service->CompleteSlot(*s);
        s = Slot(); // completing may have killed it already
        if (!s) return;
    }
    _service->KillSlot(*s, true);
}

} // namespace engine
