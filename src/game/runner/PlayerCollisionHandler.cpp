/*
 * Turns each trigger contact into its effect on the run: OnTriggerEnter picks one handler from the
 * collider's layer, and that handler changes gold, speed, animation or the level's outcome. Two
 * flags keep contacts from being handled twice, one for cards and one for obstacles. Cards,
 * obstacles and speed areas all write the runner's speedMultiplier, and temporary knock-backs save
 * the old value and restore it later. Delayed steps are tagged with this component so that
 * OnDestroy can cancel them.
 */
#include "game/runner/PlayerCollisionHandler.h"

#include <memory>

#include "common/CollectableController.h"
#include "game/battle/CardController.h"
#include "game/battle/FollowersController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/HapticManager.h"
#include "game/progression/CurrencyController.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionsController.h"
#include "game/runner/CameraController.h"
#include "game/runner/InGameTutorialController.h"
#include "game/runner/MysteryGateController.h"
#include "game/runner/PlayerAnimationController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/SpeedArea.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"
#include "services/audio/AudioController.h"

namespace Game {

using engine::HapticType;

namespace {
// Looked up on every use and null when there is no manager or hub, so callers test the result
// before using it.
GameplayController* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController : nullptr;
}
CurrencyController* Gold() {
    GameplayController* gc = Hub();
    return gc ? gc->currencyController : nullptr;
}
void Sound(AudioType type) {
    if (GameplayController* gc = Hub(); gc && gc->audioController) gc->audioController->RequestAudio(type);
}
void DisableCollider(engine::Component* c) {
    if (auto* col = c ? c->GetComponent<engine::Collider>() : nullptr) col->SetEnabled(false);
}
// The time scale of the road while a rewarded card's video is up.
constexpr float kRewardedTimeScale = 0.0001f;
// A rewarded request the advertising bridge never answers gives the road back after this
// many seconds of real time (longer than any video).
constexpr float kRewardedWatchdog = 40.0f;
} // namespace

void PlayerCollisionHandler::Start() {
    using engine::PhysicsLayers;
    // The layer fields hold -1 until these lookups run; OnTriggerEnter compares against them, so
    // they must be filled before contacts can be sorted.
    _cardLayer = PhysicsLayers::NameToLayer("Card");
    _collectableLayer = PhysicsLayers::NameToLayer("Collectable");
    _mysteryGateLayer = PhysicsLayers::NameToLayer("MysteryGate");
    _tutorialLayer = PhysicsLayers::NameToLayer("Tutorial");
    _platformLayer = PhysicsLayers::NameToLayer("Platform");
    _upgradableLayer = PhysicsLayers::NameToLayer("Upgradable");
    _obstacleLayer = PhysicsLayers::NameToLayer("Obstacle");
    if (!followersController && playerController)
        followersController = playerController->GetComponent<FollowersController>();
    GameManager* gm = GameManager::Instance;
    auto* levels = gm && gm->gameplayController
                       ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
                       : nullptr;
    // Read once here. Without a hub, a LevelController or active level data, the multiplier keeps
    // the value it already had.
    if (levels && levels->activeLevelData) moneyMultiplier = levels->activeLevelData->moneyMultiplier;
}

void PlayerCollisionHandler::OnDestroy() {
    // Cancels the card window, bounce, watchdog and obstacle recovery calls, whose lambdas use
    // this object or the runner.
    engine::Tweens::Kill(this);
}

void PlayerCollisionHandler::OnTriggerEnter(engine::Collider* other) {
    if (!other || !playerController) return;
    const int layer = other->gameObject()->layer();
    if (layer == 0) {
        HandleSpeedArea(other);
    } else if (layer == _cardLayer) {
        auto* card = other->GetComponent<CardController>();
        // The collider may sit on a child of the card, so the parents are searched when its own
        // object has no CardController.
        if (!card) card = other->GetComponentInParent<CardController>();
        if (card) HandleCard(card);
    } else if (layer == _collectableLayer) {
        if (auto* c = other->GetComponentInParent<CollectableController>()) HandleCollectable(c);
    } else if (layer == _mysteryGateLayer) {
        HandleMysteryGate(other);
    } else if (layer == _tutorialLayer) {
        HandleTutorial(other);
    } else if (layer == _platformLayer) {
        HandlePlatform(other);
    } else if (layer == _upgradableLayer) {
        HandleUpgradable(other);
    } else if (layer == _obstacleLayer) {
        HandleObstacle();
    }
}

void PlayerCollisionHandler::HandleSpeedArea(engine::Collider* other) {
    if (!other->CompareTag("SpeedArea")) return;
    auto* area = other->GetComponent<SpeedArea>();
    // Replaces the factor instead of multiplying it, so consecutive areas do not add up. A tagged
    // area without a SpeedArea component resets it to 1.
    playerController->speedMultiplier = area ? area->speedMultiplier : 1.0f;
    OnEnteredCurvyRoad.Raise();
}

void PlayerCollisionHandler::HandleCard(CardController* card) {
    // One card at a time: touching two neighbouring cards together handles the first and ignores
    // the second until the window closes.
    if (_didInteractCardRecently) return;
    _didInteractCardRecently = true;
    engine::Tweens::DelayedCall(kCardContactWindow, [this] {
        _didInteractCardRecently = false;
    }).SetTarget(this);

    // Evaluated only when a card is really activated, so a rewarded card gets the slot that is
    // next after the video, not the one at contact.
    auto nextSlot = [this] {
        return followersController ? followersController->GetNextFollowerPosition() : engine::Vector3{};
    };
    GameplayController* gc = Hub();
    if (card->isRewarded) {
        engine::Time::SetTimeScale(kRewardedTimeScale);
        // The reward may arrive long after the contact, so the card is held by a reference that is
        // checked again before use.
        engine::Ref<CardController> cardRef(card);
        // Exactly one outcome gives the road back (the watchdog covers a request never answered).
        auto pending = std::make_shared<bool>(true);
        // Every copy of this lambda shares the same flag, so whichever outcome comes first
        // restores the time scale and later ones do nothing.
        auto resume = [pending] {
            if (!*pending) return;
            *pending = false;
            engine::Time::SetTimeScale(1.0f);
        };
        // Tests the flag before granting anything: a reward that arrives after the watchdog or
        // another outcome has resumed the road gives no card.
        auto reward = [this, cardRef, pending, resume, nextSlot] {
            if (!*pending) return;
            Analytics::DesignEvent("GoldenCardRunner");
            if (CardController* c = cardRef.Get()) c->ActivateCard(nextSlot());
            resume();
        };
        DisableCollider(card);
        OnCollectedCard.Raise();
        // The last argument makes the delay count real time. On game time at scale 0.0001, 40
        // seconds would take 400000 real ones.
        engine::Tweens::DelayedCall(kRewardedWatchdog, resume, true).SetTarget(this);
        if (gc && gc->zeltoSDKManager)
            gc->zeltoSDKManager->ShowRewarded(resume, reward, resume);
        else
            reward();
        return;
    }

    CurrencyController* gold = Gold();
    // A shooting runner can never pay, whatever gold it holds, and a missing currency controller
    // also counts as unaffordable.
    const bool affordable = !playerController->isShooting && gold && gold->currencyAmount() >= card->cost;
    if (!affordable) {
        ++card->failCount;
        const int hitsBeforeFail = GameManager::Instance ? GameManager::Instance->cardHitsBeforeFail : 1;
        // With cardHitsBeforeFail at 3, the first and second hits on the same card bounce the
        // runner and the third ends the level. The count lives on the card, so other cards start
        // afresh.
        if (card->failCount < hitsBeforeFail) {
            HapticManager::Haptic(HapticType::Warning);
            // The negative factor drives the runner backwards: at speed 5 and multiplier 1 it
            // moves at -7.5 for 0.4 seconds, about 3 units back, then the saved multiplier
            // returns.
            const float remembered = playerController->speedMultiplier;
            playerController->speedMultiplier *= kCardBounceFactor;
            PlayerController* runner = playerController;
            engine::Tweens::DelayedCall(kCardBounceTime, [runner, remembered] {
                runner->speedMultiplier = remembered;
            }).SetTarget(this);
            return;
        }
        DisableCollider(card);
        // Time 0 stops the runner in this frame; the second argument raises OnPlayerStopped.
        playerController->StopPlayer(0.0f, true);
        if (playerController->animationController) playerController->animationController->AnimateHit();
        if (gc)
            gc->FinishGameplay(false, playerController->isShooting ? kShootingCardFailDelay : kCardFailDelay);
        HapticManager::Haptic(HapticType::Failure);
        return;
    }

    HapticManager::Haptic(HapticType::MediumImpact);
    Sound(AudioType::CollectCard);
    DisableCollider(card);
    card->ActivateCard(nextSlot());
    // gold needs no null check here, because affordable is true only when it exists.
    gold->RemoveMoney(card->cost);
    OnCollectedCard.Raise();
    if (gc && gc->missionsController)
        gc->missionsController->ProgressOnMission(Mission::MissionType::CollectCards, 1);
}

void PlayerCollisionHandler::HandleCollectable(CollectableController* collectable) {
    CurrencyController* gold = Gold();
    // Keys are tested first, so a key's amount is never looked at and it changes no gold.
    if (collectable->isKey) {
        HapticManager::Haptic(HapticType::LightImpact);
        collectable->CollectKey();
        Sound(AudioType::KeyCollect);
        OnKeyCollected.Raise();
        return;
    }
    // Zero counts as bad: it plays the warning and the bad effect but removes nothing. An amount
    // of -20 with multiplier 1.5 becomes a removal of 30, as RemoveMoney is given a positive
    // number.
    if (collectable->amount <= 0) {
        HapticManager::Haptic(HapticType::Warning);
        if (playerController->animationController)
            playerController->animationController->PlayBadCollectParticle();
        collectable->CollectNoAnim();
        if (gold)
            gold->RemoveMoney(static_cast<int>(-(moneyMultiplier * static_cast<float>(collectable->amount))));
        return;
    }
    Sound(AudioType::CollectGood);
    HapticManager::Haptic(HapticType::LightImpact);
    collectable->AnimateCollectNewVersion();
    // The cast drops the fraction: 5 with multiplier 1.5 adds 7.
    if (gold)
        gold->AddMoneyNoAnim(static_cast<int>(moneyMultiplier * static_cast<float>(collectable->amount)));
}

void PlayerCollisionHandler::HandleMysteryGate(engine::Collider* other) {
    auto* gate = other->GetComponentInParent<MysteryGateController>();
    // A gate that is already open is ignored, so touching it again does not stop the runner a
    // second time.
    if (!gate || gate->isBoxOpen()) return;
    playerController->StopPlayerWithIdleAnim();
    // Handed over before the box animation starts, so the gate already knows its runner when
    // AnimateBoxOpen runs.
    gate->playerController = playerController;
    gate->AnimateBoxOpen();
}

void PlayerCollisionHandler::HandleTutorial(engine::Collider* other) {
    auto* zone = other->GetComponentInParent<InGameTutorialController>();
    if (!zone) return;
    // Switched off so that the hint is shown once per zone collider.
    other->SetEnabled(false);
    zone->ShowTutorial();
}

void PlayerCollisionHandler::HandlePlatform(engine::Collider* other) {
    // Switched off first so that this collider cannot end the level again.
    other->SetEnabled(false);
    if (playerController->moneyGun) playerController->moneyGun->SetEnabled(false);
    playerController->StopPlayer(0.0f, true);
    if (playerController->animationController) playerController->animationController->AnimateHit();
    if (GameplayController* gc = Hub()) gc->FinishGameplay(false, kPlatformFailDelay);
    HapticManager::Haptic(HapticType::Failure);
}

void PlayerCollisionHandler::HandleUpgradable(engine::Collider* other) {
    // Climbs from the collider towards the root and collects only the nearest stand; without one,
    // the contact has no effect.
    for (engine::Transform* t = other->transform(); t; t = t->parent())
        if (auto* stand = t->gameObject()->GetComponent<Upgradable>()) {
            stand->OnCollect();
            return;
        }
}

void PlayerCollisionHandler::HandleObstacle() {
    GameplayController* gc = Hub();
    // Contacts during a knock-back are ignored, as they would charge again and save the knock-back
    // speed as the one to restore.
    if (_isInObstacle || !gc || !gc->IsActive()) return;
    PlayerController* runner = playerController;
    runner->SetInputDirect(false);
    _isInObstacle = true;
    HapticManager::Haptic(HapticType::Warning);
    const float remembered = runner->speedMultiplier;
    if (moneyLose) moneyLose->Play();
    HapticManager::Haptic(HapticType::Warning);
    Sound(AudioType::HitObstacle);
    CurrencyController* gold = Gold();
    // The money at the moment of the hit: the 80 leave one unit at a time afterwards.
    const int held = gold ? gold->currencyAmount() : 0;
    // held was read before this call because it decides the outcome: a runner with 50 gold
    // survives a hit costing 80, while one with 0, or with no currency controller, fails.
    if (gold) gold->RemoveMoney(kObstacleCost);
    if (gc->cameraController) gc->cameraController->ShakeGameCamera(0.75f, 0.2f, 5.0f);

    if (held <= 0) {
        // The runner slides back while its speed fades to 0 over 0.25 seconds. _isInObstacle stays
        // set and input stays off on this path, so no further obstacle is handled.
        runner->speedMultiplier = kObstacleFatalKnockBack;
        runner->StopPlayer(0.25f, false);
        gc->FinishGameplay(false, kObstacleFailDelay);
        if (runner->animationController) runner->animationController->AnimateObstacleHitDie();
        HapticManager::Haptic(HapticType::Failure);
        return;
    }
    runner->speedMultiplier = kObstacleKnockBack;
    if (runner->animationController) runner->animationController->AnimateObstacleHit();
    // At speed 5 the factor -1.6 gives -8, about 6 units back in 0.75 seconds. Then the multiplier
    // restarts from 0 and climbs to the saved value, so the run resumes without a jerk.
    engine::Tweens::DelayedCall(kObstacleRecoverDelay, [this, runner, remembered] {
        _isInObstacle = false;
        runner->speedMultiplier = 0.0f;
        // Targets the runner, not this component, because it writes into the runner's field; the
        // runner's own OnDestroy cancels it.
        engine::Tweens::To(&runner->speedMultiplier, remembered, kObstacleRecoverTime).SetTarget(runner);
        runner->SetInputDirect(true);
    }).SetTarget(this);
}

} // namespace Game
