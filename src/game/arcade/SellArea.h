#pragma once
// A floor area that buys carried products: while the player stands in it, it
// takes one item every 0.2 s (after 0.3 s), preferring the kinds listed last,
// and for each item spills its price in coins onto its coin stack.
#include <vector>

#include "game/arcade/CollectableType.h"
#include "game/arcade/sites/ITriggerReciever.h"
#include "game/arcade/sites/RequestedItem.h"
#include "platform/core/World.h"
#include "platform/math/AnimationCurve.h"

namespace Game::Collectables {
class Collectable;
}

namespace Game {

class ArcadePlayerCarrier;
class BuildableAreaSave;
class CollectPoint;
class GenericInGameResourceUI;

class SellArea : public engine::Component, public ITriggerReciever {
public:
    using RequestedItem = Game::RequestedItem; // only entries with needed > 0 are bought

    static constexpr float kFirstSeconds = 0.3f;
    static constexpr float kRepeatSeconds = 0.2f;
    static constexpr float kLandSeconds = 1.0f;

    engine::Transform* quad = nullptr; // where sold items land and coins appear
    std::vector<RequestedItem> requestedItems;
    // When set, the list is its record's (loaded when the record was created) and the
    // record is saved when the player leaves and when the area is destroyed.
    BuildableAreaSave* buildableAreaSave = nullptr;
    GenericInGameResourceUI* inGameResourceUI = nullptr; // the price board, when there is one
    CollectPoint* collectableStackPoint = nullptr;       // the coin stack
    bool isScaleDown = true;
    Collectables::PerKind<int> collectablePrice;
    Collectables::PerKind<bool> hasPrice;
    engine::AnimationCurve collectYCurve; // extra height of the landing move over 0..1

    virtual void GetItem(Collectables::Collectable* item);
    // What the area pays for one item of a kind (its board shows it).
    virtual int PriceOf(Collectables::CollectableType type) const;
    void CheckItems(bool isAwakeCall);
    bool isActive() const { return _isActive; }
    // Coins paid onto the coin stack so far.
    int coinsPaid() const { return _coinsPaid; }

    void OnTriggerEnter(engine::Collider* other) override { TriggerEnter(other); }
    void OnTriggerExit(engine::Collider* other) override { TriggerExit(other); }
    void TriggerEnter(engine::Collider* other) override;
    void TriggerExit(engine::Collider* other) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Spills `coins` coins onto the coin stack and puts the sold item away.
    void Pay(int coins);
    void PutAway(Collectables::Collectable* item);

    ArcadePlayerCarrier* _playerCarrier = nullptr;

private:
    bool _isActive = false;
    float _time = 0.0f;
    int _coinsPaid = 0;
};

} // namespace Game
