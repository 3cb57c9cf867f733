#pragma once
// A grid drop zone: loose items tagged "Collectable" that enter its trigger
// are laid on their sides in the first free slot of a sizeX x sizeZ x sizeY
// grid inside the area's box.
#include <string_view>
#include <vector>

#include "game/arcade/CollectableType.h"
#include "platform/core/World.h"
#include "platform/math/Bounds.h"

namespace Game::Collectables {
class Collectable;
}

namespace Game {

class CollectingArea : public engine::Component {
public:
    struct Index3D {
        int x = 0, y = 0, z = 0;
        bool operator==(const Index3D&) const = default;
    };
    static constexpr std::string_view Collectable = "Collectable";

    bool autoSizeOn = true;
    Collectables::CollectableType collectableType = Collectables::CollectableType::Sample;
    int sizeY = 1, sizeX = 1, sizeZ = 1;
    float spaceInBetween = 0.1f;
    float itemMoveDuration = 0.2f;

    int GetMaxSize() const { return sizeY * sizeX * sizeZ; }
    Index3D Get3DIndex(int i) const;
    engine::Vector3 get3DIndexVector(int i) const;
    // Drops an item into the first free slot (what the trigger does); false when full.
    bool Take(Collectables::Collectable* item);
    int OccupiedCount() const;
    const std::vector<Collectables::Collectable*>& slots() const { return _collectables; }

    void OnTriggerEnter(engine::Collider* other) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Refresh();
    void MoveSlot(int i);
    engine::Bounds _collectingAreaBounds;
    std::vector<Collectables::Collectable*> _collectables;
    std::vector<bool> _positionsOccupied;
};

} // namespace Game
