#pragma once
// Dispatches the arcade player's contacts by the other object's physics layer:
// loose items (layer 8) are picked up on trigger enter or when the mover bumps
// them, and pick-up zones (layer 18) hand over items while the player stands in
// them.
#include <array>
#include <memory>

#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"

namespace Game {

class ArcadePlayerCarrier;
class ArcadePlayerCollisionHandler;
class ArcadePlayerController;

class IColliderHit {
public:
    virtual ~IColliderHit() = default;
    virtual void Hit(const engine::ControllerColliderHit& hit, ArcadePlayerCollisionHandler& handler) = 0;
};
class ITriggerEnter {
public:
    virtual ~ITriggerEnter() = default;
    virtual void TriggerEnter(engine::Collider* hit, ArcadePlayerCollisionHandler& handler) = 0;
};
class ITriggerStay {
public:
    virtual ~ITriggerStay() = default;
    virtual void TriggerStay(engine::Collider* hit, ArcadePlayerCollisionHandler& handler) = 0;
};
class ITriggerExit {
public:
    virtual ~ITriggerExit() = default;
    virtual void TriggerExit(engine::Collider* hit, ArcadePlayerCollisionHandler& handler) = 0;
};

// Pick-up zones: a producer's zone hands one item per physics step, a collect
// point's at most one per 0.05 s of real time.
class CollectableAreaHitHandler : public ITriggerEnter, public IColliderHit, public ITriggerStay {
public:
    static constexpr float kCollectPointPause = 0.05f;
    void TriggerEnter(engine::Collider*, ArcadePlayerCollisionHandler&) override {}
    void Hit(const engine::ControllerColliderHit&, ArcadePlayerCollisionHandler&) override {}
    void TriggerStay(engine::Collider* hit, ArcadePlayerCollisionHandler& handler) override;
    bool canCollect() const { return _canCollect; }

private:
    bool _canCollect = true;
};

class CollectableTriggerEnter : public ITriggerEnter {
public:
    void TriggerEnter(engine::Collider* hit, ArcadePlayerCollisionHandler& handler) override;
};

class CollectableHit : public IColliderHit {
public:
    void Hit(const engine::ControllerColliderHit& hit, ArcadePlayerCollisionHandler& handler) override;
};

class ArcadePlayerCollisionHandler : public engine::Component, public engine::ControllerColliderHitHandler {
public:
    static constexpr int CollectableAreaHit = 18;     // layer of pick-up zones
    static constexpr int CollectableTriggerEnter = 8; // layer of loose items
    static constexpr int kLayers = 32;

    ArcadePlayerController* playerController = nullptr;
    ArcadePlayerCarrier* arcadePlayerCarrier = nullptr;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::array<IColliderHit*, kLayers> _colliderHits{};
    std::array<ITriggerEnter*, kLayers> _triggerEnters{};
    std::array<ITriggerStay*, kLayers> _triggerStays{};
    std::array<ITriggerExit*, kLayers> _triggerExits{};
    std::unique_ptr<CollectableAreaHitHandler> _areaEnter, _areaStay;
    std::unique_ptr<Game::CollectableTriggerEnter> _itemEnter;
    std::unique_ptr<CollectableHit> _itemHit;
};

} // namespace Game
