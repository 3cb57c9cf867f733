/*
 * Tweens a button's scale between its resting size and a pressed size. Both targets come from the
 * scale captured in Awake, not the current one, so quick repeated presses do not add up. Each
 * handler kills the running tween before starting its own, and every tween update resizes the
 * placeholder against the scale.
 */
#include "common/ButtonAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Game {

void ButtonAnimator::Awake() {
    _button = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
    _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    if (_rectTransform) _originalSizeDelta = _rectTransform->sizeDelta();
    _originalScale = transform()->localScale();
}

void ButtonAnimator::OnDestroy() {
    // The tweens' update callbacks capture a bare this, so they must not outlive the component.
    engine::Tweens::Kill(transform());
}

bool ButtonAnimator::CanAnimate() const {
    engine::Button* b = _button.Get();
    return b && b->IsInteractable() && b->enabled();
}

void ButtonAnimator::ResizePlaceholder() {
    if (!clickableAreaPlaceholder) return;
    const float now = transform()->localScale().magnitude();
    // Guards the division below when the scale is zero.
    if (now <= 0.0f) return;
    // The placeholder is a child and shrinks with the button, so its size grows by the inverse. At
    // 0.8 of the original scale, a 100 wide area is set to 125, and 125 * 0.8 is 100 again.
    clickableAreaPlaceholder->SetSizeDelta(_originalSizeDelta * (_originalScale.magnitude() / now));
}

void ButtonAnimator::OnPointerDown(engine::PointerEventData&) {
    if (!CanAnimate()) return;
    engine::Tweens::Kill(transform());
    engine::Tweens::ScaleTo(transform(), _originalScale * buttonScaleOnPointerDown, kSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(true)
        .OnUpdate([this] { ResizePlaceholder(); });
    // Straight to the haptics service: a button's tick is part of pressing it.
    engine::Haptics::Play(engine::HapticType::LightImpact);
}

void ButtonAnimator::OnPointerUp(engine::PointerEventData&) {
    if (!CanAnimate()) return;
    engine::Tweens::Kill(transform());
    engine::Tweens::ScaleTo(transform(), _originalScale, kSeconds)
        .SetEase(engine::Ease::OutBounce)
        .SetUpdate(true)
        .OnUpdate([this] { ResizePlaceholder(); });
}

void ButtonAnimator::CreatePlaceholder() {
    // Lets this be called before Awake has looked up the rect.
    if (!_rectTransform) {
        _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
        if (_rectTransform) _originalSizeDelta = _rectTransform->sizeDelta();
    }
    // An area that is already assigned is kept, so a repeated call adds no second one.
    if (clickableAreaPlaceholder || !_rectTransform) return;
    engine::RectTransform* area = engine::RectTransform::Create("ClickableArea", transform());
    area->transform()->SetLocalScale({1, 1, 1});
    area->SetPivot({0.5f, 0.5f});
    area->SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, _rectTransform->sizeDelta());
    area->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0));
    clickableAreaPlaceholder = area;
}

} // namespace Game
