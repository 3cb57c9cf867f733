#pragma once
// The won-level screen: pays gems for the lanes won with a counting label,
// may request an interstitial, and leads on to the next level.
#include "platform/core/Event.h"
#include "ui/UIPanel.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Slider;
class Text;
class Transform;
} // namespace engine

namespace Game {
class MonsterUnlocker;
}

namespace Game::UI {
class UIKit;
}

namespace Game::UI::Panels {

class FinishSuccessPanel : public UIPanel {
public:
    static constexpr float kCountSeconds = 1.3f;

    // Raised after the player left a won level.
    static inline engine::Event<> OnReturnMenu;
    // Whether a won level may request an interstitial; follows isShowInterOnFinish once
    // configuration is final.
    static inline bool OnFinishStartInter = true;

    engine::Button* passButton = nullptr;
    engine::Text* gemEarnedText = nullptr;
    // The reward row that holds the label and its gem icon.
    engine::GameObject* gemRow = nullptr;
    // The next-monster bar's parts, for the monster unlocker.
    engine::CanvasGroup* unlockGroup = nullptr;
    engine::Slider* unlockSlider = nullptr;
    engine::Text* unlockPercentText = nullptr;
    engine::Image* unlockFillImage = nullptr;

    static FinishSuccessPanel* Create(engine::Transform* canvas, UIKit& kit);
    // Lets the unlocker fill this screen's next-monster bar.
    void ShowUnlocksOf(MonsterUnlocker* unlocker);

    int lanesWon() const { return _lanesWon; }
    // Gems the shown panel pays.
    int gemsPaid() const { return _gemsPaid; }
    void Pass();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnShowPanel() override;
    void OnHidePanel(bool faded) override;

private:
    void SetGemText(int value);
    void RequestInterstitial();

    int _lanesWon = 0;
    int _levelPlayed = 0;
    int _gemsPaid = 0;
    int _shownValue = -1;
    engine::EventToken _remoteToken, _battleToken;
};

} // namespace Game::UI::Panels
