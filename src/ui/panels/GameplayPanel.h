#pragma once
// The screen over a run in progress: the versus banner at the road's end, the
// hint that teaches placing cards on the tutorial level, and the two fight
// buttons (fight, or watch a video to turn every placed monster golden first).
#include "game/battle/FinishController.h"
#include "platform/core/Event.h"
#include "ui/UIPanel.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace Game::UI {
class UIKit;
}

namespace Game::UI::Panels {

class GameplayPanel : public UIPanel {
public:
    static constexpr float kVersusFadeSeconds = 1.5f;
    static constexpr float kPlacementHintDelay = 2.5f;
    static constexpr float kUpgradeFightDelay = 0.6f;
    // Sideways movement of a touch in one frame that dismisses a hint.
    static constexpr float kSkipMovePixels = 15.0f;
    static constexpr const char* kPlacementTip = "填满位置，开始战斗!";

    // Raised when the player starts the battle; the lanes and the finish listen.
    static inline engine::Event<>& OnFightStarted = FinishController::OnFightStarted;

    engine::GameObject* VSImage = nullptr;
    engine::CanvasGroup* VSGroup = nullptr;
    engine::Image* VSEnemyImage = nullptr;
    engine::Button* fightButton = nullptr;
    engine::Button* upgradeAndFightButton = nullptr;
    engine::GameObject* tutorialTip = nullptr;
    engine::Text* tutorialTipText = nullptr;
    engine::GameObject* cardPlacementTutorial = nullptr;

    static GameplayPanel* Create(engine::Transform* canvas, UIKit& kit);

    void SetFightButton(bool isReady);
    void SkipTutorial();
    void StartFight();
    void UpgradeAndFight();
    bool isTutorialActive() const { return _isTutorialActive; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;

private:
    void ShowVSImage();
    void HideVSImage();
    void ShowCardPlacementTutorial();
    void HideFightButtons();
    FinishController* ActiveFinish() const;

    bool _isTutorialActive = false;
    engine::EventToken _roadToken, _statusToken, _loadedToken;
    engine::Ref<engine::Component> _levelSource;
};

} // namespace Game::UI::Panels
