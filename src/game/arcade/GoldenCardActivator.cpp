/*
 * Runs a one-second countdown while the player stands in the trigger, then raises
 * OnRewardRequested and waits for the panel's click event. The click goes through ShowReward to
 * Success, which starts the producer and hides the activator object. The producer's OnDeactivate
 * leads to RestartActivator, which can show that object again. _isActive ties the steps together:
 * entry sets it, and exit, failure or success clears it.
 */
#include "game/arcade/GoldenCardActivator.h"

#include "game/arcade/ArcadeIdlePanelEvents.h"
#include "game/arcade/GoldenCardProducer.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"

namespace Game {

namespace {
ZeltoSDKManager* Ads() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr;
}
} // namespace

void GoldenCardActivator::Awake() {
    _clicked = ArcadeIdlePanelEvents::OnRewardedGoldenCardClicked.Subscribe([this] { ShowReward(); });
    if (goldenCardProducer)
        _deactivated = goldenCardProducer->OnDeactivate.Subscribe([this] { RestartActivator(); });
}

void GoldenCardActivator::OnDestroy() {
    ArcadeIdlePanelEvents::OnRewardedGoldenCardClicked.Unsubscribe(_clicked);
    if (goldenCardProducer) goldenCardProducer->OnDeactivate.Unsubscribe(_deactivated);
}

void GoldenCardActivator::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    // A running machine must not start the countdown, because SetPercent would stop its animator.
    if (goldenCardProducer && goldenCardProducer->isActive) return;
    _isActive = true;
    _time = 1.0f;
}

void GoldenCardActivator::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    _isActive = false;
    OnRewardRequested.Raise(false);
}

void GoldenCardActivator::Update() {
    if (!_isActive || _time <= 0.0f) return;
    _time -= engine::Time::deltaTime();
    if (_time <= 0.0f) {
        ZeltoSDKManager* ads = Ads();
        // With no ads manager the request still goes out, as ShowReward then grants the reward
        // directly. Otherwise a video must be available at this moment, since the countdown starts
        // again only on a new entry.
        if (!ads || ads->HasRewarded()) ActivateGoldenCard();
    }
    // Time left becomes an opening fraction: 0.25 left gives 0.75, and an overshoot below zero
    // counts as 0, so the last value is exactly 1.
    if (goldenCardProducer) goldenCardProducer->SetPercent(1.0f - (_time > 0.0f ? _time : 0.0f));
}

void GoldenCardActivator::ShowReward() {
    if (!_isActive) return; // another pad's prompt
    engine::Ref<GoldenCardActivator> self(this);
    auto fail = [self] {
        if (GoldenCardActivator* a = self.Get()) a->Fail();
    };
    auto success = [self] {
        if (GoldenCardActivator* a = self.Get()) a->Success();
    };
    if (ZeltoSDKManager* ads = Ads())
        ads->ShowRewarded(fail, success, fail);
    else
        Success();
}

void GoldenCardActivator::Success() {
    Analytics::DesignEvent("GoldenCardReward");
    _isActive = false;
    if (goldenCardProducer) goldenCardProducer->ActivateProduction();
    if (activator) activator->SetActive(false);
}

void GoldenCardActivator::RestartActivator() {
    ZeltoSDKManager* ads = Ads();
    if ((!ads || ads->HasRewarded()) && activator) activator->SetActive(true);
}

} // namespace Game
