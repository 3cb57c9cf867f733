/*
 * Keeps the gem balance in memory and in the store, and moves the label separately. All changes
 * meet in UpdateGemHeld; AddGem and RemoveGem leave the label to the count, the others set it at
 * once.
 */
#include "game/progression/GemCurrencyController.h"

#include <algorithm>
#include <string>

#include "persistence/PlayerPrefKeys.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace Game {

void GemCurrencyController::Start() {
    UpdateGemHeld(PlayerPrefKeys::GetGemHeld(), true);
}

void GemCurrencyController::OnDestroy() {
    // The count calls back into this object, so it must stop before the object goes.
    _countTween.Kill();
    PlayerPrefKeys::SetGemHeld(_currencyAmount);
}

void GemCurrencyController::SetLabel(int value) {
    if (currencyText) currencyText->SetText(std::to_string(std::max(value, 0)));
}

void GemCurrencyController::UpdateGemHeld(int amount, bool setText) {
    _currencyAmount = std::max(amount, 0);
    if (setText) SetLabel(_currencyAmount);
    PlayerPrefKeys::SetGemHeld(_currencyAmount);
    OnGemHeldChanged.Raise(_currencyAmount);
}

void GemCurrencyController::CountLabel(int from, int delta) {
    _countTween.Kill();
    _countTween = engine::Tweens::Value(0, delta, kCountDuration, [this, from](int v) {
                      // Removing 8 from 5 counts down to -3, but SetLabel shows 0, matching the
                      // clamped balance.
                      SetLabel(from + v);
                  }).SetTarget(this);
}

void GemCurrencyController::AddGem(int amount) {
    const int old = _currencyAmount;
    CountLabel(old, amount);
    UpdateGemHeld(old + amount, false);
}

void GemCurrencyController::RemoveGem(int amount) {
    const int old = _currencyAmount;
    CountLabel(old, -amount);
    UpdateGemHeld(old - amount, false);
}

void GemCurrencyController::RemoveGemNoAnim(int amount) {
    // A count still running would overwrite the label set next.
    _countTween.Kill();
    UpdateGemHeld(_currencyAmount - amount, true);
}

} // namespace Game
