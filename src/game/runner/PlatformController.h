#pragma once
// A priced money platform on the road with a monster standing on it. Money
// shot into it pays its cost; while being paid it flashes, turns by up to
// turnRate of a full turn and sinks by up to its own height, and once paid it
// releases its monster into the crowd. A runner that runs into it fails the level.
#include "game/battle/FollowerController.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
class TextLabel;
} // namespace engine

namespace Game {

class FollowersController;

class PlatformController : public engine::Component {
public:
    // A paid platform releases its monster into the runner's crowd (announced here too).
    static inline engine::Event<FollowerType> OnMonsterReleased;

    engine::TextLabel* costText = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    engine::GameObject* costLabel = nullptr;
    engine::Transform* meshTransform = nullptr;
    engine::Transform* monsterSpawnPosition = nullptr;
    engine::ParticleSystem* spawnParticle = nullptr;
    FollowerType followerType = FollowerType::None;
    int cost = 100;
    engine::Color hitColor{1.0f, 0.35f, 0.35f, 1.0f};
    float turnRate = 0.5f;
    // The monster shown on the platform (built with the platform from the catalogue's look).
    engine::GameObject* monster = nullptr;

    void OnMoneyHit(int amount);
    int remainingCost() const { return _remainingCost; }
    float platformHeight() const { return _platformHeight; }
    engine::Collider* platformCollider() const { return _collider; }
    // The displayed monster (a child of the body).
    engine::GameObject* follower() const { return _follower; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetCostText();
    void DisplayMonster();

    engine::Collider* _collider = nullptr;
    FollowersController* _followersController = nullptr;
    int _remainingCost = 0;
    engine::GameObject* _follower = nullptr;
    float _platformHeight = 0.0f;
};

} // namespace Game
