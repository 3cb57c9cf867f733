#pragma once
// Shows one panel per top-level game state. Listens to the game manager's
// state events: a plain change opens the new state's panel at once; a change
// listed in fadeTransitionList plays the fade panel and, when the screen is
// covered, lets the game manager announce the change and then opens the panel.
// Beside the state panels it shows and hides the currency panel by its own rule.
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/GameState.h"
#include "platform/core/World.h"

namespace Game::UI {

namespace Panels {
class FadePanel;
}
class UIPanel;

class UIManager : public engine::Component {
public:
    GameManager* gameManager = nullptr;
    UIPanel* introPanel = nullptr;
    UIPanel* loadingPanel = nullptr;
    UIPanel* menuPanel = nullptr;
    UIPanel* gameplayPanel = nullptr;
    UIPanel* finishSuccessPanel = nullptr;
    UIPanel* finishFailPanel = nullptr;
    UIPanel* noConnectionPanel = nullptr;
    UIPanel* arcadeIdlePanel = nullptr;
    UIPanel* chestPanel = nullptr;
    Panels::FadePanel* fadePanel = nullptr;
    UIPanel* currencyPanel = nullptr;
    std::vector<PanelTransition> fadeTransitionList;
    std::vector<UIPanel*> allPanels;

    void OnGameStateChanged(GameState oldState, GameState newState);
    void OnGameStateFade(GameState newState, GameManager::Continuation onComplete);
    void OpenNewPanel(GameState state);
    void ShowPanel(UIPanel* panel);
    void HideAllPanels(bool forceHide);
    bool CheckIsFade(GameState oldState, GameState newState) const;
    void CheckStateForCurrencyPanel(GameState oldState, GameState newState);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventToken _changedToken, _fadedToken;
    engine::Ref<GameManager> _subscribed;
};

} // namespace Game::UI
