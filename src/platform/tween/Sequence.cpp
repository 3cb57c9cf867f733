/*
 * Builds a sequence's timeline: the placing calls work out a time and go through Place to the
 * service's AddChild, which links the child into the sequence, while intervals only stretch the
 * duration. A dead handle, or a tween from another service, leaves the timeline as it was.
 */
#include "platform/tween/Sequence.h"

namespace engine {

using namespace tween_detail;

Sequence& Sequence::Place(const Tween& tween, float time, bool moveJoinPoint) {
    TweenSlot* seq = Slot();
    TweenSlot* child = tween.Slot();
    if (!seq || !child) return *this;
    if (tween._service != _service) return *this;
    _service->AddChild(*seq, *child, time, moveJoinPoint);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    TweenSlot* seq = Slot();
    return seq ? Place(tween, seq->duration, true) : *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    TweenSlot* seq = Slot();
    return seq ? Place(tween, _service->ColdOf(*seq).lastStart, true) : *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    return Place(tween, time, true);
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenSlot* seq = Slot(); seq && seconds > 0.0f) seq->duration += seconds;
    return *this;
}

// Every child moves by the same amount, so the list stays sorted by start. The join point moves
// too, so a later Join still lines up.
Sequence& Sequence::PrependInterval(float seconds) {
    TweenSlot* seq = Slot();
    if (!seq || seconds <= 0.0f) return *this;
    TweenCold& c = _service->ColdOf(*seq);
    for (TweenSlot* child = c.firstChild; child; child = _service->ColdOf(*child).nextSibling)
        _service->ColdOf(*child).start += seconds;
    c.lastStart += seconds;
    seq->duration += seconds;
    return *this;
}

TweenSlot* Sequence::NewCallback() {
    return _service->Allocate(Mode::Callback, Prop::None, 0, 0.0f);
}

} // namespace engine
