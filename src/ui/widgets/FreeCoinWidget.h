#pragma once
// The arcade mode's free-coin offer: watch a rewarded video for a random
// 50 to 100 coins of the factory's money (OnGoldEarned; the arcade money adds
// it), shown on a result view. Closing it may still pay through the hidden
// video when showInter is set, then brings the banner back.
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class Button;
class Canvas;
class Text;
} // namespace engine

namespace Game {
class ZeltoSDKManager;
}

namespace Game::UI::Widgets {

class FreeCoinWidget : public engine::Component {
public:
    static constexpr int kMinReward = 50;
    static constexpr int kMaxReward = 100;

    static inline engine::Event<int> OnGoldEarned;

    engine::Button* closeButton = nullptr;
    engine::Button* rewardedButton = nullptr;
    engine::GameObject* offerView = nullptr;
    engine::GameObject* rewardView = nullptr;
    engine::Text* rewardText = nullptr;
    bool showInter = false;
    // The advertising facade (the hub's when not set).
    ZeltoSDKManager* ads = nullptr;

    static FreeCoinWidget* Create(engine::Canvas* canvas);
    // A whole amount from kMinReward to kMaxReward inclusive.
    static int RollReward();

    void Show();
    void Hide();
    void GiveReward();
    void OnRewardedClicked();
    void OnCloseClicked();
    bool isShown() const;
    int lastReward() const { return _lastReward; }

protected:
    void OnDestroy() override;

private:
    ZeltoSDKManager* Ads() const;
    int _lastReward = 0;
    engine::EventToken _closeToken, _rewardedToken, _rewardCloseToken;
};

} // namespace Game::UI::Widgets
