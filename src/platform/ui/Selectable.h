#pragma once
// Base of the interactive widgets. Tracks whether a pointer is over it and
// pressing it, and shows its state (normal, highlighted, pressed, disabled)
// by tinting its target graphic (by default the Graphic on its object), fading
// over colors.fadeDuration of real time. It reacts only while interactable,
// enabled and allowed by every CanvasGroup above it.
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

class Graphic;

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f; // seconds of real time
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable, enabled in an active object, and allowed by the CanvasGroups above.
    bool IsInteractable() const;

    // The graphic tinted by the transition (the object's own Graphic unless set).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    State currentState() const { return _state; }
    bool isPointerInside() const { return _inside; }
    bool isPointerDown() const { return _down; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    // From the canvas: whether the CanvasGroups above allow interaction.
    void SetGroupsAllowInteraction(bool allow);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Recomputes the state and starts the tint towards it.
    void EvaluateState(bool instant = false);

private:
    Color TintFor(State s) const;

    Ref<Graphic> _target;
    bool _targetSet = false;
    bool _interactable = true;
    bool _groupsAllow = true;
    bool _inside = false;
    bool _down = false;
    State _state = State::Normal;
    bool _fading = false;
    Color _fadeFrom, _fadeTo;
    float _fadeElapsed = 0.0f;
};

} // namespace engine
