/*
 * Maps pointer positions to a value and the value back to anchors. Pointer input goes through
 * UpdateDrag, which finds a 0..1 position along the track, and SetNormalizedValue, which scales it
 * to the range. Value changes end in Set, which clamps, ignores an unchanged result, redraws and
 * then raises the event if asked. UpdateVisuals works from the stored value alone, so it can be
 * called at any time.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The range may run backwards, so its ends are ordered first: with 10..0, a value of 12
    // becomes 10.
    v = Mathf::Clamp(v, Mathf::Min(_min, _max), Mathf::Max(_min, _max));
    return _wholeNumbers ? Mathf::Round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(_value);
}

void Slider::SetRange(float minValue, float maxValue) {
    _min = minValue;
    _max = maxValue;
    if (_wholeNumbers) {
        _min = Mathf::Round(_min);
        _max = Mathf::Round(_max);
    }
    Set(_value, true);
    // Set returns early when the value itself is unchanged, yet its place in the new range may
    // differ: 5 sits at 0.5 in 0..10 but at 0.25 in 0..20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    if (on == _wholeNumbers) return;
    _wholeNumbers = on;
    // Rounds the ends and the value through SetRange: 0.4..9.6 becomes 0..10. Turning the option
    // off later doesn't bring the old fractions back.
    SetRange(_min, _max);
}

void Slider::SetDirection(Direction d) {
    if (d == _direction) return;
    _direction = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    return Mathf::Approximately(_min, _max) ? 0.0f : Mathf::InverseLerp(_min, _max, _value);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::Lerp(_min, _max, n));
}

void Slider::SetFillRect(RectTransform* rect) {
    _fill = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handle = rect;
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = _fill.Get()) {
        Vector2 mn{0.0f, 0.0f}, mx{1.0f, 1.0f};
        Image* image = fill->gameObject()->GetComponent<Image>();
        // A Filled image keeps its full rectangle and shows the value by its fill amount;
        // shrinking the anchors as well would apply the value twice.
        if (image && image->type() == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else if (reversed()) {
            (a == 0 ? mn.x : mn.y) = 1.0f - n;
        } else {
            (a == 0 ? mx.x : mx.y) = n;
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = _handle.Get()) {
        Vector2 mn{0.0f, 0.0f}, mx{1.0f, 1.0f};
        // Both anchors on the sliding axis get the same number, so the handle follows one point: n
        // = 0.3 puts it at 0.3, or at 0.7 when reversed.
        float at = reversed() ? 1.0f - n : n;
        (a == 0 ? mn.x : mn.y) = at;
        (a == 0 ? mx.x : mx.y) = at;
        handle->SetAnchors(mn, mx);
    }
}

RectTransform* Slider::ClickRect() const {
    // The handle's anchors are fractions of its parent, so pointer positions are measured against
    // that same rectangle.
    if (RectTransform* h = _handle.Get(); h && h->parentRect()) return h->parentRect();
    if (RectTransform* f = _fill.Get(); f && f->parentRect()) return f->parentRect();
    return rectTransform();
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* clickRect = ClickRect();
    Vector2 local;
    if (!clickRect ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, data.position, nullptr, local))
        return;
    Rect r = clickRect->rect();
    // Now measured from the rectangle's lower-left corner. On a track 200 wide, a pointer at 150
    // with a grab offset of 10 gives 140 / 200 = 0.7, or 0.3 when reversed.
    local = local - r.min() - _offset;
    float size = axis() == 0 ? r.width : r.height;
    if (size <= 0.0f) return;
    float t = Mathf::Clamp01((axis() == 0 ? local.x : local.y) / size);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    // An offset left from an earlier handle grab would shift a press on the track.
    _offset = {};
    RectTransform* handle = _handle.Get();
    Vector2 local;
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, data.position, nullptr) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, data.position, nullptr, local)) {
        // Grabbing the handle keeps it where it was grabbed instead of jumping.
        _offset = local - handle->rect().center();
    } else {
        UpdateDrag(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable()) return;
    UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

} // namespace engine
