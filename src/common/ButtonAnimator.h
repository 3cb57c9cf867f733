#pragma once
// The press animation of a button: it shrinks while pressed (with a light
// haptic tick) and bounces back when released, while a transparent
// placeholder keeps its touch area the size it had.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {
class Button;
class RectTransform;
} // namespace engine

namespace Game {

class ButtonAnimator : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
public:
    static constexpr float kSeconds = 0.2f;

    float buttonScaleOnPointerDown = 0.8f;
    engine::RectTransform* clickableAreaPlaceholder = nullptr;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    // Adds the transparent "ClickableArea" under the button, the button's size.
    void CreatePlaceholder();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool CanAnimate() const;
    void ResizePlaceholder();

    engine::Ref<engine::Button> _button;
    engine::RectTransform* _rectTransform = nullptr;
    engine::Vector2 _originalSizeDelta;
    engine::Vector3 _originalScale{1, 1, 1};
};

} // namespace Game
