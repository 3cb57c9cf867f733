#pragma once
// A drop-off stack: a machine's input or the truck's load. Items handed over
// by the player land here.
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

namespace Game::Collectables {
class Collectable;
}

namespace Game {

class CollectableStackPoint : public engine::Component {
public:
    engine::Event<> OnCollected;
    engine::Event<> OnRemoved;

    engine::Transform* stackPoint = nullptr;
    int maxSize = 10;
    bool is3D = true;
    int rowCount = 2;
    int columnCount = 2;
    float offset = 0.05f;

    static constexpr float kMoveSeconds = 0.6f;

    // Refused when full; otherwise moved into its slot in 0.6 s, OnCollected when it lands.
    bool AddCollectable(Collectables::Collectable* item);
    // Refused when full; otherwise slotted (parented, not moved), OnCollected at once, and
    // the slot returned for the caller to animate.
    bool AddCollectable(Collectables::Collectable* item, engine::Vector3& position);
    void AddCollectableNoTween(Collectables::Collectable* item);
    // The top item (callers test the count first), OnRemoved.
    Collectables::Collectable* RemoveCollectable();
    int CollectableCount() const { return static_cast<int>(_collectables.size()); }
    bool CanCollect() const { return static_cast<int>(_collectables.size()) < maxSize; }
    // Empties the stack; the items go back to their pools.
    void Clear();
    bool AddCollectableNoAnim(Collectables::Collectable* item);
    void RemoveCollectable(Collectables::Collectable* item);

    const std::vector<Collectables::Collectable*>& collectables() const { return _collectables; }

protected:
    void Awake() override;

private:
    engine::Vector3 Slot(Collectables::Collectable* item);
    std::vector<Collectables::Collectable*> _collectables;
    std::vector<std::pair<Collectables::Collectable*, engine::EventToken>> _watched;
};

} // namespace Game
