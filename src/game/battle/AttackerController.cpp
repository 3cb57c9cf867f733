/*
 * Plays a single duel between a monster waiting by the road and the first follower that touches
 * its trigger. Start picks the monster from the configured type. The trigger then begins a chain
 * of tween callbacks, in which the follower leaves the crowd and runs to the fight point, Strike
 * plays the exchange, and Return sends it back. The steps share the fighter, its crowd and two
 * local positions recorded before the crowd lets it go.
 */
#include "game/battle/AttackerController.h"

#include "game/battle/FollowersController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/tween/Tweens.h"

namespace Game {

using engine::Tweens;
using engine::Vector3;

namespace {

// Yields null when a link of the chain is unset or the current level controller is of another
// kind, so callers test the result.
FollowersController* RunnerCrowd() {
    GameManager* gm = GameManager::Instance;
    auto* levels = gm && gm->gameplayController
                       ? dynamic_cast<LevelController*>(gm->gameplayController->levelController)
                       : nullptr;
    return levels && levels->playerController ? levels->playerController->GetComponent<FollowersController>()
                                              : nullptr;
}

} // namespace

void AttackerController::Start() {
    if (type == FollowerType::Stickman) {
        _attacker = stickmanAttacker;
        _animator = stickmanAnimator;
    } else if (type == FollowerType::Scalder) {
        _attacker = scalderAttacker;
        _animator = scalderAnimator;
    }
    // With a type other than the two above, _attacker is still null, so both models are hidden
    // here and the whole object is switched off below.
    for (FollowerController* a : {stickmanAttacker, scalderAttacker})
        if (a && a != _attacker) a->gameObject()->SetActive(false);
    if (!_attacker) {
        gameObject()->SetActive(false);
        return;
    }
    // A monster standing by the road: it hears nothing of the runner and touches nothing.
    _attacker->DisableAutoAnimations();
    if (_attacker->rootCollider) _attacker->rootCollider->SetEnabled(false);
    if (_animator && _animator->HasParameter("FightIdle")) _animator->SetTrigger("FightIdle");
}

void AttackerController::OnTriggerEnter(engine::Collider* other) {
    if (!other || _fighter || !_attacker) return;
    static const int kFollowerLayer = engine::PhysicsLayers::NameToLayer("Follower");
    if (other->gameObject()->layer() != kFollowerLayer) return;
    FollowerController* f = other->GetComponent<FollowerController>();
    // The collider may belong to a child of the follower, hence the second search up the
    // hierarchy.
    if (!f) f = other->GetComponentInParent<FollowerController>();
    if (!f || f == _attacker) return;
    // Only the first follower fights.
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    _fighter = f;
    FollowersController* crowd = RunnerCrowd();
    engine::Transform* root = f->transform();
    // Both local positions are read before StopFollowing, so they describe the follower's place
    // while it still ran with the crowd; Return tweens back to them.
    _followerLocal = root->localPosition();
    _modelLocal = f->follower ? f->follower->localPosition() : Vector3::zero();
    if (crowd) crowd->StopFollowing(f);
    Vector3 point = fightPoint ? fightPoint->position() : transform()->position();
    // Using the root's own height as the target height keeps the turn level, so the follower
    // doesn't tilt.
    root->LookAt(Vector3(point.x, root->position().y, point.z));
    _crowd = crowd;
    Tweens::MoveTo(root, point - _modelLocal, 0.3f).OnComplete([this] { Strike(); });
}

void AttackerController::Strike() {
    FollowerController* f = _fighter.Get();
    if (!f) return;
    Vector3 foe = _attacker->transform()->position();
    f->transform()->LookAt(Vector3(foe.x, f->transform()->position().y, foe.z));
    f->AnimateFastSwipe();
    // Counted from the start of Strike, the attacker dies at 0.5 s, the follower heads back at 1.0
    // s and the attacker's object is switched off at 3.5 s.
    Tweens::DelayedCall(0.5f, [this] {
        _attacker->AnimateDie();
        _attacker->Fly();
        // Knocked out of sight: it stops costing anything a moment later.
        Tweens::DelayedCall(3.0f, [this] { _attacker->gameObject()->SetActive(false); }).SetTarget(this);
        Tweens::DelayedCall(0.5f, [this] { Return(); }).SetTarget(this);
    }).SetTarget(this);
}

void AttackerController::Return() {
    // The follower may have gone during the wait, so the reference is resolved again rather than
    // captured by the callbacks.
    FollowerController* f = _fighter.Get();
    if (!f) return;
    f->AnimateRun();
    FollowersController* crowd = _crowd.Get();
    if (crowd) crowd->StartFollowing(f);
    // The slot index is checked against both ends of the list; without a valid slot the follower
    // turns to the identity rotation instead.
    bool slotted =
        crowd && f->crowdSlot >= 0 && f->crowdSlot < static_cast<int>(crowd->followerPositions.size());
    f->transform()->SetLocalRotation(
        slotted ? crowd->followerPositions[static_cast<size_t>(f->crowdSlot)]->localRotation()
                : engine::Quaternion::identity());
    if (f->follower) Tweens::LocalMoveTo(f->follower, _modelLocal, 1.0f);
    Tweens::LocalMoveTo(f->transform(), _followerLocal, 1.0f);
}

} // namespace Game
