#include "game/arcade/PlayerCarrySave.h"

#include <algorithm>

#include "game/arcade/Collectable.h"

namespace Game {

void PlayerCarrySave::Add(Collectables::Collectable* item) {
    if (!item || std::find(collectables.begin(), collectables.end(), item) != collectables.end()) return;
    collectables.push_back(item);
    ++_collectableCounts[item->collectableType];
    if (isPlayer) OnCollectablesUpdated.Raise(_collectableCounts);
}

void PlayerCarrySave::Remove(Collectables::Collectable* item) {
    auto it = std::find(collectables.begin(), collectables.end(), item);
    if (it == collectables.end()) return;
    collectables.erase(it);
    --_collectableCounts[item->collectableType];
    if (isPlayer) OnCollectablesUpdated.Raise(_collectableCounts);
}

std::vector<Collectables::CollectableType> PlayerCarrySave::Kinds() const {
    std::vector<Collectables::CollectableType> kinds;
    kinds.reserve(collectables.size());
    for (const Collectables::Collectable* c : collectables)
        kinds.push_back(c->collectableType);
    return kinds;
}

} // namespace Game
