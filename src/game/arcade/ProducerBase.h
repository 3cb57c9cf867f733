#pragma once
// A machine of the factory: inputs dropped on its input stack are consumed,
// its "Produce" animation plays, and at the animation's key frames the product
// is made and put on its output stack. The animation's events name the steps:
// "StartProduce", "CreateProduceItem", "ChangeMonsterMat", "ReplaceWithRealItem",
// "FinishProduce".
#include <string>

#include "game/arcade/CollectableType.h"
#include "game/arcade/sites/IActivation.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace engine {
class Animator;
struct AnimationEvent;
} // namespace engine

namespace Game::Collectables {
class Collectable;
}

namespace Game {

class CollectPoint;
class CollectableStackPoint;

class ProducerBase : public engine::Component, public IActivation {
public:
    // Raised for every product made (missions count cards and figures).
    static inline engine::Event<Collectables::CollectableType> OnProduced;

    CollectableStackPoint* collectableStackPoint = nullptr;
    CollectPoint* productStackPoint = nullptr;
    engine::Animator* animator = nullptr;
    engine::Transform* emitPoint = nullptr;
    engine::Transform* replacedItem = nullptr; // where the product is made inside the machine
    int collectableNeededForProduction = 1;
    float collectableMoveDuration = 0.5f;

    virtual void CreateSample();
    virtual void CreateProducts(int count) { (void)count; }
    virtual void Upgrade(int level) { (void)level; }
    virtual void Produce();
    virtual void CreateProduceItem() {}
    virtual void ReplaceWithRealItem();
    void Activate() override {} // told when its building site is built; nothing to do
    virtual void ChangeMonsterMat() {}

    void FinishProduce();
    void StartProduce() { _isProducing = true; }
    void UpdateProductionSpeed(int level);
    void AddSample();
    void RemoveSample();
    void SetCount();

    bool isProducing() const { return _isProducing; }
    Collectables::Collectable* realItem() const { return _realItem; }
    // Items consumed and still flying into the machine.
    int consumedInFlight() const { return _inFlight; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void PlayProduce();
    bool HasOutputSpace() const;
    void OnAnimationEvent(const engine::AnimationEvent& e);
    // Sends an input into the machine along a straight line, then back to its pool.
    void ConsumeInput(Collectables::Collectable* item, float delay);
    std::string Key(std::string_view suffix) const;
    // A stored count read for a restore: `fallback` when missing; a value below 0 or
    // above `max` (a damaged store) is logged and read as the nearest valid one.
    static int StoredCount(const std::string& key, int fallback, int max);

    bool _isProducing = false;
    // The stored counts' keys: the object's name and a suffix, made once.
    std::string _sampleKey, _itemCountKey, _modelKey;
    Collectables::Collectable* _realItem = nullptr;
    int _inFlight = 0;

private:
    engine::EventToken _outRemoved, _inRemoved, _inCollected, _inProduce, _animToken;
};

} // namespace Game
