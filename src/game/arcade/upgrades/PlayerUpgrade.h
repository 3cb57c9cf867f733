#pragma once
// The player's upgrades: carry size (one more item per stack column per level)
// and walking speed (1 + 0.075 x level). Save list: [carry size, walking speed].
#include "game/arcade/upgrades/Upgradable.h"

namespace engine {
class ParticleSystem;
}

namespace Game {

class ArcadePlayerAnimationController;
class ArcadePlayerCarrier;
class ArcadePlayerController;

class PlayerUpgrade : public Upgradable {
public:
    ArcadePlayerAnimationController* playerAnimationController = nullptr;
    ArcadePlayerCarrier* playerCarrier = nullptr;
    ArcadePlayerController* playerController = nullptr;
    engine::ParticleSystem* upgradeParticle = nullptr;
    int carrySizeLevel = 0;
    int moveSpeedLevel = 0;

    void SaveData() override;
    void LoadData() override;
    void UpgradeWithKey(UpgradeType type) override;
    void UpgradeCarrySize();
    void UpgradeMoveSpeed();

protected:
    void Start() override;

private:
    void Celebrate();
};

} // namespace Game
