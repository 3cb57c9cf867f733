/*
 * Unlocks the scooter once its level area reports a paid level, then stores that and switches the
 * object off.
 */
#include "game/arcade/upgrades/ScooterUnlocker.h"

#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/upgrades/UpgradeArea.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/records/UpgradeSave.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace Game {

void ScooterUnlocker::Awake() {
    if (PlayerPrefKeys::GetScooterUnlocked()) {
        // This path never subscribes, so _subscribed stays false and OnDestroy leaves the unset
        // token alone.
        gameObject()->SetActive(false);
        return;
    }
    if (upgradeSave && upgradeSave->money.empty())
        upgradeSave->money.push_back(CurrentArcadeSettings().scooterUnlockPrice);
    if (upgradeArea) {
        _areaToken = upgradeArea->OnUpgrade.Subscribe([this](int level) { OnUpgrade(level); });
        _subscribed = true;
    }
}

void ScooterUnlocker::OnDestroy() {
    if (_subscribed && upgradeArea) upgradeArea->OnUpgrade.Unsubscribe(_areaToken);
}

void ScooterUnlocker::OnUpgrade(int level) {
    // The area reports -1 at its start while the price is owed; without icons, paying the single
    // entry reports 0.
    if (level < 0) return;
    PlayerPrefKeys::SetScooterUnlocked(true);
    OnUnlockedScooter.Raise();
    if (unlockParticle) unlockParticle->Play();
    gameObject()->SetActive(false);
}

} // namespace Game
