#pragma once
// The carried list of the arcade player: the items bottom first and the count
// of each kind. (Keeping it across restarts is the save records' work.)
#include <vector>

#include "game/arcade/CollectableType.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game::Collectables {
class Collectable;
}

namespace Game {

using ItemNeededDictionary = Collectables::PerKind<int>;

class PlayerCarrySave : public engine::Component {
public:
    static inline engine::Event<const ItemNeededDictionary&> OnCollectablesUpdated;

    std::vector<Collectables::Collectable*> collectables;
    bool isPlayer = true;

    // Ignores an item already in the list.
    void Add(Collectables::Collectable* item);
    void Remove(Collectables::Collectable* item);
    const ItemNeededDictionary& counts() const { return _collectableCounts; }
    int Count(Collectables::CollectableType type) const { return _collectableCounts[type]; }
    // The kinds of the carried items, bottom first (what a save stores).
    std::vector<Collectables::CollectableType> Kinds() const;

protected:
    void Awake() override { collectables.reserve(64); }

private:
    ItemNeededDictionary _collectableCounts;
};

} // namespace Game
