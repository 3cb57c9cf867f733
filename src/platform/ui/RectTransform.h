#pragma once
// The layout rectangle of a UI object. It sits beside the object's Transform
// and drives it: the rectangle is computed from the parent's rectangle, the
// anchors, the pivot, anchoredPosition and sizeDelta, and the Transform's local
// x/y is set to where the pivot lands (local z, rotation and scale stay the
// Transform's own). The local rectangle is relative to the pivot, so world
// corners are transform()->TransformPoint of the local corners. Moving the
// Transform directly (tweens) shifts anchoredPosition by the same amount.
//
// After re-parenting, the Transform's local position is kept (so SetParent
// with worldPositionStays keeps the object where it was) and anchoredPosition
// is derived from it.
//
// Under a screen-space canvas one world unit is one screen pixel (origin at
// the bottom-left), so world corners are screen points.
//
// A setter updates this object's Transform at once; descendants follow lazily
// (on access) and in the canvas's pass before it raycasts or builds its draw list; layout groups and size
// fitters run in the canvas's pass (Canvas::ForceUpdateCanvases() runs it at once).
#include <cstdint>
#include <string>

#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

class RectTransform final : public UIBehaviour {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    // A new UI object (GameObject + RectTransform) under parent.
    static RectTransform* Create(std::string name, Transform* parent = nullptr);

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return _sizeDelta; }
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // All four placement values at once (one update instead of four).
    void SetRect(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);
    // Convenience: anchors on both corners, then offsets from them.
    void SetStretch(Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin = {}, Vector2 offsetMax = {});

    // Size along one axis, keeping the anchors (adjusts sizeDelta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` away from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in local space (x, y = lower-left relative to the pivot).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;

    // The parent object's RectTransform (nullptr when the parent has none or there is no parent).
    RectTransform* parentRect() const;

    // Brings the rectangle and the Transform's local position up to date now.
    void ForceUpdateRectTransform() const { EnsureLayout(); }
    // Bumped whenever the local rectangle changes size or pivot.
    uint32_t rectVersion() const {
        EnsureLayout();
        return _rectVersion;
    }

    // For Canvas: the rectangle is this size, and the Transform is placed by the canvas.
    void SetDrivenByCanvas(bool driven, Vector2 size);
    bool drivenByCanvas() const { return _driven; }

private:
    friend class Canvas; // reads the settled rectangle during its rebuild
    void EnsureLayout() const;
    // EnsureLayout for a parent known to be up to date (the canvas's pre-order pass).
    void Settle() const;
    void SyncExternalMove() const;
    void Recompute() const;
    void Changed();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    mutable Vector2 _anchoredPosition;

    mutable Rect _rect;
    mutable Vector2 _applied; // local x/y this component last wrote to the Transform
    mutable bool _appliedValid = false;
    mutable bool _dirty = true;
    mutable uint32_t _rectVersion = 1;
    mutable uint32_t _parentVersionSeen = 0;
    mutable const RectTransform* _parentSeen = nullptr;
    mutable bool _parentLooked = false;
    mutable bool _adoptTransform = false;
    mutable Transform* _parentTransformSeen = nullptr;
    mutable Ref<RectTransform> _parentRect;
    bool _driven = false;
    Vector2 _drivenSize;
};

} // namespace engine
