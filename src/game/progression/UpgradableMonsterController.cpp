/*
 * Adds up the money paid into a stand, swaps the monster on show as the total reaches the next
 * step's cost, and gives the crowd the kind of the current step when touched. Start shows step 0
 * without checking its cost; OnMoneyHit then moves on through ShowStep, and OnCollect ends it.
 * _followerIndex ties these together, as it picks both the model shown and the kind handed over.
 * Once _collected is set, further hits and touches are ignored.
 */
#include "game/progression/UpgradableMonsterController.h"

#include <string>

#include "game/battle/FollowersController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/tween/Tweens.h"

namespace Game {

using engine::Tweens;
using engine::Vector3;

FollowersController* UpgradableMonsterController::Crowd() const {
    if (followersController) return followersController;
    GameManager* gm = GameManager::Instance;
    auto* levels = gm && gm->gameplayController
                       ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
                       : nullptr;
    return levels && levels->playerController ? levels->playerController->GetComponent<FollowersController>()
                                              : nullptr;
}

void UpgradableMonsterController::Start() {
    _collider = GetComponent<engine::Collider>();
    if (!monstersManager && GameManager::Instance && GameManager::Instance->gameplayController)
        monstersManager =
            dynamic_cast<MonstersManager*>(GameManager::Instance->gameplayController->monstersManager);
    if (costText) costText->SetText(std::to_string(_moneySpent) + "$");
    ShowStep(0);
}

void UpgradableMonsterController::ShowStep(int index) {
    if (index < 0 || index >= static_cast<int>(followerUpgrades.size())) return;
    // The step is recorded before the prefab is looked up, so a missing prefab leaves the stand
    // empty but the step still counts as reached, and OnCollect still hands over that kind.
    _followerIndex = index;
    if (FollowerController* old = _follower.Get()) engine::Object::Destroy(old->gameObject());
    _follower = nullptr;
    const engine::Prefab* prefab =
        monstersManager
            ? monstersManager->GetFollowerPrefab(followerUpgrades[static_cast<size_t>(index)].type)
            : nullptr;
    engine::GameObject* go = prefab ? engine::Instantiate(*prefab, transform()) : nullptr;
    FollowerController* monster = go ? go->GetComponent<FollowerController>() : nullptr;
    if (!monster) {
        if (go) engine::Object::Destroy(go);
        return;
    }
    _follower = monster;
    monster->AnimateSpawnOnPlatform(0.25f);
    if (monsterSpawnPosition) {
        monster->transform()->SetLocalPosition(monsterSpawnPosition->localPosition());
        monster->transform()->SetLocalRotation(monsterSpawnPosition->localRotation());
    }
    monster->transform()->SetLocalScale(Vector3::one() * 0.5f);
    if (monster->rootCollider) monster->rootCollider->SetEnabled(false);
}

void UpgradableMonsterController::OnMoneyHit(int amount) {
    if (_collected) return;
    _moneySpent += amount;
    if (costText) costText->SetText(std::to_string(_moneySpent) + "$");
    if (meshTransform) {
        // A running squash is killed and the scale set outright, so quick hits do not build on
        // each other. The two yoyo loops go to {1.1, 0.33, 1.1} and back to {1, 0.3, 1}.
        Tweens::Kill(meshTransform);
        const Vector3 squashed{1.0f, 0.3f, 1.0f};
        meshTransform->SetLocalScale(squashed);
        Tweens::ScaleTo(meshTransform, squashed * 1.1f, 0.2f)
            .SetEase(engine::Ease::OutBounce)
            .SetLoops(2, engine::LoopType::Yoyo);
    }
    // At most one step per hit, however much the hit paid.
    const int next = _followerIndex + 1;
    // Costs are compared with the running total, which a step does not reduce. With costs 0, 10
    // and 30, a hit of 50 moves from step 0 to 1, and the next hit, even a small one, moves to 2.
    if (next < static_cast<int>(followerUpgrades.size()) &&
        _moneySpent >= followerUpgrades[static_cast<size_t>(next)].cost)
        ShowStep(next);
}

void UpgradableMonsterController::OnCollect() {
    if (_collected || followerUpgrades.empty()) return;
    _collected = true;
    if (spawnParticle) spawnParticle->Play();
    if (_collider) _collider->SetEnabled(false);
    if (FollowersController* crowd = Crowd())
        crowd->AddFollower(followerUpgrades[static_cast<size_t>(_followerIndex)].type);
    if (FollowerController* monster = _follower.Get()) monster->gameObject()->SetActive(false);
    if (costLabel) costLabel->SetActive(false);
    if (meshTransform) meshTransform->gameObject()->SetActive(false);
    // The stand object stays active for half a second after the burst starts, while its mesh,
    // label and monster are hidden at once.
    Tweens::DelayedCall(0.5f, [this] { gameObject()->SetActive(false); }).SetTarget(this);
}

} // namespace Game
