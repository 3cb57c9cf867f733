#pragma once
// The missions screen the menu opens over itself: the page's five missions,
// each with its progress and a claim (or go) button, and the reward track of
// five rewards above them, claimable as missions are claimed.
#include <array>
#include <memory>

#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace Game {
class MissionsController;
}

namespace Game::UI {
class UIKit;
}

namespace Game::UI::Panels {

class MissionsPanel : public UIPanel {
public:
    struct MissionItem {
        engine::Image* BGImage = nullptr;
        engine::Text* titleText = nullptr;
        engine::Text* descriptionText = nullptr;
        engine::GameObject* completionSlider = nullptr;
        engine::Image* completionFill = nullptr;
        engine::Button* claimButton = nullptr;
        engine::Button* goButton = nullptr;
        engine::GameObject* claimedImage = nullptr;
    };
    struct MissionRewardItem {
        engine::Image* iconImage = nullptr;
        engine::Text* amountText = nullptr;
        engine::Button* claimButton = nullptr;
        engine::GameObject* claimedImage = nullptr;
    };

    engine::Color activeColor{0.93f, 0.96f, 1.0f, 1.0f};
    engine::Color deactiveColor{0.84f, 0.87f, 0.92f, 1.0f};
    MissionsController* missionsController = nullptr;
    std::array<MissionItem, 5> missionItems{};
    std::array<MissionRewardItem, 5> rewardItems{};
    engine::GameObject* content = nullptr;
    engine::GameObject* allMissionsCompleted = nullptr;
    engine::Button* turnOffButton = nullptr;
    std::shared_ptr<engine::Sprite> gemSprite, skinSprite;

    static MissionsPanel* Create(engine::Transform* canvas, UIKit& kit, MissionsController* missions);

    // The menu's missions button: requests an interstitial and shows the page.
    void AnimateOpen();
    void AnimateClose();
    // Shows the controller's current page.
    void Refresh();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnHidePanel(bool faded) override;

private:
    engine::EventToken _updatedToken, _dataToken;
    engine::Ref<engine::Component> _source;
};

} // namespace Game::UI::Panels
