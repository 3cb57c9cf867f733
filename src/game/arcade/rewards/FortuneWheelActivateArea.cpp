#include "game/arcade/rewards/FortuneWheelActivateArea.h"

#include "game/arcade/CollectPoint.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/tween/Tweens.h"
#include "services/ads/ZeltoSDKManager.h"

namespace Game {

namespace {
ZeltoSDKManager* Ads() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}
void Show(engine::Component* c, bool on) {
    if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}
void Show(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
} // namespace

void FortuneWheelActivateArea::Awake() {
    // Any spin of the wheel (this pad's, or the wheel screen's own buttons) rests the pad.
    _spin = FortuneWheelController::OnFortuneWheelActivated.Subscribe([this] { SpinStarted(); });
    // The prize tray shows while prizes wait on it.
    if (collectPoint) {
        _prizeAdded = collectPoint->OnCollected.Subscribe([this] { ShowTray(); });
        _prizeTaken = collectPoint->OnRemoved.Subscribe([this] { ShowTray(); });
        ShowTray();
    }
}

void FortuneWheelActivateArea::ShowTray() {
    Show(collectPoint, collectPoint->CollectableCount() > 0);
}

void FortuneWheelActivateArea::OnDestroy() {
    FortuneWheelController::OnFortuneWheelActivated.Unsubscribe(_spin);
    if (collectPoint) {
        collectPoint->OnCollected.Unsubscribe(_prizeAdded);
        collectPoint->OnRemoved.Unsubscribe(_prizeTaken);
    }
    _resume.Kill();
}

void FortuneWheelActivateArea::OnEnable() {
    _storedRead = false;
    // The check runs at once and then every second while the pad is enabled.
    if (!_paused) CheckAvailability();
}

void FortuneWheelActivateArea::CheckAvailability() {
    _checkTimer = kCheckSeconds;
    UpdateArea();
}

void FortuneWheelActivateArea::Update() {
    if (!_paused) {
        _checkTimer -= engine::Time::unscaledDeltaTime();
        if (_checkTimer <= 0.0f) CheckAvailability();
    }
    if (!_isActive || _time <= 0.0f) return;
    _time -= engine::Time::deltaTime();
    if (_time <= 0.0f) Activate();
}

void FortuneWheelActivateArea::UpdateArea() {
    ZeltoSDKManager* ads = Ads();
    const FortuneWheelController::DateTime now = clock();
    // The stored spins change only when the wheel spins: read once, not every second.
    if (!_storedRead) {
        _stored = FortuneWheelController::ReadStoredSpins(now);
        _storedRead = true;
    }
    const FortuneWheelController::Availability a =
        FortuneWheelController::ScheduleFrom(_stored, now, ads && ads->HasRewarded());
    _isFreeSpinAvailable = a.freeSpin;
    _isRewardedSpinAvailable = !a.freeSpin && a.rewardedSpin;
    if (!a.freeSpin && timeLeftText && a.secondsLeft != _shownSeconds) {
        _shownSeconds = a.secondsLeft;
        timeLeftText->SetText(FortuneWheelController::TimeLeftText(a.secondsLeft));
    }
    SetObjectsActive();
}

void FortuneWheelActivateArea::SetObjectsActive() {
    const bool free = _isFreeSpinAvailable;
    Show(timeInfoText, !free);
    Show(timeLeftText, !free);
    Show(availableText, free);
    Show(rewardedIcon, !free && _isRewardedSpinAvailable);
    Show(mesh, free || _isRewardedSpinAvailable);
}

void FortuneWheelActivateArea::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = true;
    _time = kStandSeconds;
}

void FortuneWheelActivateArea::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = false;
}

void FortuneWheelActivateArea::Activate() {
    _isActive = false;
    if (_paused) return;
    // Read the schedule afresh: the period may have ended since the last check.
    _storedRead = false;
    CheckAvailability();
    if (!_isFreeSpinAvailable && !_isRewardedSpinAvailable) return;
    // The wheel screen spins what is due: a free spin stores its date and offers the
    // rewarded one; a rewarded spin turns only once its video has been watched.
    OnFortuneWheelActivated.Raise(this);
}

void FortuneWheelActivateArea::SpinStarted() {
    _storedRead = false;
    if (particleSystem) particleSystem->Play();
    DeactivateForSeconds(kHiddenSeconds);
}

void FortuneWheelActivateArea::DeactivateForSeconds(float delay) {
    _paused = true;
    _isActive = false;
    Show(mesh, false);
    _resume.Kill();
    engine::Ref<FortuneWheelActivateArea> self(this);
    _resume = engine::Tweens::DelayedCall(delay, [self] {
                  FortuneWheelActivateArea* pad = self.Get();
                  if (!pad) return;
                  pad->_paused = false;
                  pad->_storedRead = false;
                  pad->CheckAvailability();
              }).SetTarget(this);
}

} // namespace Game
