#pragma once
// The gems held, in a pill at the top left: shown on the menu and the finish
// screens, where gems are earned; the gem counter writes and counts its label.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
class Transform;
} // namespace engine

namespace Game {
class GameManager;
class GemCurrencyController;
} // namespace Game

namespace Game::UI {

class UIKit;

class GemCounterView : public engine::Component {
public:
    engine::Text* amountText = nullptr;

    static GemCounterView* Create(engine::Transform* canvas, UIKit& kit, GameManager* gameManager,
                                  GemCurrencyController* gems);

protected:
    void OnDestroy() override;

private:
    engine::Ref<GameManager> _gameManager;
    engine::EventToken _stateToken;
};

} // namespace Game::UI
