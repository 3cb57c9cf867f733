/*
 * Runs the crate through a loop: drop, locked, prompt, video, open, emptied. The start of a visit
 * schedules Drop, which fills the stack and locks it; standing on the pad then raises the prompt
 * request, and the panel's click comes back to ShowReward. The video ends in GetReward, which
 * opens the crate, or in Fail, which leaves it locked for another try. The lock is the stack's own
 * isActive flag, while _prompted and _videoShowing keep a click from counting out of turn.
 */
#include "game/arcade/rewards/RewardedPack.h"

#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadeIdlePanelEvents.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/rewards/TriggerEventSender.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"

namespace Game {

namespace {
ZeltoSDKManager* Ads() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}
} // namespace

void RewardedPack::Awake() {
    if (stackCollector) stackCollector->gameObject()->SetActive(false);
    if (parent) parent->SetActive(false);
    if (collider) collider->SetEnabled(false);
    _state = ArcadeIdleController::OnStateChanged.Subscribe([this](bool on) { CheckState(on); });
    if (triggerEventSender) {
        _enter = triggerEventSender->OnEnter.Subscribe([this](engine::Collider* c) { TriggerEnter(c); });
        _exit = triggerEventSender->OnExit.Subscribe([this](engine::Collider* c) { TriggerExit(c); });
    }
    _clicked = ArcadeIdlePanelEvents::OnRewardedClicked.Subscribe([this] { ShowReward(); });
    if (stackCollector) _taken = stackCollector->OnRemoved.Subscribe([this] { OnSampleTaken(); });
}

void RewardedPack::OnSampleTaken() {
    // The last sample gone, the empty crate goes too.
    if (isLocked() || stackCollector->CollectableCount() > 0 || !parent) return;
    engine::Ref<RewardedPack> self(this);
    _shrink = engine::Tweens::ScaleTo(parent->transform(), 0.0f, 0.3f)
                  .SetEase(engine::Ease::InBack)
                  .SetTarget(this)
                  .OnComplete([self] {
                      RewardedPack* p = self.Get();
                      // Samples may have been added during the 0.3 s shrink, so the stack is
                      // counted again before the crate is hidden.
                      if (!p || p->stackCollector->CollectableCount() > 0) return;
                      p->parent->SetActive(false);
                      p->parent->transform()->SetLocalScale(engine::Vector3::one());
                  });
}

void RewardedPack::OnDestroy() {
    _tween.Kill();
    _shrink.Kill();
    // The fall move is held in no member, so it is stopped through its target.
    engine::Tweens::Kill(this);
    ArcadeIdleController::OnStateChanged.Unsubscribe(_state);
    ArcadeIdlePanelEvents::OnRewardedClicked.Unsubscribe(_clicked);
    if (stackCollector) stackCollector->OnRemoved.Unsubscribe(_taken);
    if (triggerEventSender) {
        triggerEventSender->OnEnter.Unsubscribe(_enter);
        triggerEventSender->OnExit.Unsubscribe(_exit);
    }
}

bool RewardedPack::isLocked() const {
    return stackCollector && !stackCollector->isActive;
}

void RewardedPack::CheckState(bool isActive) {
    _isChecking = isActive;
    // Any earlier wait is dropped first: a visit left after 5 s and begun again waits the full 8
    // s.
    _tween.Kill();
    if (isActive && stackCollector && stackCollector->CollectableCount() == 0) {
        if (parent) parent->SetActive(false);
        if (collider) collider->SetEnabled(false);
        engine::Ref<RewardedPack> self(this);
        _tween = engine::Tweens::DelayedCall(
                     kDropDelay,
                     [self] {
                         if (RewardedPack* p = self.Get()) p->Drop();
                     },
                     true)
                     .SetTarget(this);
    }
    // The visit can end with the player still on the pad, so the prompt is withdrawn here as well
    // as in TriggerExit.
    if (!isActive && _prompted) {
        _prompted = false;
        OnRewardRequested.Raise(false);
    }
    _isActive = false;
}

void RewardedPack::Drop() {
    ZeltoSDKManager* ads = Ads();
    // Checked when the delay ends, since the visit or the video may be gone by then. With no ads
    // manager the crate still drops, and ShowReward then opens it without a video.
    if (!_isChecking || !stackCollector || (ads && !ads->HasRewarded())) return;
    if (parent) {
        _shrink.Kill();
        parent->transform()->SetLocalScale(engine::Vector3::one());
        parent->SetActive(true);
    }
    FallAnim();
    stackCollector->gameObject()->SetActive(true);
    // A null from the pool skips that sample, so the crate may hold fewer than 20.
    if (auto* manager = Collectables::CollectableManager::Instance)
        for (int i = 0; i < kSampleCount; ++i)
            if (Collectables::Collectable* sample =
                    manager->GetFromPool(Collectables::CollectableType::Sample))
                stackCollector->AddCollectableNoTween(sample);
    if (collider) collider->SetEnabled(true);
    stackCollector->isActive = false;
    if (rewardMesh) rewardMesh->SetActive(true);
}

void RewardedPack::FallAnim() {
    if (!parent) return;
    engine::Transform* t = parent->transform();
    const engine::Vector3 at = t->position();
    // The crate's present place is its landing point, so no earlier fall may still be running.
    // Resting at height 0, it starts at 10 and by half time has come down just 0.625, as InQuart
    // covers 0.5^4 of the way.
    t->SetPosition(at + engine::Vector3(0.0f, kFallHeight, 0.0f));
    if (animator) animator->Play("Open", -1, 0.0f);
    engine::Tweens::MoveTo(t, at, kFallSeconds).SetEase(engine::Ease::InQuart).SetTarget(this);
}

void RewardedPack::TriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = true;
    // Each entry restarts the count in full. The duration must be above 0, because Update ignores
    // a count already at 0.
    _time = activationDuration;
}

void RewardedPack::TriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = false;
    _prompted = false;
    OnRewardRequested.Raise(false);
}

void RewardedPack::Update() {
    if (!_isChecking || !_isActive || _time <= 0.0f) return;
    _time -= engine::Time::deltaTime();
    if (_time <= 0.0f) GetRewarded();
}

void RewardedPack::GetRewarded() {
    // One prompt for each entry: the player must step off and on again for another.
    _isActive = false;
    _prompted = true;
    OnRewardRequested.Raise(true);
}

void RewardedPack::ShowReward() {
    // Only a locked crate that asked for the prompt answers the panel's button.
    if (!_prompted || !isLocked() || _videoShowing) return;
    _prompted = false;
    engine::Ref<RewardedPack> self(this);
    // The video can outlast this crate, so the callbacks hold a ref and not a raw pointer.
    auto fail = [self] {
        if (RewardedPack* p = self.Get()) p->Fail();
    };
    auto reward = [self] {
        if (RewardedPack* p = self.Get()) p->GetReward();
    };
    ZeltoSDKManager* ads = Ads();
    if (!ads) {
        GetReward();
        return;
    }
    // Set before the call: if a callback ran at once, setting the flag afterwards would leave it
    // on and block later clicks.
    _videoShowing = true;
    ads->ShowRewarded(fail, reward, fail);
}

void RewardedPack::GetReward() {
    _videoShowing = false;
    if (collider) collider->SetEnabled(false);
    if (stackCollector) stackCollector->isActive = true;
    if (rewardMesh) rewardMesh->SetActive(false);
    if (animator) animator->Play("Unlock", -1, 0.0f);
    Analytics::DesignEvent("ArcadeIdleProductionReward");
}

void RewardedPack::Fail() {
    _videoShowing = false;
    if (collider) collider->SetEnabled(true);
    if (stackCollector) stackCollector->isActive = false;
    if (rewardMesh) rewardMesh->SetActive(true);
}

} // namespace Game
