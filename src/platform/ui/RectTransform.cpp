/*
 * Resolves anchors, pivot and size against the parent's rectangle and writes the resulting pivot
 * position to the Transform, lazily. Reads of computed values go through EnsureLayout, which
 * updates the ancestors first, takes in direct moves of the Transform, and calls Recompute only
 * when an input has changed. Setters settle pending changes, store the new value, then settle
 * again. A child notices a parent's change by comparing the parent's _rectVersion with the one it
 * last saw, so no parent has to notify its children.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* pt = transform()->parent();
    // The parent's component is looked up again only when the parent Transform differs from the
    // one last seen.
    if (!_parentLooked || pt != _parentTransformSeen) {
        _parentTransformSeen = pt;
        _parentRect = pt ? pt->gameObject()->GetComponent<RectTransform>() : nullptr;
        // After re-parenting, the Transform's new local position (world pose kept or not) wins.
        _adoptTransform = _parentLooked && _appliedValid;
        // Set after the line above has read it, so that the first lookup does not count as
        // re-parenting and the stored anchoredPosition holds.
        _parentLooked = true;
        _dirty = true;
    }
    return _parentRect.Get();
}

void RectTransform::SyncExternalMove() const {
    // While a re-parent is pending, the local position belongs to a new parent and cannot be
    // compared with _applied; Recompute derives anchoredPosition from it instead.
    if (_driven || !_appliedValid || _adoptTransform) return;
    Vector3 lp = transform()->localPosition();
    if (lp.x != _applied.x || lp.y != _applied.y) {
        // A Transform moved from x 10 to x 15 adds 5 to anchoredPosition.x; recording the new
        // position keeps the same move from being added twice.
        _anchoredPosition += Vector2(lp.x, lp.y) - _applied;
        _applied = {lp.x, lp.y};
    }
}

void RectTransform::EnsureLayout() const {
    const RectTransform* parent = parentRect();
    // The ancestors must be settled before the version test below, or a pending change further up
    // would go unnoticed.
    if (parent) parent->EnsureLayout();
    SyncExternalMove();
    if (_dirty || parent != _parentSeen || (parent && parent->_rectVersion != _parentVersionSeen))
        Recompute();
}

void RectTransform::Settle() const {
    const RectTransform* parent = parentRect();
    SyncExternalMove();
    if (_dirty || parent != _parentSeen || (parent && parent->_rectVersion != _parentVersionSeen))
        Recompute();
}

void RectTransform::Recompute() const {
    const RectTransform* parent = _parentRect.Get();
    _parentSeen = parent;
    _parentVersionSeen = parent ? parent->_rectVersion : 0;
    _dirty = false;
    // The flag is consumed here, so one re-parenting is adopted at most once.
    const bool adopt = _adoptTransform;
    _adoptTransform = false;

    Rect next;
    if (_driven) {
        // A driven rectangle ignores anchors and parent, and its Transform is not written.
        next = Rect(-_pivot.x * _drivenSize.x, -_pivot.y * _drivenSize.y, _drivenSize.x, _drivenSize.y);
    } else {
        Rect p = parent ? parent->_rect : Rect{};
        // Example on x: a parent spanning -100 to 100, anchors 0 and 1, sizeDelta -20 and pivot
        // 0.5 give a width of 180, a local rectangle starting at -90, and an anchor reference of
        // 0.
        Vector2 aMin = p.min() + Vector2::Scale(_anchorMin, p.size());
        Vector2 aMax = p.min() + Vector2::Scale(_anchorMax, p.size());
        Vector2 size = aMax - aMin + _sizeDelta;
        next = Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
        Vector2 anchorRef = aMin + Vector2::Scale(aMax - aMin, _pivot);
        Vector3 lp = transform()->localPosition();
        // Solves pos = anchorRef + anchoredPosition backwards, so the object stays where the new
        // parent has it.
        if (adopt) _anchoredPosition = Vector2(lp.x, lp.y) - anchorRef;
        Vector2 pos = anchorRef + _anchoredPosition;
        if (lp.x != pos.x || lp.y != pos.y) transform()->SetLocalPosition({pos.x, pos.y, lp.z});
        _applied = pos;
        _appliedValid = true;
    }
    // The rectangle is relative to the pivot, so a pure move leaves it equal and the version
    // unchanged, and the children need no recompute.
    if (!(next == _rect)) {
        _rect = next;
        ++_rectVersion;
    }
}

void RectTransform::Changed() {
    // The own Transform follows at once; children follow when read or at the canvas update.
    _dirty = true;
    EnsureLayout();
    MarkLayoutDirty();
}

Vector2 RectTransform::anchoredPosition() const {
    EnsureLayout();
    return _anchoredPosition;
}

Rect RectTransform::rect() const {
    EnsureLayout();
    return _rect;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == _anchorMin) return;
    // Settles with the old anchors first: a pending re-parent derives anchoredPosition from the
    // anchors in force, and would otherwise use the new ones.
    EnsureLayout();
    _anchorMin = v;
    Changed();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == _anchorMax) return;
    EnsureLayout();
    _anchorMax = v;
    Changed();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    EnsureLayout();
    _anchorMin = min;
    _anchorMax = max;
    Changed();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == _pivot) return;
    EnsureLayout();
    _pivot = v;
    Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Must precede the comparison, because a direct move of the Transform may have made the stored
    // value stale.
    EnsureLayout();
    if (v == _anchoredPosition) return;
    _anchoredPosition = v;
    // Only this Transform moves (children are relative to it): no layout pass needed.
    _dirty = true;
    EnsureLayout();
    MarkContentDirty();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == _sizeDelta) return;
    EnsureLayout();
    _sizeDelta = v;
    Changed();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Reading offsetMin() also settles the layout, so the fields changed below are current.
    Vector2 offset = v - offsetMin();
    if (offset == Vector2::zero()) return;
    _sizeDelta -= offset;
    // Moving the pivot by this share keeps the upper-right corner still. With width 100, pivot 0.5
    // and position 0, raising offsetMin.x from -50 to -30 gives width 80 and position 10, and
    // offsetMax.x stays 50.
    _anchoredPosition += Vector2::Scale(offset, Vector2::one() - _pivot);
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    if (offset == Vector2::zero()) return;
    _sizeDelta += offset;
    // The mirror case: the pivot moves by its own fraction of the growth, so the lower-left corner
    // stays.
    _anchoredPosition += Vector2::Scale(offset, _pivot);
    Changed();
}

void RectTransform::SetRect(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                            Vector2 sizeDelta) {
    EnsureLayout();
    if (anchorMin == _anchorMin && anchorMax == _anchorMax && anchoredPosition == _anchoredPosition &&
        sizeDelta == _sizeDelta)
        return;
    // A change of position alone skips the layout pass, as in SetAnchoredPosition; a new size or
    // anchor needs one.
    bool onlyMoved = anchorMin == _anchorMin && anchorMax == _anchorMax && sizeDelta == _sizeDelta;
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    if (onlyMoved) {
        _dirty = true;
        EnsureLayout();
        MarkContentDirty();
    } else {
        Changed();
    }
}

void RectTransform::SetStretch(Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMinV, Vector2 offsetMaxV) {
    SetAnchors(anchorMin, anchorMax);
    SetOffsetMin(offsetMinV);
    SetOffsetMax(offsetMaxV);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = parentRect();
    Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    // Size is the parent's size times the anchor span, plus sizeDelta. For a width of 150 in a
    // parent 200 wide with anchors 0.25 and 0.75, sizeDelta.x becomes 50.
    Vector2 sd = _sizeDelta;
    if (axis == Axis::Horizontal)
        sd.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        sd.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool end = edge == Edge::Right || edge == Edge::Top;
    float anchor = end ? 1.0f : 0.0f;
    EnsureLayout();
    Vector2 aMin = _anchorMin, aMax = _anchorMax, sd = _sizeDelta, ap = _anchoredPosition;
    float pivot = horizontal ? _pivot.x : _pivot.y;
    // Distance from the edge to the pivot, negative from the right or top edge. For Right with
    // inset 10, size 40 and pivot 0.5 it is -30, which puts the right side 10 inside the parent.
    float pos = end ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    if (horizontal) {
        aMin.x = aMax.x = anchor;
        sd.x = size;
        ap.x = pos;
    } else {
        aMin.y = aMax.y = anchor;
        sd.y = size;
        ap.y = pos;
    }
    SetAnchors(aMin, aMax);
    SetSizeDelta(sd);
    SetAnchoredPosition(ap);
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    Rect r = rect();
    corners[0] = {r.x, r.y, 0.0f};
    corners[1] = {r.x, r.y + r.height, 0.0f};
    corners[2] = {r.x + r.width, r.y + r.height, 0.0f};
    corners[3] = {r.x + r.width, r.y, 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    // Read after GetLocalCorners, which settles the layout and may move the Transform this matrix
    // comes from.
    const Matrix4x4& m = transform()->localToWorldMatrix();
    for (Vector3& c : corners)
        c = m.MultiplyPoint3x4(c);
}

void RectTransform::SetDrivenByCanvas(bool driven, Vector2 size) {
    if (driven == _driven && size == _drivenSize) return;
    // Settles under the old mode, so a direct move made before driving starts still reaches
    // anchoredPosition; SyncExternalMove does nothing once _driven is set.
    EnsureLayout();
    _driven = driven;
    _drivenSize = size;
    Changed();
}

} // namespace engine
