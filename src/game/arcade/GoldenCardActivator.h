#pragma once
// The golden machine's pad: standing on it for a second (while the machine is
// off) offers a rewarded video that switches the machine on for five products.
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class GameObject;
}

namespace Game {

class GoldenCardProducer;

class GoldenCardActivator : public engine::Component {
public:
    static inline engine::Event<bool> OnRewardRequested;

    GoldenCardProducer* goldenCardProducer = nullptr;
    engine::GameObject* activator = nullptr; // the pad's visible object

    void ShowReward();
    void ActivateGoldenCard() { OnRewardRequested.Raise(true); }
    void Success();
    void Fail() { _isActive = false; }
    void RestartActivator();

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _isActive = false;
    float _time = 0.0f;
    engine::EventToken _clicked, _deactivated;
};

} // namespace Game
