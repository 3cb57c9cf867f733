/*
 * Takes payment for a platform hit by hit and shows the progress as a colour flash, a pulse, a
 * turn and a sinking mesh. Start must run first, since it measures the mesh, finds the runner's
 * crowd and sets the remaining cost that each hit reduces. The hit that brings the cost to zero
 * releases the monster into the crowd and hides the platform shortly after.
 */
#include "game/runner/PlatformController.h"

#include <string>

#include "game/battle/FollowersController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/tween/Tweens.h"

namespace Game {

namespace {
// Height of the world bounds of every renderer under t.
float HeightOf(engine::Transform* t) {
    // The first bounds replace the default box instead of being merged with it, so its initial
    // value cannot stretch the height. Without renderers the height is 0.
    bool any = false;
    engine::Bounds all;
    std::vector<engine::MeshRenderer*> renderers;
    t->gameObject()->GetComponentsInChildren(renderers);
    for (engine::MeshRenderer* r : renderers) {
        engine::Bounds b = r->bounds();
        if (!any) {
            all = b;
            any = true;
        } else {
            all.Encapsulate(b);
        }
    }
    return any ? all.size().y : 0.0f;
}
} // namespace

void PlatformController::Start() {
    _platformHeight = meshTransform ? HeightOf(meshTransform) : 0.0f;
    _collider = GetComponent<engine::Collider>();
    GameManager* gm = GameManager::Instance;
    auto* levels = gm && gm->gameplayController
                       ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
                       : nullptr;
    if (levels && levels->playerController)
        _followersController = levels->playerController->GetComponent<FollowersController>();
    _remainingCost = cost;
    SetCostText();
    DisplayMonster();
}

void PlatformController::OnDestroy() {
    if (meshTransform) engine::Tweens::Kill(meshTransform);
    engine::Tweens::Kill(this);
}

void PlatformController::SetCostText() {
    if (costText) costText->SetText(std::to_string(_remainingCost) + "$");
}

void PlatformController::DisplayMonster() {
    _follower = monster;
    if (!_follower) return;
    engine::Transform* t = _follower->transform();
    if (monsterSpawnPosition) {
        t->SetLocalPosition(monsterSpawnPosition->localPosition());
        t->SetLocalRotation(monsterSpawnPosition->localRotation());
    }
    t->SetLocalScale({0.5f, 0.5f, 0.5f});
    std::vector<engine::Collider*> colliders;
    _follower->GetComponentsInChildren(colliders);
    // With its colliders off, the monster on display takes no part in collisions.
    for (engine::Collider* c : colliders)
        c->SetEnabled(false);
}

void PlatformController::OnMoneyHit(int amount) {
    // A paid platform ignores further hits, so the monster is released only once; a cost of zero
    // or less is refused too, which also protects the division by cost below.
    if (_remainingCost <= 0 || cost <= 0) return;
    if (engine::Material* m = renderer ? renderer->material().get() : nullptr) {
        engine::Tweens::To([m] { return m->color(); }, [m](engine::Color c) { m->SetColor(c); }, hitColor,
                           0.1f)
            .SetTarget(this)
            .OnComplete([m] { m->SetColor(engine::Color::white()); });
    }
    _remainingCost -= amount;
    SetCostText();
    if (meshTransform) {
        // A hit can land while the last pulse is still running, so the scale goes back to one
        // before the new pulse starts from it. Stopping the turn and the sinking along with it
        // loses nothing, because both are restarted towards targets worked out from the total
        // paid.
        engine::Tweens::Kill(meshTransform);
        meshTransform->SetLocalScale(engine::Vector3::one());
        engine::Tweens::ScaleTo(meshTransform, 1.1f, 0.2f)
            .SetEase(engine::Ease::OutBounce)
            .SetLoops(2, engine::LoopType::Yoyo);
        // The share paid so far: with cost 100 and 30 paid, p is 0.3, which at a turnRate of 0.5
        // turns the mesh to 54 degrees and sinks it by 0.3 of its height.
        const float p = static_cast<float>(cost - _remainingCost) / static_cast<float>(cost);
        engine::Tweens::LocalRotateTo(meshTransform, engine::Vector3(0.0f, turnRate * 360.0f * p, 0.0f), 0.2f,
                                      engine::RotateMode::Beyond360);
        engine::Tweens::LocalMoveYTo(meshTransform, -_platformHeight * p, 0.2f);
    }
    if (_remainingCost > 0) return;
    if (spawnParticle) spawnParticle->Play();
    // Switched off at once, as the platform object itself stays active for another half second.
    if (_collider) _collider->SetEnabled(false);
    OnMonsterReleased.Raise(followerType);
    if (_followersController && followerType != FollowerType::None)
        _followersController->AddFollower(followerType);
    if (_follower) _follower->SetActive(false);
    if (costLabel) costLabel->SetActive(false);
    engine::GameObject* self = gameObject();
    // The delay leaves time for the last 0.2 s turn and sink to finish. Targeting this lets
    // OnDestroy cancel the call.
    engine::Tweens::DelayedCall(0.5f, [self] { self->SetActive(false); }).SetTarget(this);
}

} // namespace Game
