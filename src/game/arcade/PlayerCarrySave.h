#pragma once
// The carried list of the arcade player: the items bottom first and the count
// of each kind, and the save record of their kinds. The kind list is saved
// whenever the stack changes, so a restart (even after the game was killed)
// gives back the stack as it was.
#include <vector>

#include "game/arcade/CollectableType.h"
#include "persistence/SaveData.h"
#include "platform/core/Event.h"

namespace Game::Collectables {
class Collectable;
}

namespace Game {

using ItemNeededDictionary = Collectables::PerKind<int>;

class PlayerCarrySave : public Save::SaveData {
public:
    static inline engine::Event<const ItemNeededDictionary&> OnCollectablesUpdated;

    std::vector<Collectables::Collectable*> collectables;
    bool isPlayer = true;
    // The saved field: the kinds of the carried items, bottom first.
    std::vector<Collectables::CollectableType> _collectables;

    // Ignores an item already in the list.
    void Add(Collectables::Collectable* item);
    void Remove(Collectables::Collectable* item);
    const ItemNeededDictionary& counts() const { return _collectableCounts; }
    int Count(Collectables::CollectableType type) const { return _collectableCounts[type]; }
    // The kinds of the carried items, bottom first (what a save stores).
    std::vector<Collectables::CollectableType> Kinds() const;
    // Takes an item of each stored kind from the pools, in the stored order, and
    // adds it to the list (the carrier lays them out). Kinds without a pool are skipped.
    void RestoreStored(engine::Transform* carrier);

    std::span<const Save::RecordField> Fields() const override;

protected:
    void Awake() override;

private:
    void Changed();

    ItemNeededDictionary _collectableCounts;
    bool _restoring = false;
};

} // namespace Game
