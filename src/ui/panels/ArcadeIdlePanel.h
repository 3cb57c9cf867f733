#pragma once
// The factory's screen, shown in the ArcadeIdle state: the arcade money, the
// pass-level button back to the menu (shown 3 s after the panel opens), the
// golden-card and sample-crate video prompts and the floating joystick under the finger.
#include "platform/core/Event.h"
#include "ui/UIPanel.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace Game::UI {
class UIKit;
namespace Widgets {
class FreeCoinWidget;
}
} // namespace Game::UI

namespace Game::UI::Panels {

class ArcadeIdlePanel : public UIPanel {
public:
    static constexpr float kPassLevelDelay = 3.0f;

    engine::Button* passLevel = nullptr;
    engine::Button* rewardGoldenCardButton = nullptr;
    engine::GameObject* rewardGoldenCardPanel = nullptr;
    // The free coins for a video, offered whenever a payment finds no money.
    Widgets::FreeCoinWidget* freeCoinPanel = nullptr;
    engine::Button* rewardPackButton = nullptr;
    engine::GameObject* rewardPackPanel = nullptr; // the crate of samples' prompt

    static ArcadeIdlePanel* Create(engine::Transform* canvas, UIKit& kit);
    void CheckLevelTime();
    void ShowGoldenCardReward(bool isActive);
    void GetArcadeGoldenCardReward();
    void ShowPackReward(bool isActive);
    void GetPackReward();
    bool passLevelVisible() const;
    // A second call while it is up shows it again.
    void ShowFreeCoinPanel();
    void HideFreeCoinPanel();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;

private:
    engine::Canvas* Canvas() const;
    engine::Text* _money = nullptr;
    engine::RectTransform* _ring = nullptr;
    engine::RectTransform* _knob = nullptr;
    float _time = 0.0f;
    engine::EventToken _moneyToken, _rewardToken, _packToken;
    engine::EventToken _areaNoMoneyToken, _siteNoMoneyToken, _rowNoMoneyToken, _coinsToken;
};

} // namespace Game::UI::Panels
