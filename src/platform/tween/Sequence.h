#pragma once
// A timeline of tweens and callbacks played as one tween. Build it right after
// creating it (the tweens it takes must not have started yet):
//   Tweens::Sequence()
//       .Append(Tweens::LocalMoveYTo(t, 1.0f, 0.3f))
//       .Join(Tweens::ScaleTo(t, 2.0f, 0.3f))
//       .AppendInterval(0.5f)
//       .AppendCallback([this] { Done(); });
// A child's delay becomes part of its place on the timeline. Killing the
// sequence kills its children; its own ease (Linear by default) reshapes the
// timeline as a whole; loops replay the whole timeline (Incremental counts as Restart).
#include <utility>

#include "platform/tween/Tween.h"

namespace engine {

class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // Alongside the previously appended, joined or inserted tween (same start).
    Sequence& Join(const Tween& tween);
    // At an absolute time of the timeline.
    Sequence& Insert(float time, const Tween& tween);
    // Empty time at the end, or at the start (everything already placed moves later).
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // A callback at the end of the timeline, or at an absolute time.
    template <class F> Sequence& AppendCallback(F&& fn);
    template <class F> Sequence& InsertCallback(float time, F&& fn);

    operator Tween() const { return Tween(_service, _index, _generation); }

private:
    friend class TweenService;
    friend struct Tweens;
    Sequence(TweenService* service, uint32_t index, uint32_t generation)
        : TweenHandle(service, index, generation) {}
    Sequence& Place(const Tween& tween, float time, bool moveJoinPoint);
    tween_detail::TweenSlot* NewCallback();
};

template <class F> Sequence& Sequence::AppendCallback(F&& fn) {
    if (tween_detail::TweenSlot* seq = Slot()) return InsertCallback(seq->duration, std::forward<F>(fn));
    return *this;
}

template <class F> Sequence& Sequence::InsertCallback(float time, F&& fn) {
    tween_detail::TweenSlot* seq = Slot();
    if (!seq) return *this;
    if (tween_detail::TweenSlot* cb = NewCallback()) {
        Tween(_service, cb->index, cb->generation).OnComplete(std::forward<F>(fn));
        seq = Slot(); // the pool may have grown
        if (seq) _service->AddChild(*seq, *cb, time, false);
    }
    return *this;
}

} // namespace engine
