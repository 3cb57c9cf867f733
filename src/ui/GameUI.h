#pragma once
// Builds the game's screens into the main scene: one canvas holding every
// state panel, the settings card, the transition cover and the panel manager
// that switches between them, and names the state changes that fade.
#include "platform/core/World.h"
#include "ui/UIKit.h"

namespace Game {
class GameManager;
class MonsterListController;
struct FortuneWheelData;
struct UpgradeData;
} // namespace Game

namespace Game::UI {

class UIManager;
class IntroPanel;
class UpgradePanel;
namespace Panels {
class ArcadeIdlePanel;
class FadePanel;
class FinishFailPanel;
class FinishSuccessPanel;
class FortuneWheelPanel;
class GameplayPanel;
class LoadingPanel;
class MenuPanel;
class MissionsPanel;
class MonsterListPanel;
class NoConnectionPanel;
class SettingsPanel;
} // namespace Panels

class GameUI : public engine::Component {
public:
    // Reference layout size, portrait.
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    UIKit kit;
    UIManager* uiManager = nullptr;
    IntroPanel* introPanel = nullptr;
    Panels::LoadingPanel* loadingPanel = nullptr;
    Panels::MenuPanel* menuPanel = nullptr;
    Panels::SettingsPanel* settingsPanel = nullptr;
    Panels::MissionsPanel* missionsPanel = nullptr;
    Panels::MonsterListPanel* monsterListPanel = nullptr;
    Panels::GameplayPanel* gameplayPanel = nullptr;
    Panels::FinishSuccessPanel* finishSuccessPanel = nullptr;
    Panels::FinishFailPanel* finishFailPanel = nullptr;
    Panels::NoConnectionPanel* noConnectionPanel = nullptr;
    Panels::ArcadeIdlePanel* arcadeIdlePanel = nullptr;
    // Opened by the factory's wheel pad (FortuneWheelPanel::Open).
    Panels::FortuneWheelPanel* fortuneWheelPanel = nullptr;
    Panels::FadePanel* fadePanel = nullptr;
    // Opened by the factory's upgrade pads.
    UpgradePanel* upgradePanel = nullptr;

    // Safe inside a scene build: the components wake once the whole scene exists.
    // The monster list screen shows the items of monsterListController (none when null);
    // the fortune wheel screen draws fortuneWheel's slices (which must outlive the UI).
    static GameUI* Create(GameManager* gameManager, MonsterListController* monsterListController = nullptr,
                          const FortuneWheelData* fortuneWheel = nullptr,
                          const UpgradeData* upgrades = nullptr);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _wheelPad; // the factory's wheel pad opens the wheel screen
};

} // namespace Game::UI
