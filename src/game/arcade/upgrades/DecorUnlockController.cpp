/*
 * Turns the amounts still owed on a list of decorations into reveal shares. Awake picks the price
 * list, fills an empty record with it and subscribes to the area; after that a payment or a
 * finished level leads to UpdateDecors, which passes each share to the decoration's FadeIn.
 * Record, prices and decorations are matched by position, so their order must agree.
 */
#include "game/arcade/upgrades/DecorUnlockController.h"

#include <algorithm>

#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/upgrades/DecorTransitionController.h"
#include "game/arcade/upgrades/UpgradeArea.h"
#include "persistence/records/UpgradeSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace Game {

void DecorUnlockController::Awake() {
    const ArcadeIdleSettings& s = CurrentArcadeSettings();
    if (index == 1)
        decorUnlockPrices = s.decorUnlockPrices1;
    else if (index == 2)
        decorUnlockPrices = s.decorUnlockPrices2;
    else if (index == 3)
        decorUnlockPrices = s.decorUnlockPrices3;
    // An empty record means nothing has been paid yet, so the full prices become the debt; a
    // record with entries is kept.
    if (upgradeSave && upgradeSave->money.empty()) upgradeSave->money = decorUnlockPrices;
    if (upgradeArea) {
        _upgradeToken = upgradeArea->OnUpgrade.Subscribe([this](int) { UpdateDecors(); });
        _updateToken = upgradeArea->OnUpgradeUpdate.Subscribe([this] { UpdateDecors(); });
    }
}

void DecorUnlockController::Start() {
    UpdateDecors();
}

void DecorUnlockController::OnDestroy() {
    if (upgradeArea) {
        upgradeArea->OnUpgrade.Unsubscribe(_upgradeToken);
        upgradeArea->OnUpgradeUpdate.Unsubscribe(_updateToken);
    }
    engine::Tweens::Kill(this);
}

float DecorUnlockController::FractionOf(size_t i) const {
    int p = i < decorUnlockPrices.size() ? decorUnlockPrices[i] : 0;
    if (p <= 0) return 1.0f;
    // A saved list shorter than the prices (an older build) owes the full price.
    int r = upgradeSave && i < upgradeSave->money.size() ? upgradeSave->money[i] : p;
    // Clamping keeps the share within 0..1 even when the stored debt is above the price. A price
    // of 200 with 50 owed gives 0.75.
    r = std::clamp(r, 0, p);
    return static_cast<float>(p - r) / static_cast<float>(p);
}

void DecorUnlockController::UpdateDecors() {
    bool allShown = true;
    for (size_t i = _decorIndex; i < decorControllers.size(); ++i) {
        float f = FractionOf(i);
        if (decorControllers[i]) decorControllers[i]->FadeIn(f);
        allShown = allShown && f >= 1.0f;
    }
    if (!objectToActivateOnUnlock) return;
    // Each update drops the pending call and starts the wait again, so only the latest result is
    // applied, 3 seconds after the last payment.
    engine::Tweens::Kill(this);
    engine::Ref<engine::GameObject> target(objectToActivateOnUnlock);
    engine::Tweens::DelayedCall(kActivateSeconds, [target, allShown] {
        if (engine::GameObject* go = target.Get()) go->SetActive(allShown);
    }).SetTarget(this);
}

} // namespace Game
