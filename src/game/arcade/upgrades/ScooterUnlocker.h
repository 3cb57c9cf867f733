#pragma once
// The scooter's level area: once its single price is paid the switch
// "ScooterUnlocked" goes on and the player rides the scooter from then on.
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class ParticleSystem;
}

namespace Game {

class UpgradeArea;
class UpgradeSave;

class ScooterUnlocker : public engine::Component {
public:
    static inline engine::Event<> OnUnlockedScooter;

    UpgradeArea* upgradeArea = nullptr;
    UpgradeSave* upgradeSave = nullptr;
    engine::ParticleSystem* unlockParticle = nullptr;

    void OnUpgrade(int level);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _areaToken;
    bool _subscribed = false;
};

} // namespace Game
