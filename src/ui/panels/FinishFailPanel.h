#pragma once
// The lost-level screen: retry the level, or pass it for a rewarded video;
// says so when the crowd was too small for the battle.
#include "ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
class Transform;
} // namespace engine

namespace Game::UI {
class UIKit;
}

namespace Game::UI::Panels {

class FinishFailPanel : public UIPanel {
public:
    engine::Button* retryButton = nullptr;
    engine::Button* passButton = nullptr;
    engine::GameObject* notEnoughCardsText = nullptr;

    static FinishFailPanel* Create(engine::Transform* canvas, UIKit& kit);

    void Retry();
    void PassLevel();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;

private:
    void PassFailed();
    void PassSucceeded();

    engine::EventToken _notEnoughToken;
    bool _subscribed = false;
};

} // namespace Game::UI::Panels
