#pragma once
// The fortune wheel screen: a wheel of coloured slices with their prizes, a
// pointer at the top, the spin button (free once per period, for a video in
// between, a countdown when neither) and the prize card with its claim button.
// The factory's wheel pad asks for it (it opens with the spin that is due,
// its sample prizes going to the pad's stack); any caller may Open() it.
#include <memory>
#include <vector>

#include "game/progression/FortuneWheelController.h"
#include "platform/core/Event.h"
#include "platform/render/Sprite.h"
#include "ui/UIKit.h"
#include "ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace Game::UI::Panels {

class FortuneWheelPanel : public UIPanel {
public:
    FortuneWheelController wheel;
    engine::Transform* wheelRoot = nullptr; // turns with the wheel
    engine::Text* statusText = nullptr;     // "FREE SPIN!" or the countdown
    UIKit::ButtonParts spinButton;          // the free spin, grey while waiting
    UIKit::ButtonParts rewardedButton;      // the spin for a video, shown instead while offered
    engine::GameObject* prizeCard = nullptr;
    engine::Image* prizeImage = nullptr;
    engine::Text* prizeAmountText = nullptr;
    engine::Button* claimButton = nullptr;
    engine::Button* closeButton = nullptr;

    // The slices are drawn from data, which must outlive the panel.
    static FortuneWheelPanel* Create(engine::Transform* canvas, UIKit& kit, const FortuneWheelData* data);

    void Open(bool spinNow = false);
    // The factory's wheel pad: sample prizes go to its stack, the schedule is read on its clock.
    void OpenFromPad(CollectPoint* prizes, const FortuneWheelController::Clock& clock);
    void Close();
    // Re-reads the schedule and shows the button and the countdown it allows.
    void Refresh();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnHidePanel(bool faded) override;

private:
    void ShowPrize(const FortuneWheelReward& reward);

    engine::EventToken _rewardToken;
    float _refreshTimer = 0.0f;
    int _shownSeconds = -1;
    int _shownMode = -1;
    std::shared_ptr<engine::Sprite> _gemSprite, _starSprite;
};

} // namespace Game::UI::Panels
