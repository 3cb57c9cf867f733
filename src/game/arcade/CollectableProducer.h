#pragma once
// A timed spawner: one item of its kind every productionDuration onto its own
// stack while there is room; the player takes them through its pick-up zone.
#include <vector>

#include "game/arcade/CollectableType.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

namespace Game::Collectables {
class Collectable;
}

namespace Game {

class CollectableProducer : public engine::Component {
public:
    engine::Transform* stackPoint = nullptr;
    engine::Transform* createPoint = nullptr;
    int maxSize = 10;
    bool is3D = true;
    int rowCount = 2;
    int columnCount = 2;
    float offset = 0.05f;
    bool isCustomProduce = false;
    float productionDuration = 1.0f;
    Collectables::CollectableType collectableType = Collectables::CollectableType::Money;

    static constexpr float kArriveSeconds = 0.75f;

    bool ProduceCollectable(engine::Vector3 createPosition);
    bool ProduceCollectable();
    bool AddCollectable(Collectables::Collectable* item, engine::Vector3 createPosition);
    bool HasCollectable() const { return !_collectables.empty(); }
    Collectables::Collectable* GetCollectable();
    int CollectableCount() const { return static_cast<int>(_collectables.size()); }

protected:
    void Awake() override;
    void Update() override;

private:
    float _time = 0.0f;
    std::vector<Collectables::Collectable*> _collectables;
};

} // namespace Game
