#pragma once
// The menu over the built level: the full-screen tap that starts a run, the
// settings card, the level number, and the feature buttons that appear as the
// level number reaches their unlock level. A feature button left empty (its
// screen is not part of the game yet) stays hidden.
#include <functional>

#include "ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace Game {
class BossUI;
}

namespace Game::UI {
class UIKit;
}

namespace Game::UI::Panels {

class SettingsPanel;

class MenuPanel : public UIPanel {
public:
    // Seconds between refreshes of the translucent native advertisement.
    static constexpr float kNativeRefreshSeconds = 30.0f;
    static constexpr float kNativeX = 0.16f, kNativeY = 0.01f;

    // The full-screen start area, wired in the scene; it sits below every button of the menu.
    engine::GameObject* tapToStartButton = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Text* levelText = nullptr;
    // The strip of levels up to the next boss.
    BossUI* bossUI = nullptr;
    SettingsPanel* settingsPanel = nullptr;
    engine::GameObject* monsterButton = nullptr;
    engine::GameObject* skinButton = nullptr;
    engine::GameObject* cardFrameButton = nullptr;
    engine::GameObject* badgeButton = nullptr;
    engine::GameObject* missionsButton = nullptr;
    engine::GameObject* missionsIndicator = nullptr;
    // What the feature buttons open, and whether the missions have something to claim.
    std::function<void()> onOpenMonsterList, onOpenMissions;
    std::function<bool()> showIndicator;
    // Where the feature buttons stack, top to bottom, on the left edge.
    engine::Transform* featureColumn = nullptr;

    static MenuPanel* Create(engine::Transform* canvas, UIKit& kit, SettingsPanel* settings);

    void ShowSettingsPanel();
    void CheckButtons();
    float timer() const { return _timer; }

protected:
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;
    void Update() override;

private:
    void RefreshNativeLucency();

    float _timer = 0.0f;
};

} // namespace Game::UI::Panels
