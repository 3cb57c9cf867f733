/*
 * Makes figures at the machine's current level. In a normal cycle CreateProduceItem puts a raw
 * figure in _realItem, and ChangeMonsterMat later gives that same figure its finished material.
 * CreateProducts skips the cycle and puts finished figures straight on the product stack, without
 * raising OnProduced or advancing the mission.
 */
#include "game/arcade/ModelProducer.h"

#include "game/arcade/CollectPoint.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/IdleMonster.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/progression/MissionsController.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace Game {

using Collectables::CollectableManager;
using Collectables::CollectableType;

namespace {
// Leaves the material as the pool returned it, so each caller has to choose raw or finished. Null
// means there was no manager or no usable figure.
IdleMonster* MakeFigure(engine::Transform* at, int level) {
    if (!CollectableManager::Instance) return nullptr;
    auto* figure = dynamic_cast<IdleMonster*>(
        CollectableManager::Instance->Pool(CollectableType::Monster).GetObjectFromPool(at));
    if (!figure) return nullptr;
    figure->transform()->SetLocalPositionAndRotation({}, engine::Quaternion::identity());
    figure->SetLevel(level);
    figure->DisableCollider();
    return figure;
}
} // namespace

void ModelProducer::UpdatModelProduceLevel(int newLevel) {
    level = newLevel < 0 ? 0 : newLevel;
    OnUpgrade.Raise(level);
    // The upgrade animation is skipped during production so that it does not cut into the one
    // running; the new level still applies to the next figure.
    if (!_isProducing && animator) animator->Play("Upgrade", 0, 0.0f);
}

void ModelProducer::CreateProducts(int count) {
    // A figure that could not be made is skipped, so fewer than count may arrive.
    for (int i = 0; i < count && productStackPoint; ++i)
        if (IdleMonster* figure = MakeFigure(replacedItem ? replacedItem : transform(), level)) {
            figure->ChangeMat();
            productStackPoint->AddCollectable(figure);
        }
}

void ModelProducer::CreateProduceItem() {
    IdleMonster* figure = MakeFigure(replacedItem ? replacedItem : transform(), level);
    if (!figure) return;
    figure->MakeRaw();
    _realItem = figure;
    _isProducing = true;
    OnProduced.Raise(CollectableType::Monster);
    if (GameManager* gm = GameManager::Instance;
        gm && gm->gameplayController && gm->gameplayController->missionsController)
        gm->gameplayController->missionsController->ProgressOnMission(
            Mission::MissionType::MakeFiguresInFactory, 1);
}

void ModelProducer::ChangeMonsterMat() {
    // The cast gives null when there is no current item or it is no figure, and then nothing
    // happens.
    if (auto* figure = dynamic_cast<IdleMonster*>(_realItem)) figure->ChangeMat();
}

} // namespace Game
