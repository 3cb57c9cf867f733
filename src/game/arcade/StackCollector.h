#pragma once
// A floor area where the player hands items of one kind over to a drop-off
// stack: the first `activationDuration` after stepping in, then one every
// 0.2 s while the player has that kind and the stack has room. Leaving stops it.
#include "game/arcade/CollectableType.h"
#include "platform/core/World.h"

namespace Game::Collectables {
class Collectable;
}

namespace Game {

class ArcadePlayerCarrier;
class CollectableStackPoint;

class StackCollector : public engine::Component {
public:
    static constexpr float kRepeatSeconds = 0.2f;

    CollectableStackPoint* collectableStackPoint = nullptr;
    Collectables::CollectableType collectableType = Collectables::CollectableType::Sample;
    float activationDuration = 0.5f;

    void GetItem(Collectables::Collectable* item);
    bool isActive() const { return _isActive; }
    float time() const { return _time; }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

protected:
    void Update() override;

private:
    float _time = 0.0f;
    ArcadePlayerCarrier* _playerCarrier = nullptr;
    bool _isActive = false;
};

} // namespace Game
