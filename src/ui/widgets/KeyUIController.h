#pragma once
// The key counter of the gameplay screen: "held/needed" keys, shown when a
// run starts and for 1.5 s (real time) after each change. A collected key
// flies to it and is counted 0.9 s later; every amount it shows is stored
// under "KeyCount", where the chest looks for enough keys.
#include "platform/core/World.h"

namespace engine {
class Canvas;
class Text;
} // namespace engine

namespace Game {
class CurrencyController;
}

namespace Game::UI {
class UIKit;
}

namespace Game::UI::Widgets {

class KeyUIController : public engine::Component {
public:
    static constexpr float kShowSeconds = 1.5f;

    CurrencyController* currencyController = nullptr;
    int keyNeeded = 3;
    engine::Text* text = nullptr;
    engine::GameObject* parent = nullptr;

    // With a kit the widget shows the kit's key icon, else a plain gold tile.
    static KeyUIController* Create(engine::Canvas* canvas, UIKit* kit = nullptr);

    void UpdateKey(int amount);
    void CollectKey();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventToken _changedToken, _keyToken, _startedToken;
    engine::Component* _hub = nullptr;
    int _hideSerial = 0;
};

} // namespace Game::UI::Widgets
