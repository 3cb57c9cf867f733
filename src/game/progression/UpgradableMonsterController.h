#pragma once
// A stand on the road showing a monster that grows stronger as the money gun
// pays into it, one step per hit at most; touching it adds the monster shown
// to the crowd and clears the stand away.
#include <vector>

#include "game/battle/FollowerController.h"
#include "game/runner/PlayerCollisionHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
class Renderer;
class TextLabel;
class Transform;
} // namespace engine

namespace Game {

class FollowersController;
class MonstersManager;

class UpgradableMonsterController : public engine::Component, public PlayerCollisionHandler::Upgradable {
public:
    struct UpgradableFollower {
        FollowerType type = FollowerType::None;
        int cost = 0;
    };

    // Parts of the stand.
    engine::TextLabel* costText = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::GameObject* costLabel = nullptr;
    engine::Transform* meshTransform = nullptr;
    engine::Transform* monsterSpawnPosition = nullptr;
    engine::ParticleSystem* spawnParticle = nullptr;
    std::vector<UpgradableFollower> followerUpgrades;
    engine::Color hitColor{1.0f, 0.9f, 0.4f, 1.0f};
    // Where monsters come from and where they go (the hub's catalogue and the runner's crowd
    // when null).
    MonstersManager* monstersManager = nullptr;
    FollowersController* followersController = nullptr;

    // A money bill of the money gun hit the stand.
    void OnMoneyHit(int amount);
    // The runner touched the stand.
    void OnCollect() override;

    int followerIndex() const { return _followerIndex; }
    int moneySpent() const { return _moneySpent; }
    FollowerController* shownMonster() const { return _follower.Get(); }

protected:
    void Start() override;

private:
    void ShowStep(int index);
    FollowersController* Crowd() const;

    int _followerIndex = 0;
    int _moneySpent = 0;
    bool _collected = false;
    engine::Ref<FollowerController> _follower;
    engine::Collider* _collider = nullptr;
};

} // namespace Game
