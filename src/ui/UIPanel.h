#pragma once
// Base of every full-screen page: controls the alpha, interactivity and
// raycast blocking of the canvas group on its own object. Derived panels
// override OnShowPanel and OnHidePanel, call the base, and switch their own
// object on when shown and off when hidden.
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class CanvasGroup;
}

namespace Game::UI {

class UIPanel : public engine::Component {
public:
    engine::Event<> OnPanelShown;
    engine::Event<> OnPanelHidden;
    // Nothing in the framework reads it; some panels clear it when created.
    bool isFaded = true;
    // Seconds that SetAlpha takes.
    float fadeDuration = 0.2f;

    bool IsShown() const { return _isShown; }
    void ShowPanel();
    void HidePanel() { HidePanel(false); }
    void HidePanel(bool faded);
    // Animates the canvas group's alpha towards target after `delay` seconds; reaching
    // exactly 1 makes the panel interactive again.
    void SetAlpha(float target, float delay);
    // The canvas group on the panel's object (added when missing), cached.
    engine::CanvasGroup* CanvasGroup();

protected:
    virtual void OnHidePanel(bool faded);
    virtual void OnShowPanel();
    // The base behaviour plus switching the panel's own object on or off.
    void ShowWithObject();
    void HideWithObject();

private:
    engine::Routine SetAlphaRoutine(float target, float delay);

    engine::CanvasGroup* _canvasGroup = nullptr;
    bool _isShown = false;
};

} // namespace Game::UI
