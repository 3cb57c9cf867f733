/*
 * Keeps the carried stack as live item pointers plus a count per kind, and mirrors it as a list of
 * kinds that outlives the run. Awake loads and filters that list, RestoreStored turns it back into
 * pooled items, and from then on Add and Remove pass each change to Changed, which saves only on a
 * difference. The pointers are borrowed: nothing here frees an item.
 */
#include "game/arcade/PlayerCarrySave.h"

#include <algorithm>

#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "platform/core/Log.h"

namespace Game {

using Collectables::CollectableType;

// Only the kinds are stored, since item pointers mean nothing in the next run.
std::span<const Save::RecordField> PlayerCarrySave::Fields() const {
    static constexpr Save::RecordField fields[] = {
        Save::RecordField::Of<&PlayerCarrySave::collectables>("collectables", Save::NotSaved{}),
        Save::RecordField::Of<&PlayerCarrySave::isPlayer>("isPlayer", Save::NotSaved{}),
        Save::RecordField::Of<&PlayerCarrySave::_collectables>("_collectables"),
    };
    return fields;
}

void PlayerCarrySave::Awake() {
    collectables.reserve(64);
    _collectables.clear();
    Save::SaveData::Awake(); // the stored list replaces the empty one, or the empty one is stored
    const size_t before = _collectables.size();
    std::erase_if(_collectables, [](CollectableType t) {
        int i = static_cast<int>(t);
        // Kinds index the per-kind counts, so a value outside 0 to kCollectableTypeCount - 1 must
        // not get through; Money is refused as a carried kind as well.
        return i < 0 || i >= Collectables::kCollectableTypeCount || t == CollectableType::Money;
    });
    if (_collectables.size() != before) {
        engine::Log::Error("Invalid stored carried kinds dropped: " + name() + "_collectables");
        Save();
    }
}

void PlayerCarrySave::RestoreStored(engine::Transform* carrier) {
    auto* manager = Collectables::CollectableManager::Instance;
    if (!manager) return;
    std::vector<CollectableType> stored = _collectables;
    // Holds Changed back during the loop; otherwise, with three kinds stored, the first Add would
    // cut the saved list to one entry.
    _restoring = true;
    for (CollectableType kind : stored) {
        Collectables::Collectable* item = manager->GetFromPool(kind);
        if (!item) continue;
        item->DisableCollider();
        if (carrier) item->transform()->SetParent(carrier, false);
        item->placedOn = Collectables::CollectableHolder::PlayerCarrier;
        Add(item);
    }
    _restoring = false;
    // Writes only if the rebuilt stack differs from the stored list, as when a kind was skipped.
    Changed();
}

void PlayerCarrySave::Add(Collectables::Collectable* item) {
    if (!item || std::find(collectables.begin(), collectables.end(), item) != collectables.end()) return;
    collectables.push_back(item);
    ++_collectableCounts[item->collectableType];
    // The event is static and shared by all instances, so a carrier that is not the player stays
    // silent.
    if (isPlayer) OnCollectablesUpdated.Raise(_collectableCounts);
    Changed();
}

void PlayerCarrySave::Remove(Collectables::Collectable* item) {
    auto it = std::find(collectables.begin(), collectables.end(), item);
    if (it == collectables.end()) return;
    collectables.erase(it);
    --_collectableCounts[item->collectableType];
    if (isPlayer) OnCollectablesUpdated.Raise(_collectableCounts);
    Changed();
}

// The kind list follows the stack and is written when it differs from what was saved.
void PlayerCarrySave::Changed() {
    if (_restoring) return;
    bool same = _collectables.size() == collectables.size();
    for (size_t i = 0; same && i < collectables.size(); ++i)
        same = _collectables[i] == collectables[i]->collectableType;
    if (same) return;
    _collectables.resize(collectables.size());
    for (size_t i = 0; i < collectables.size(); ++i)
        _collectables[i] = collectables[i]->collectableType;
    Save();
}

std::vector<CollectableType> PlayerCarrySave::Kinds() const {
    std::vector<CollectableType> kinds;
    kinds.reserve(collectables.size());
    for (const Collectables::Collectable* c : collectables)
        kinds.push_back(c->collectableType);
    return kinds;
}

} // namespace Game
