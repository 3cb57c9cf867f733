/*
 * Keeps a gold amount, mirrors it on a label and announces changes. sendStaticEvent picks the
 * role: when set, Init reloads the start amount at Awake and after each level load, and updates go
 * out on OnMoneyHeldChanged; otherwise Init does nothing and updates use OnMoneyChanged. Delayed
 * changes are tied to this object so that OnDestroy can cancel them.
 */
#include "game/progression/CurrencyController.h"

#include <algorithm>
#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace Game {

namespace {
CurrencyController* GameplayGold() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->currencyController : nullptr;
}
} // namespace

void CurrencyController::Awake() {
    Init();
}

void CurrencyController::Start() {
    LevelController* levels = levelController;
    if (!levels) {
        GameManager* gm = GameManager::Instance;
        if (gm && gm->gameplayController)
            levels = dynamic_cast<LevelController*>(gm->gameplayController->levelController);
    }
    if (levels) {
        // Remembered so that OnDestroy unsubscribes from this same controller even if
        // levelController has changed.
        _subscribed = levels;
        _levelToken = levels->OnLevelLoaded.Subscribe([this](int) { Init(); });
    }
}

void CurrencyController::OnDestroy() {
    if (_subscribed) _subscribed->OnLevelLoaded.Unsubscribe(_levelToken);
    _subscribed = nullptr;
    engine::Tweens::Kill(this);
}

void CurrencyController::Init() {
    if (!sendStaticEvent) return;
    CurrencyController* gold = GameplayGold();
    _currencyAmount = gold ? gold->startAmount : startAmount;
    SetLabel();
}

void CurrencyController::SetLabel() {
    // Only the label stops at zero: an amount of -3 shows as 0, while the events carry -3.
    if (currencyText) currencyText->SetText(std::to_string(std::max(_currencyAmount, 0)));
}

void CurrencyController::UpdateMoneyHeld(int amount) {
    _currencyAmount = amount;
    SetLabel();
    if (sendStaticEvent)
        OnMoneyHeldChanged.Raise(amount);
    else
        OnMoneyChanged.Raise(amount);
}

void CurrencyController::AddMoneyNoAnim(int amount) {
    if (moneyFinishedParticle) moneyFinishedParticle->Play();
    UpdateMoneyHeld(_currencyAmount + amount);
}

void CurrencyController::RemoveMoney(int amount) {
    for (int i = 0; i < amount; ++i) {
        // Single units leave at even steps: an amount of 4 fires at 0, 1/4, 2/4 and 3/4 of
        // kRemoveDuration. Each call subtracts from the amount current at that moment, so gold
        // added meanwhile is kept. Zero or less schedules nothing.
        const float delay = kRemoveDuration / static_cast<float>(amount) * static_cast<float>(i);
        engine::Tweens::DelayedCall(delay, [this] { UpdateMoneyHeld(_currencyAmount - 1); }).SetTarget(this);
    }
}

void CurrencyController::AddMoney3D(engine::Vector3, int moneyAmount, int) {
    // Listeners first get the unchanged amount; the new total follows after kAddDelay.
    if (!sendStaticEvent) OnMoneyChanged.Raise(_currencyAmount);
    engine::Tweens::DelayedCall(kAddDelay, [this, moneyAmount] {
        if (moneyFinishedParticle) moneyFinishedParticle->Play();
        UpdateMoneyHeld(_currencyAmount + moneyAmount);
    }).SetTarget(this);
}

} // namespace Game
