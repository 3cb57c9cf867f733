/*
 * Lets the player pay off a list of prices by standing on a pad. Start skips the paid entries and
 * reports the level reached; entering arms a timer, and a Tick takes money, lowers the debt in the
 * record and sets the timer for the next one. A paid entry moves _index on, and the last one ends
 * in Finish, which switches the pad off. Single payments change the record in memory; it is saved
 * when the player leaves, runs out of money or finishes.
 */
#include "game/arcade/upgrades/UpgradeArea.h"

#include <algorithm>
#include <string>

#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/PlayerReferenceHandler.h"
#include "persistence/records/UpgradeSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::Collectable;
using Collectables::CollectableType;

// Each amount is well below the smallest debt of its band, so the bulk plus one coin can't
// overshoot: 11 owed leaves 11 - 3 - 1 = 7. A debt of 250 can fall by 51 in one tick.
int UpgradeArea::ExtraMoneyFor(int owed) {
    if (owed >= 201) return 50;
    if (owed >= 101) return 10;
    if (owed >= 51) return 5;
    if (owed >= 11) return 3;
    return 0;
}

int UpgradeArea::LastLevel() const {
    // Without icons (the scooter, decor) the last level is the last entry.
    if (!icons.empty()) return static_cast<int>(icons.size()) - 1;
    return upgradeSave ? static_cast<int>(upgradeSave->money.size()) - 1 : -1;
}

void UpgradeArea::Start() {
    _index = 0;
    needed = 0;
    const size_t count = upgradeSave ? upgradeSave->money.size() : 0;
    // With {0, 0, 30} this stops at index 2, so 30 is needed and level 1 is reported.
    while (_index < static_cast<int>(count) && upgradeSave->money[static_cast<size_t>(_index)] <= 0)
        ++_index;
    if (_index < static_cast<int>(count)) {
        UpdateUpgrade();
    } else {
        // With nothing left to pay, listeners still get the last level after a restart before the
        // pad goes away.
        OnUpgrade.Raise(LastLevel());
        gameObject()->SetActive(false);
    }
    ShowNeeded();
}

void UpgradeArea::OnDestroy() {
    engine::Tweens::Kill(this);
}

// Needs a record and an _index inside its list, which the callers check. It reports _index - 1,
// the last level paid for, so -1 means none yet.
void UpgradeArea::UpdateUpgrade() {
    needed = upgradeSave->money[static_cast<size_t>(_index)];
    if (useIcons && icon && !icons.empty())
        icon->mesh = icons[static_cast<size_t>(std::min<int>(_index, static_cast<int>(icons.size()) - 1))];
    ShowNeeded();
    OnUpgrade.Raise(_index - 1);
}

void UpgradeArea::ShowNeeded() {
    if (!moneyText || needed == _shownNeeded) return;
    _shownNeeded = needed;
    moneyText->SetText("$" + std::to_string(needed));
}

void UpgradeArea::SaveRecord() {
    if (upgradeSave) upgradeSave->Save();
}

void UpgradeArea::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = true;
    _time = kFirstSeconds;
    _playerCarrier = PlayerReferenceHandler::CarrierOf(other);
}

void UpgradeArea::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    if (_isActive) SaveRecord();
    _isActive = false;
}

void UpgradeArea::Update() {
    if (!_isActive || _time <= 0.0f) return;
    _time -= engine::Time::deltaTime();
    // Tick has to set _time again to be called once more; at zero or below the pad waits for the
    // next entry.
    if (_time <= 0.0f) Tick();
}

void UpgradeArea::GetExtraMoney() {
    int bulk = ExtraMoneyFor(needed);
    // The debt falls only when GetMoney reports success.
    if (bulk > 0 && _playerCarrier && _playerCarrier->GetMoney(bulk)) needed -= bulk;
}

void UpgradeArea::Tick() {
    if (!upgradeSave || _index >= static_cast<int>(upgradeSave->money.size())) {
        _isActive = false;
        return;
    }
    if (ArcadeIdleCurrency::currencyAmount <= 0 && needed > 0) {
        OnPlayerNeedMoney.Raise();
        SaveRecord();
        _isActive = false;
        return;
    }
    if (needed > 0) {
        GetExtraMoney();
        bool isNull = true;
        Collectable* coin =
            _playerCarrier ? _playerCarrier->RemoveCollectable(CollectableType::Money, isNull) : nullptr;
        // Only a coin actually paid lowers the debt (the bulk draw may have spent the last one).
        if (!isNull) {
            if (coin) GetItem(coin);
            needed -= 1;
        }
        upgradeSave->money[static_cast<size_t>(_index)] = needed;
        ShowNeeded();
        if (needed > 0) {
            _time = kCoinSeconds;
            // Partial payments are reported too, so listeners such as the decorations can follow
            // the paid share.
            OnUpgradeUpdate.Raise();
            return;
        }
        _time = kNextLevelSeconds;
        // The pad stays active here, so a player who keeps standing goes on to the next price
        // after kNextLevelSeconds.
        ++_index;
        if (_index >= static_cast<int>(upgradeSave->money.size())) {
            _isActive = false;
            Finish();
        } else {
            UpdateUpgrade();
        }
        return;
    }
    // Reached when the current entry owes nothing to begin with: it is passed without a coin, and
    // the player has to step on the pad again for the one after it.
    _isActive = false;
    ++_index;
    SaveRecord();
    if (_index < static_cast<int>(upgradeSave->money.size()))
        UpdateUpgrade();
    else
        Finish();
}

void UpgradeArea::Finish() {
    OnUpgrade.Raise(LastLevel());
    SaveRecord();
    gameObject()->SetActive(false);
}

void UpgradeArea::GetItem(Collectable* coin) {
    engine::Transform* t = coin->transform();
    t->SetParent(sellPoint ? sellPoint : transform(), true);
    coin->StopMoves();
    // Dropping the height below scatters the coins flat, at most 0.2 from the centre.
    engine::Vector3 spot = engine::Random::insideUnitSphere() * 0.2f;
    coin->ArcMoveTo({spot.x, 0.0f, spot.z}, &collectYCurve, kLandSeconds);
    auto shrink = engine::Tweens::ScaleTo(t, 0.0f, kLandSeconds);
    if (collectScaleCurve.length() > 0) shrink.SetEase(collectScaleCurve);
    // The coin goes back to the pool only after it has shrunk, so it isn't reused in mid-flight.
    shrink.OnComplete([coin] {
        if (Collectables::CollectableManager::Instance)
            Collectables::CollectableManager::Instance->SendToPool(coin, true);
    });
}

} // namespace Game
