/*
 * Keeps the factory balance in step with its events and the saved preferences. Awake subscribes to
 * the carrier's and upgrades' money events, then loads the balance; each later change passes
 * through UpdateMoneyHeld, which sets, announces and stores it.
 */
#include "game/arcade/ArcadeIdleCurrency.h"

#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/upgrades/UpgradeItemEvents.h"
#include "game/flow/GameManager.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/core/Log.h"

namespace Game {

void ArcadeIdleCurrency::Awake() {
    _spend = ArcadePlayerCarrier::OnMoneySpend.Subscribe([this](int amount) { RemoveMoney(amount); });
    _collected =
        ArcadePlayerCarrier::OnMoneyCollected.Subscribe([this](int amount) { AddMoneyNoAnim(amount); });
    _upgradeSpend = UpgradeItemEvents::OnMoneySpend.Subscribe([this](int amount) { RemoveMoney(amount); });
    Init();
}

void ArcadeIdleCurrency::OnDestroy() {
    ArcadePlayerCarrier::OnMoneySpend.Unsubscribe(_spend);
    ArcadePlayerCarrier::OnMoneyCollected.Unsubscribe(_collected);
    UpgradeItemEvents::OnMoneySpend.Unsubscribe(_upgradeSpend);
    Prefs::SetInt(PlayerPrefKeys::ArcadeMoney, currencyAmount);
}

void ArcadeIdleCurrency::Init() {
    const int start = CurrentArcadeSettings().startMoney;
    // A missing key reads as startMoney, which UpdateMoneyHeld below then saves. Exactly
    // kMaxBalance is still accepted.
    int stored = Prefs::GetInt(PlayerPrefKeys::ArcadeMoney, start);
    // The game never stores a balance below 0; a damaged value reads as a fresh one.
    if (stored < 0 || stored > kMaxBalance) {
        engine::Log::Error(engine::Log::Str("Invalid stored ArcadeMoney read as ", start, ": ", stored));
        stored = start;
    }
    UpdateMoneyHeld(stored);
}

void ArcadeIdleCurrency::UpdateMoneyHeld(int amount) {
    currencyAmount = amount;
    // The balance is set first, so listeners read the new value. Storing currencyAmount rather
    // than amount keeps a change made by a listener during the event.
    OnMoneyHeldChanged.Raise(currencyAmount);
    Prefs::SetInt(PlayerPrefKeys::ArcadeMoney, currencyAmount);
}

} // namespace Game
