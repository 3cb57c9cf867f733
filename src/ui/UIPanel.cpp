/*
 * Showing or hiding a panel records the state, runs a virtual hook that sets the canvas group,
 * then raises the matching event. SetAlpha is a separate path that animates the alpha alone,
 * without touching IsShown or raising events.
 */
#include "ui/UIPanel.h"

#include "platform/ui/CanvasGroup.h"

namespace Game::UI {

engine::CanvasGroup* UIPanel::CanvasGroup() {
    if (!_canvasGroup) {
        _canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
        if (!_canvasGroup) _canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    }
    return _canvasGroup;
}

void UIPanel::ShowPanel() {
    _isShown = true;
    OnShowPanel();
    // Raised last, so listeners find IsShown true and the hook's changes already applied.
    OnPanelShown.Raise();
}

void UIPanel::HidePanel(bool faded) {
    _isShown = false;
    OnHidePanel(faded);
    OnPanelHidden.Raise();
}

void UIPanel::OnShowPanel() {
    engine::CanvasGroup* g = CanvasGroup();
    g->SetAlpha(1.0f);
    g->SetInteractable(true);
    g->SetBlocksRaycasts(true);
}

void UIPanel::OnHidePanel(bool) {
    engine::CanvasGroup* g = CanvasGroup();
    g->SetAlpha(0.0f);
    g->SetInteractable(false);
    g->SetBlocksRaycasts(false);
}

void UIPanel::ShowWithObject() {
    // The qualified call bypasses virtual dispatch; an override of OnShowPanel that calls this
    // helper would otherwise recurse without end.
    UIPanel::OnShowPanel();
    gameObject()->SetActive(true);
}

void UIPanel::HideWithObject() {
    UIPanel::OnHidePanel(false);
    gameObject()->SetActive(false);
}

void UIPanel::SetAlpha(float target, float delay) {
    StartRoutine(SetAlphaRoutine(target, delay));
}

engine::Routine UIPanel::SetAlphaRoutine(float target, float delay) {
    if (delay != 0.0f) co_await engine::WaitForSeconds{delay};
    engine::CanvasGroup* g = CanvasGroup();
    // Read after the delay, so the fade starts from whatever alpha the panel has by then. From 0
    // to 1 over 0.2 s, 0.05 s in gives 0.25.
    const float start = g->alpha();
    const float distance = target - start;
    float elapsed = 0.0f;
    while (elapsed < fadeDuration) {
        g->SetAlpha(start + elapsed / fadeDuration * distance);
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // Lands exactly on target, as the last loop step falls short of it. With a fadeDuration of 0
    // the loop and its division are skipped and this line does all the work.
    g->SetAlpha(target);
    if (target == 1.0f) {
        g->SetInteractable(true);
        g->SetBlocksRaycasts(true);
    }
}

} // namespace Game::UI
