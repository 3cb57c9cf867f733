#pragma once
// Scrolls its content (a child of the viewport, usually sized by a layout
// group and a ContentSizeFitter) by dragging. Elastic movement lets the
// content overshoot its bounds and springs back over `elasticity` seconds;
// Clamped stops at the bounds; inertia keeps it moving after release,
// slowing by decelerationRate per second. normalizedPosition is 0..1 per axis
// (0 = left/bottom edge of the content at the viewport's edge). Times are real time.
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Raised with normalizedPosition whenever the content moved.
    Event<Vector2> onValueChanged;

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The visible window (this object's rectangle unless set).
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool isDragging() const { return _dragging; }

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    Box ContentBounds() const;
    Box ViewBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStart;
    Vector2 _contentStart;
    Vector2 _prevPosition;
    bool _hasPrev = false;
};

} // namespace engine
