#pragma once
// Save record of a building site or a sell area: the bill's entries still open.
// The configured bill is the stored default on the first run.
#include <vector>

#include "game/arcade/sites/RequestedItem.h"
#include "persistence/SaveData.h"

namespace Game {

class BuildableAreaSave : public Save::SaveData {
public:
    std::vector<RequestedItem> requestedItems;

    std::span<const Save::RecordField> Fields() const override;

    static constexpr int kMaxNeeded = 1000000;
    // Known kinds, each at most once, counts from 0 to kMaxNeeded.
    static bool IsValid(const std::vector<RequestedItem>& items);

protected:
    // A stored list that cannot be meant (an unknown kind, a kind twice, a count out of
    // range) is read as the configured bill, with one log line.
    void Awake() override;
};

} // namespace Game
