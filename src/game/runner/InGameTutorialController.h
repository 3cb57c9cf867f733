#pragma once
// A tutorial zone on the road. When the runner reaches it the hint is shown
// (OnTutorialStarted; the gameplay panel's hint shows the message and, when
// asked, the animated swipe) and time almost stops until the player touches
// the screen or swipes; then time returns to normal over 0.5 s of real time.
// Negative-money zones are switched off once the remote settings are in.
#include <string>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

class InGameTutorialController : public engine::Component {
public:
    static constexpr float kTimeBackDuration = 0.5f;

    static inline engine::Event<InGameTutorialController*> OnTutorialStarted;

    std::string message;
    bool useSwipeTutorial = false;
    bool useTimeFreeze = true;
    bool negativeMoneyTutorial = false;
    float timeSlow = 0.02f;

    void ShowTutorial();
    void SkipTutorial();
    void Check(bool);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _remoteToken;
    bool _subscribed = false;
};

} // namespace Game
