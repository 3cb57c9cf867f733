/*
 * Moves a content rectangle behind a viewport, by drag, by remaining velocity or by a normalised
 * position. Both bounds are taken in viewport space; CalculateOffset compares them and yields the
 * correction that closes a gap, which dragging and gliding then apply. A drag starts in
 * OnBeginDrag, which records the reference points, and OnDrag places the content from them.
 * LateUpdate measures velocity while the drag lasts, glides or springs back after it, and raises
 * onValueChanged when the content has moved since the previous frame.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

namespace {
// How far an elastic drag goes past the bounds for an overstretch of `over`.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return over;
    // Grows ever more slowly and stays below viewSize: an overstretch of 100 in a view of 55 gives
    // 27.5.
    return (1.0f - 1.0f / (Mathf::Abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return rectTransform();
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    RectTransform* v = viewport();
    Rect r = v ? v->rect() : Rect{};
    return {r.min(), r.max()};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    RectTransform* c = _content.Get();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Starts inverted, so the first corner sets both ends.
    Box b{{Mathf::Infinity, Mathf::Infinity}, {-Mathf::Infinity, -Mathf::Infinity}};
    for (const Vector3& w : corners) {
        Vector3 p = v->transform()->InverseTransformPoint(w);
        b.min = Vector2::Min(b.min, {p.x, p.y});
        b.max = Vector2::Max(b.max, {p.x, p.y});
    }
    // Content smaller than the view behaves as if it filled the view, around its pivot.
    Box view = ViewBounds();
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = At(view.size(), a) - At(b.size(), a);
        if (excess > 0.0f) {
            // The pivot decides which side is padded: with 100 to spare and pivot 1, min drops by
            // 100 and max stays.
            At(b.min, a) -= excess * At(pivot, a);
            At(b.max, a) += excess * (1.0f - At(pivot, a));
        }
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Box b = ContentBounds();
    Box view = ViewBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        float mn = At(b.min, a) + At(delta, a), mx = At(b.max, a) + At(delta, a);
        // ContentBounds is at least as large as the view, so a gap can open at only one end. With
        // a view of 0 to 100 and content of -50 to 150, a delta of 70 leaves min at 20 and the
        // offset is -20.
        if (mn > At(view.min, a))
            At(offset, a) = At(view.min, a) - mn;
        else if (mx < At(view.max, a))
            At(offset, a) = At(view.max, a) - mx;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = _content.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    // An axis that does not scroll keeps its current position, whatever the caller computed.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (!(p == now)) c->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Pressing stops a glide at once, even if no drag follows.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = _content.Get();
    if (!isActiveAndEnabled() || !c) return;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), data.position, nullptr,
                                                                  _pointerStart))
        return;
    _contentStart = c->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* c = _content.Get();
    if (!_dragging || !c || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), data.position, nullptr, local))
        return;
    // Measured from the start of the drag rather than added up per event, so clamping or
    // rubber-banding in one event does not distort the next.
    Vector2 pos = _contentStart + (local - _pointerStart);
    Vector2 offset = CalculateOffset(pos - c->anchoredPosition());
    // This puts the content exactly on the bound; the elastic case then lets part of the overshoot
    // back in. An offset of -100 in a view of 55 leaves the content 27.5 past it.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Box view = ViewBounds();
        if (offset.x != 0.0f) pos.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0.0f) pos.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::OnDisable() {
    // Ends the drag here too, so that after re-enabling, OnDrag does nothing until a new
    // OnBeginDrag.
    _dragging = false;
    _velocity = {};
    UIBehaviour::OnDisable();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = _content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!_dragging && dt > 0.0f && (!(offset == Vector2::zero()) || !(_velocity == Vector2::zero()))) {
        Vector2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // A reference, so SmoothDamp and the decay below update the stored velocity for the
            // next frame.
            float& v = At(_velocity, a);
            if (movementType == MovementType::Elastic && At(offset, a) != 0.0f) {
                At(pos, a) = Mathf::SmoothDamp(At(pos, a), At(pos, a) + At(offset, a), v, elasticity,
                                               Mathf::Infinity, dt);
                if (Mathf::Abs(v) < 1.0f) v = 0.0f;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at a rate of
                // 0.25, speed halves in half a second however many frames that takes.
                v *= std::pow(decelerationRate, dt);
                if (Mathf::Abs(v) < 1.0f) v = 0.0f;
                At(pos, a) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        // The glide may have crossed a bound in this step, so the proposed position is corrected
        // before it is applied.
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentAnchoredPosition(pos);
    }
    Vector2 now = c->anchoredPosition();
    if (_dragging && inertia && dt > 0.0f && _hasPrev) {
        Vector2 v = (now - _prevPosition) / dt;
        // Blends towards the latest speed to smooth out uneven frames: a dt of 0.02 gives it a
        // weight of 0.2, and from 0.1 upwards it replaces the old velocity.
        _velocity = Vector2::LerpUnclamped(_velocity, v, Mathf::Min(dt * 10.0f, 1.0f));
    }
    // The first update only records a position, as there is nothing to compare it with.
    if (_hasPrev && !(now == _prevPosition)) onValueChanged.Raise(normalizedPosition());
    _prevPosition = now;
    _hasPrev = true;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Box b = ContentBounds();
    Box view = ViewBounds();
    float hidden = At(b.size(), axis) - At(view.size(), axis);
    // With nothing hidden there is no range to divide by, so the result is simply one end or the
    // other.
    if (hidden <= 0.0f) return At(view.min, axis) > At(b.min, axis) ? 1.0f : 0.0f;
    // 0 aligns the lower or left edges, 1 the upper or right ones. A view of 0 to 100 over content
    // of -50 to 250 hides 200 and gives 0.25.
    return (At(view.min, axis) - At(b.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPosition(0, p.x);
    SetNormalizedPosition(1, p.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    RectTransform* c = _content.Get();
    if (!c) return;
    Box b = ContentBounds();
    Box view = ViewBounds();
    float hidden = At(b.size(), axis) - At(view.size(), axis);
    // Inverts NormalizedPosition: the same view and content with value 0.25 want min at -50.
    // Values are not clamped, so one outside 0 to 1 goes past the bounds.
    float wantMin = At(view.min, axis) - value * hidden;
    Vector2 pos = c->anchoredPosition();
    float shift = wantMin - At(b.min, axis);
    // Returning here also leaves the velocity alone, so a request for the current position does
    // not stop a glide.
    if (Mathf::Abs(shift) < 1e-4f) return;
    At(pos, axis) += shift;
    // Set directly rather than through SetContentAnchoredPosition, so it also works on an axis
    // whose scrolling is turned off.
    c->SetAnchoredPosition(pos);
    _velocity = {};
}

} // namespace engine
