#pragma once
// The gold counter of the gameplay screen: a coin and the level's gold. It is
// the label of the level's CurrencyController and hides at the end of the road.
#include "platform/core/World.h"

namespace engine {
class Canvas;
class Text;
} // namespace engine

namespace Game {
class CurrencyController;
}

namespace Game::UI::Widgets {

class CurrencyWidget : public engine::Component {
public:
    engine::Text* amountText = nullptr;
    CurrencyController* currencyController = nullptr;

    // The counter at the top of canvas, bound to gold (it becomes gold's label).
    static CurrencyWidget* Create(engine::Canvas* canvas, CurrencyController* gold);

    void Show();
    void Hide();
    bool isShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _roadToken;
};

} // namespace Game::UI::Widgets
