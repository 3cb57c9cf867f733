#pragma once
// The runner's contacts. Everything on the road is a trigger; its physics
// layer (or, on the default layer, its tag) tells what it is: cards are paid
// for and sent to the crowd (or bounce the runner back, or end the level,
// when they cannot be paid), money piles add or take gold, keys are counted,
// obstacles cost money and knock the runner back (or end the level when the
// money is gone), mystery gates open, tutorial zones show their hint, money
// platforms end the level, upgradable monsters are collected and speed areas
// set the speed factor. Failures go through the hub after the contact's delay.
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class Collider;
class ParticleSystem;
} // namespace engine

namespace Game {

class CardController;
class CollectableController;
class FollowersController;
class PlayerController;

class PlayerCollisionHandler : public engine::Component {
public:
    // What an upgradable monster stand implements to be collected by the runner.
    class Upgradable {
    public:
        virtual ~Upgradable() = default;
        virtual void OnCollect() = 0;
    };

    // Delayed failures, seconds of game time.
    static constexpr float kCardFailDelay = 2.0f;
    static constexpr float kShootingCardFailDelay = 0.5f;
    static constexpr float kPlatformFailDelay = 1.5f;
    static constexpr float kObstacleFailDelay = 2.0f;
    // Card contacts within this many seconds of a handled one are ignored.
    static constexpr float kCardContactWindow = 0.1f;
    static constexpr float kCardBounceFactor = -1.5f;
    static constexpr float kCardBounceTime = 0.4f;
    static constexpr int kObstacleCost = 80;
    static constexpr float kObstacleKnockBack = -1.6f;
    static constexpr float kObstacleFatalKnockBack = -2.0f;
    static constexpr float kObstacleRecoverDelay = 0.75f;
    static constexpr float kObstacleRecoverTime = 0.5f;

    static inline engine::Event<> OnKeyCollected;
    static inline engine::Event<> OnCollectedCard;
    static inline engine::Event<> OnEnteredCurvyRoad;

    PlayerController* playerController = nullptr;
    FollowersController* followersController = nullptr;
    engine::ParticleSystem* moneyLose = nullptr;
    float moneyMultiplier = 1.0f;

    bool didInteractCardRecently() const { return _didInteractCardRecently; }
    bool isInObstacle() const { return _isInObstacle; }

    void OnTriggerEnter(engine::Collider* other) override;

    // The contacts by kind (OnTriggerEnter dispatches to them).
    void HandleSpeedArea(engine::Collider* other);
    void HandleCard(CardController* card);
    void HandleCollectable(CollectableController* collectable);
    void HandleMysteryGate(engine::Collider* other);
    void HandleTutorial(engine::Collider* other);
    void HandlePlatform(engine::Collider* other);
    void HandleUpgradable(engine::Collider* other);
    void HandleObstacle();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int _cardLayer = -1, _collectableLayer = -1, _mysteryGateLayer = -1, _tutorialLayer = -1,
        _platformLayer = -1, _upgradableLayer = -1, _obstacleLayer = -1;
    bool _didInteractCardRecently = false;
    bool _isInObstacle = false;
};

} // namespace Game
