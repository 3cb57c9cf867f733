/*
 * Turns pointer events and availability into one state and tints a graphic to match. The pointer
 * handlers and setters change a field and call EvaluateState, which picks the state and either
 * applies its tint at once or records a fade that Update advances. The CanvasGroup answer is
 * cached in _groupsAllow, read afresh by OnEnable and updated through SetGroupsAllowInteraction.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    EvaluateState();
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::Evaluate(transform()).interactable;
}

Graphic* Selectable::targetGraphic() const {
    // SetTargetGraphic(nullptr) also sets _targetSet, so it means no tinting rather than a return
    // to the object's own Graphic.
    if (!_targetSet && !_target) const_cast<Selectable*>(this)->_target = GetComponent<Graphic>();
    return _target.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _target = graphic;
    _targetSet = true;
    EvaluateState(true);
}

void Selectable::SetGroupsAllowInteraction(bool allow) {
    if (allow == _groupsAllow) return;
    _groupsAllow = allow;
    EvaluateState();
}

void Selectable::OnEnable() {
    UIBehaviour::OnEnable();
    _groupsAllow = CanvasGroup::Evaluate(transform()).interactable;
    EvaluateState(true);
}

void Selectable::OnDisable() {
    // Without this reset, enabling the widget again could start it highlighted or pressed.
    _inside = _down = false;
    _fading = false;
    if (Graphic* g = targetGraphic(); g && transition == Transition::ColorTint)
        g->SetTintColor(Color::white());
    UIBehaviour::OnDisable();
}

void Selectable::OnPointerDown(PointerEventData&) {
    _down = true;
    EvaluateState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _down = false;
    EvaluateState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _inside = true;
    EvaluateState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _inside = false;
    EvaluateState();
}

Color Selectable::TintFor(State s) const {
    Color c = s == State::Disabled      ? colors.disabledColor
              : s == State::Pressed     ? colors.pressedColor
              : s == State::Highlighted ? colors.highlightedColor
                                        : colors.normalColor;
    return c * colors.colorMultiplier;
}

void Selectable::EvaluateState(bool instant) {
    bool can = _interactable && _groupsAllow && isActiveAndEnabled();
    // Disabled outranks the pointer flags. A press counts only while the pointer is inside, so
    // sliding off shows Normal and sliding back shows Pressed again until release.
    _state = !can                 ? State::Disabled
             : (_down && _inside) ? State::Pressed
             : _inside            ? State::Highlighted
                                  : State::Normal;
    Graphic* g = targetGraphic();
    if (!g || transition != Transition::ColorTint) return;
    Color to = TintFor(_state);
    if (instant || colors.fadeDuration <= 0.0f) {
        _fading = false;
        g->SetTintColor(to);
        return;
    }
    // Starting from the tint now shown lets an interrupted fade change course without a jump.
    _fadeFrom = g->tintColor();
    _fadeTo = to;
    _fadeElapsed = 0.0f;
    _fading = !(_fadeFrom == _fadeTo);
}

void Selectable::Update() {
    if (!_fading) return;
    Graphic* g = targetGraphic();
    if (!g) {
        _fading = false;
        return;
    }
    _fadeElapsed += Time::unscaledDeltaTime();
    // With a fadeDuration of 0.1, 0.05 s gives t = 0.5; a late frame at 0.13 s clamps to 1 and
    // lands on _fadeTo.
    float t = Mathf::Clamp01(_fadeElapsed / colors.fadeDuration);
    g->SetTintColor(Color::Lerp(_fadeFrom, _fadeTo, t));
    if (t >= 1.0f) _fading = false;
}

} // namespace engine
