/*
 * Loads the open entries of a bill and falls back to the configured ones when the stored list
 * breaks a rule of IsValid.
 */
#include "game/arcade/sites/BuildableAreaSave.h"

#include "platform/core/Log.h"

namespace Game {

std::span<const Save::RecordField> BuildableAreaSave::Fields() const {
    static constexpr Save::RecordField fields[] = {
        Save::RecordField::Of<&BuildableAreaSave::requestedItems>("requestedItems"),
    };
    return fields;
}

bool BuildableAreaSave::IsValid(const std::vector<RequestedItem>& items) {
    bool seen[Collectables::kCollectableTypeCount] = {};
    for (const RequestedItem& r : items) {
        int kind = static_cast<int>(r.collectableType);
        // The range tests come first so that seen[kind] is never read outside the array.
        if (kind < 0 || kind >= Collectables::kCollectableTypeCount || seen[kind]) return false;
        if (r.needed < 0 || r.needed > kMaxNeeded) return false;
        seen[kind] = true;
    }
    return true;
}

void BuildableAreaSave::Awake() {
    // Copied before the base Awake can overwrite the list. An empty stored list is valid: it means
    // a bill fully paid.
    std::vector<RequestedItem> configured = requestedItems;
    Save::SaveData::Awake(); // loads the stored list (or stores the configured one)
    if (IsValid(requestedItems)) return;
    engine::Log::Error("Invalid stored bill read as the configured one: " + name() + "requestedItems");
    requestedItems = std::move(configured);
    Save();
}

} // namespace Game
