/*
 * Builds the gem pill and hands its label to the currency controller, so the amount is written
 * from there and not here. Visibility follows the game manager's state event; without a manager
 * the pill stays as built.
 */
#include "ui/GemCounterView.h"

#include "game/flow/GameManager.h"
#include "game/progression/GemCurrencyController.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIKit.h"

namespace Game::UI {

GemCounterView* GemCounterView::Create(engine::Transform* canvas, UIKit& kit, GameManager* gameManager,
                                       GemCurrencyController* gems) {
    engine::RectTransform* pill = UIKit::Box("GemCounter", canvas, {0.0f, 1.0f}, {155, -150}, {250, 104});
    UIKit::Fill(pill, engine::Color(0.1f, 0.14f, 0.35f, 0.55f), 52.0f);
    kit.IconImage(pill->transform(), Icon::Gem, {0.0f, 0.5f}, {52, 0}, {78, 78}, Palette::Gem);
    engine::RectTransform* amount = UIKit::Box("Amount", pill->transform(), {0.5f, 0.5f}, {38, 0}, {150, 86});
    engine::Text* text = UIKit::Title(amount->transform(), "0", 60.0f, engine::Color::white(), Palette::Ink);
    auto* view = pill->gameObject()->AddComponent<GemCounterView>();
    view->amountText = text;
    if (gems) gems->currencyText = text;
    if (gameManager) {
        view->_gameManager = engine::Ref<GameManager>(gameManager);
        engine::GameObject* go = pill->gameObject();
        // Runs on state changes only, so the pill keeps its built visibility until the first one.
        view->_stateToken = gameManager->OnGameStateChanged.Subscribe([go](GameState, GameState now) {
            go->SetActive(now == GameState::Menu || now == GameState::FinishSuccess ||
                          now == GameState::FinishFail);
        });
    }
    return view;
}

void GemCounterView::OnDestroy() {
    // The handle reads null when the manager has gone first or was never given, and there is then
    // nothing to unsubscribe from.
    if (GameManager* gm = _gameManager.Get()) gm->OnGameStateChanged.Unsubscribe(_stateToken);
}

} // namespace Game::UI
