#pragma once
// The stack the arcade player carries on its back: picking items up, laying
// them out in columns behind the player, handing them over, and money (which
// is never carried: coins fly into the player and are credited one by one).
#include "game/arcade/CollectableType.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/AnimationCurve.h"

namespace engine {
class ParticleSystem;
}

namespace Game::Collectables {
class Collectable;
}

namespace Game {

class PlayerCarrySave;

class ArcadePlayerCarrier : public engine::Component {
public:
    static inline engine::Event<int> OnMoneySpend;
    static inline engine::Event<int> OnMoneyCollected;
    engine::Event<int> OnCarryCountChanged;

    PlayerCarrySave* playerCarrySave = nullptr;
    engine::ParticleSystem* moneyCollectParticle = nullptr;
    float yCurvePeakTime = 0.5f; // key time of the hop's top
    float duration = 0.3f;       // base time of one pick-up move
    int columnCount = 3;
    int rowCount = 15;
    float collectableOffset = 0.06f;
    float columnDistance = 0.1f;
    engine::AnimationCurve ease;         // distance per update of a flying coin over its 0.7 s flight
    engine::Transform* player = nullptr; // where coins fly to (the carrier's object when unset)

    static constexpr float kCoinFlightSeconds = 0.7f;

    bool AddCollectable(Collectables::Collectable* item);
    Collectables::Collectable* RemoveCollectable(Collectables::CollectableType kind, bool& isNull);
    Collectables::Collectable* RemoveCollectableLast(bool& isNull);
    Collectables::Collectable* SendMoney(bool& isNull);
    bool GetMoney(int amount);
    bool HasMoney() const;
    bool HasSpace() const;
    void UpdateCollectables();
    void MoveCollectables() { UpdateCollectables(); }
    void UpdateCarrySize(int level);
    void IncreaseRows();

    int count() const;
    int capacity() const { return _maxCollectableCount; }
    int coinsInFlight() const { return _coinsInFlight; }

protected:
    void Awake() override;
    void Start() override;

private:
    void MoveCollectable(Collectables::Collectable* item, int i, bool isStaticMove);
    engine::Vector3 SlotOf(int i) const;
    void FlyCoin(Collectables::Collectable* coin, float t);
    void CreditCoin(Collectables::Collectable* coin);

    int _maxCollectableCount = 0;
    float _maxSize = 0.0f;
    int _startRow = 0;
    int _coinsInFlight = 0;
};

} // namespace Game
