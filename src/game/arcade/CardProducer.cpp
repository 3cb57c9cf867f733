/*
 * Makes pooled cards at the machine's current level in two ways. CreateProducts puts a batch
 * straight on the output stack, while CreateProduceItem starts one visible production, announces
 * it and counts it for missions. A level change affects cards made afterwards, since the level is
 * written to a card when it is made.
 */
#include "game/arcade/CardProducer.h"

#include "game/arcade/CollectPoint.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/IdleCard.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/progression/MissionsController.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace Game {

using Collectables::CollectableManager;
using Collectables::CollectableType;

namespace {
// Returns null without a manager or when the pooled object is not an IdleCard. Pose, level and
// collider are set each time because a pooled card may still have those of its last use.
IdleCard* MakeCard(engine::Transform* at, int level) {
    if (!CollectableManager::Instance) return nullptr;
    auto* card = dynamic_cast<IdleCard*>(
        CollectableManager::Instance->Pool(CollectableType::Card).GetObjectFromPool(at));
    if (!card) return nullptr;
    card->transform()->SetLocalPositionAndRotation({}, engine::Quaternion::identity());
    card->SetLevel(level);
    card->DisableCollider();
    return card;
}
} // namespace

void CardProducer::UpdatCardProduceLevel(int newLevel) {
    // Negative levels are clamped to 0, and listeners receive the clamped value.
    level = newLevel < 0 ? 0 : newLevel;
    OnUpgrade.Raise(level);
    // Skipped during production so the upgrade clip doesn't cut into the running animation.
    if (!_isProducing && animator) animator->Play("Upgrade", 0, 0.0f);
}

void CardProducer::CreateProducts(int count) {
    for (int i = 0; i < count && productStackPoint; ++i)
        if (IdleCard* card = MakeCard(replacedItem ? replacedItem : transform(), level))
            productStackPoint->AddCollectable(card);
}

void CardProducer::CreateProduceItem() {
    IdleCard* card = MakeCard(replacedItem ? replacedItem : transform(), level);
    if (!card) return;
    card->transform()->SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    // The item and the producing flag are set before OnProduced, so listeners see the production
    // as already under way.
    _realItem = card;
    _isProducing = true;
    OnProduced.Raise(CollectableType::Card);
    if (GameManager* gm = GameManager::Instance;
        gm && gm->gameplayController && gm->gameplayController->missionsController)
        gm->gameplayController->missionsController->ProgressOnMission(
            Mission::MissionType::MakeCardsInFactory, 1);
}

} // namespace Game
