/*
 * Keeps at most one state panel up by hiding the shown ones before opening the next. Awake
 * collects the panels and subscribes to the game manager, Start hides everything and copies the
 * fade list, and from then on the two event handlers drive OpenNewPanel. A listed transition
 * reaches both handlers, so CheckIsFade makes the plain one stand back and the panel opens once,
 * from the fade callback. The currency panel stays outside allPanels, so hiding the state panels
 * leaves it alone.
 */
#include "ui/UIManager.h"

#include "ui/UIPanel.h"
#include "ui/panels/FadePanel.h"

namespace Game::UI {

void UIManager::Awake() {
    if (!gameManager) gameManager = GameManager::Instance;
    for (UIPanel* p : {introPanel, menuPanel, gameplayPanel, finishSuccessPanel, finishFailPanel,
                       noConnectionPanel, arcadeIdlePanel, chestPanel})
        if (p) allPanels.push_back(p);
    if (gameManager) {
        // OnDestroy unsubscribes through this reference rather than the raw pointer, because the
        // game manager may be gone by then.
        _subscribed = engine::Ref<GameManager>(gameManager);
        _changedToken = gameManager->OnGameStateChanged.Subscribe(
            [this](GameState o, GameState n) { OnGameStateChanged(o, n); });
        _fadedToken = gameManager->OnGameStateFaded.Subscribe(
            [this](GameState n, GameManager::Continuation c) { OnGameStateFade(n, std::move(c)); });
    }
}

void UIManager::Start() {
    // Forced, because _isShown starts false and an unforced pass would skip panels that have never
    // been shown.
    HideAllPanels(true);
    // Added only now, so the loading panel is not forced hidden at start.
    if (loadingPanel) allPanels.push_back(loadingPanel);
    if (currencyPanel) currencyPanel->HidePanel();
    // A copy, so later edits to the game manager's list do not reach CheckIsFade.
    if (gameManager) fadeTransitionList = gameManager->fadeTransitionList;
}

void UIManager::OnDestroy() {
    if (GameManager* gm = _subscribed.Get()) {
        gm->OnGameStateChanged.Unsubscribe(_changedToken);
        gm->OnGameStateFaded.Unsubscribe(_fadedToken);
    }
}

void UIManager::OnGameStateChanged(GameState oldState, GameState newState) {
    CheckStateForCurrencyPanel(oldState, newState);
    if (!CheckIsFade(oldState, newState)) OpenNewPanel(newState);
}

void UIManager::OnGameStateFade(GameState newState, GameManager::Continuation onComplete) {
    if (!fadePanel) {
        // Without a cover the change is announced and its panel opened at once.
        if (onComplete) onComplete();
        OpenNewPanel(newState);
        return;
    }
    fadePanel->PlayFadeAnimation(
        [this, newState, onComplete = std::move(onComplete)] {
            // onComplete runs before the panel opens, so listeners to the change have reacted by
            // the time the new panel's show hooks run.
            if (onComplete) onComplete();
            OpenNewPanel(newState);
        },
        nullptr);
}

bool UIManager::CheckIsFade(GameState oldState, GameState newState) const {
    for (const PanelTransition& t : fadeTransitionList)
        if (t.oldState == oldState && t.newState == newState) return true;
    return false;
}

void UIManager::OpenNewPanel(GameState state) {
    switch (state) {
    case GameState::Loading:
        ShowPanel(loadingPanel);
        return;
    case GameState::Menu:
        ShowPanel(menuPanel);
        return;
    case GameState::Gameplay:
        ShowPanel(gameplayPanel);
        return;
    case GameState::FinishSuccess:
        ShowPanel(finishSuccessPanel);
        return;
    case GameState::FinishFail:
        ShowPanel(finishFailPanel);
        return;
    case GameState::NoConnection:
        ShowPanel(noConnectionPanel);
        return;
    case GameState::Intro:
        ShowPanel(introPanel);
        return;
    case GameState::ArcadeIdle:
        ShowPanel(arcadeIdlePanel);
        return;
    case GameState::Chest:
        if (currencyPanel) currencyPanel->HidePanel();
        ShowPanel(chestPanel);
        return;
    case GameState::None:
        break;
    }
    // Reached for None alone, since the other cases return; it leaves no state panel up.
    HideAllPanels(false);
}

void UIManager::ShowPanel(UIPanel* panel) {
    // Runs before the null check, so a state without a panel still clears the previous one. A
    // panel reopened while shown is hidden first and raises both of its events.
    HideAllPanels(false);
    if (!panel) return;
    panel->gameObject()->SetActive(true);
    panel->ShowPanel();
}

void UIManager::HideAllPanels(bool forceHide) {
    for (UIPanel* p : allPanels)
        if (p->IsShown() || forceHide) p->HidePanel(false);
}

// The hide test comes second and wins when both match: Loading to Menu shows the panel, then hides
// it, while Loading to Gameplay leaves it shown. A change matching neither test, such as Gameplay
// to FinishFail, keeps it as it was.
void UIManager::CheckStateForCurrencyPanel(GameState oldState, GameState newState) {
    if (!currencyPanel) return;
    if (oldState == GameState::Loading || oldState == GameState::ArcadeIdle ||
        newState == GameState::Gameplay)
        currencyPanel->ShowPanel();
    if (newState == GameState::Loading || newState == GameState::Menu || newState == GameState::ArcadeIdle)
        currencyPanel->HidePanel();
}

} // namespace Game::UI
