/*
 * Turns the walking speed, the carried count and the scooter unlock into animator parameters.
 * Awake reads the stored unlock first, so the scooter's visibility and the controller's riding
 * flag are set before the first speed event, then it subscribes. The three tokens it keeps are
 * handed back in OnDestroy, because the callbacks capture this object.
 */
#include "game/arcade/ArcadePlayerAnimationController.h"

#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/ArcadePlayerController.h"
#include "game/arcade/upgrades/ScooterUnlocker.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace Game {

void ArcadePlayerAnimationController::Awake() {
    ReadRiding();
    _scooterToken = ScooterUnlocker::OnUnlockedScooter.Subscribe([this] { ReadRiding(); });
    if (playerController)
        _speedToken = playerController->OnMoveSpeedChanged.Subscribe([this](float s) { OnSpeed(s); });
    if (arcadePlayerCarrier)
        _countToken = arcadePlayerCarrier->OnCarryCountChanged.Subscribe([this](int c) { OnCount(c); });
}

void ArcadePlayerAnimationController::ReadRiding() {
    // The stored pref is the source of truth, so the unlock event carries no value and simply runs
    // this read again.
    _isRiding = Prefs::GetInt(PlayerPrefKeys::ScooterUnlocked, 0) == 1;
    if (scooter) scooter->SetActive(_isRiding);
    if (playerController) playerController->SetRiding(_isRiding);
}

void ArcadePlayerAnimationController::OnDestroy() {
    ScooterUnlocker::OnUnlockedScooter.Unsubscribe(_scooterToken);
    if (playerController) playerController->OnMoveSpeedChanged.Unsubscribe(_speedToken);
    if (arcadePlayerCarrier) arcadePlayerCarrier->OnCarryCountChanged.Unsubscribe(_countToken);
}

void ArcadePlayerAnimationController::OnSpeed(float speed) {
    // Walking uses the lower half of the range: a full stick of 1.0 gives 0.5. Riding pins the
    // value at 1.0 whatever the speed.
    if (animator) animator->SetFloat(kParameterNames[MoveSpeed], _isRiding ? 1.0f : speed * 0.5f);
}

void ArcadePlayerAnimationController::OnCount(int count) {
    if (animator) animator->SetBool(kParameterNames[Carry], count > 0);
}

void ArcadePlayerAnimationController::UpgradeAnim() {
    if (!animator) return;
    animator->SetBool(kParameterNames[Upgrade], true);
    // The animator may be destroyed within the 0.75 s, so the delayed call holds a Ref and checks
    // it, not a raw pointer.
    engine::Ref<engine::Animator> a(animator);
    engine::Tweens::DelayedCall(
        0.75f,
        [a] {
            if (engine::Animator* an = a.Get()) an->SetBool(kParameterNames[Upgrade], false);
        },
        true);
}

} // namespace Game
