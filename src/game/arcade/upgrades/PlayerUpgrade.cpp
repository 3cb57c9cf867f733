/*
 * Keeps the player's carry size and walking speed levels. Start loads both and hands them to the
 * carrier and the controller; a panel click reaches UpgradeWithKey, which raises one level,
 * applies it, plays the effects and saves. The effects belong to purchases, so loading stays
 * silent.
 */
#include "game/arcade/upgrades/PlayerUpgrade.h"

#include "game/arcade/ArcadePlayerAnimationController.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/ArcadePlayerController.h"
#include "platform/render/ParticleSystem.h"

namespace Game {

void PlayerUpgrade::Start() {
    LoadData();
    // These keys make Serves true for the two types, so a click that comes before Start has run is
    // not taken.
    upgrades[UpgradeType::PlayerCapacity] = carrySizeLevel;
    upgrades[UpgradeType::PlayerSpeed] = moveSpeedLevel;
}

void PlayerUpgrade::LoadData() {
    carrySizeLevel = ReadEntry(0, carrySizeLevel);
    moveSpeedLevel = ReadEntry(1, moveSpeedLevel);
    if (playerCarrier) playerCarrier->UpdateCarrySize(carrySizeLevel);
    if (playerController) playerController->UpdateMoveSpeed(moveSpeedLevel);
    SaveIfExtended();
}

void PlayerUpgrade::SaveData() {
    upgrades[UpgradeType::PlayerCapacity] = carrySizeLevel;
    upgrades[UpgradeType::PlayerSpeed] = moveSpeedLevel;
    // The order must match the indexes in LoadData: carry size at 0, walking speed at 1.
    Store({carrySizeLevel, moveSpeedLevel});
}

void PlayerUpgrade::UpgradeWithKey(UpgradeType type) {
    OnUpgrade();
    if (type == UpgradeType::PlayerSpeed)
        UpgradeMoveSpeed();
    else if (type == UpgradeType::PlayerCapacity)
        UpgradeCarrySize();
}

void PlayerUpgrade::UpgradeCarrySize() {
    ++carrySizeLevel;
    if (playerCarrier) playerCarrier->UpdateCarrySize(carrySizeLevel);
    Celebrate();
    SaveData();
}

void PlayerUpgrade::UpgradeMoveSpeed() {
    ++moveSpeedLevel;
    if (playerController) playerController->UpdateMoveSpeed(moveSpeedLevel);
    Celebrate();
    SaveData();
}

void PlayerUpgrade::Celebrate() {
    if (upgradeParticle) upgradeParticle->Play();
    if (playerAnimationController) playerAnimationController->UpgradeAnim();
}

} // namespace Game
