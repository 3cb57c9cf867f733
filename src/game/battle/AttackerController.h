#pragma once
// A roadside attacker: a Stickman or a Scalder waiting by the road. The first
// follower that reaches it leaves the crowd for a moment, beats it in a short
// fight (a fast swipe; the attacker dies and is knocked away) and runs back to
// its place; the followers after it pass by.
#include "game/battle/FollowerController.h"
#include "platform/core/World.h"

namespace engine {
class Animator;
class Collider;
} // namespace engine

namespace Game {

class FollowersController;

class AttackerController : public engine::Component {
public:
    FollowerType type = FollowerType::Stickman;
    FollowerController* stickmanAttacker = nullptr;
    engine::Animator* stickmanAnimator = nullptr;
    FollowerController* scalderAttacker = nullptr;
    engine::Animator* scalderAnimator = nullptr;
    engine::Transform* fightPoint = nullptr;

    FollowerController* attacker() const { return _attacker; }
    // The follower that fought (none before the fight).
    FollowerController* fighter() const { return _fighter.Get(); }

    void OnTriggerEnter(engine::Collider* other) override;

protected:
    void Start() override;

private:
    void Strike();
    void Return();

    FollowerController* _attacker = nullptr;
    engine::Animator* _animator = nullptr;
    engine::Ref<FollowerController> _fighter;
    engine::Ref<FollowersController> _crowd;
    engine::Vector3 _followerLocal, _modelLocal;
};

} // namespace Game
