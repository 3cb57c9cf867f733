#pragma once
// A value between minValue and maxValue, shown by a fill rectangle (its
// anchors follow the value, or its fillAmount when it is a Filled Image) and a
// handle. Pressing on the track jumps to that point; dragging the handle or
// the track moves the value (no drag threshold). onValueChanged is raised on
// every change except through SetValueWithoutNotify.
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool on);
    Direction direction() const { return _direction; }
    void SetDirection(Direction d);

    float value() const { return _value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    RectTransform* fillRect() const { return _fill.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    RectTransform* ClickRect() const;
    int axis() const {
        return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    }

    float _min = 0.0f, _max = 1.0f, _value = 0.0f;
    bool _wholeNumbers = false;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
    Vector2 _offset;
};

} // namespace engine
