#pragma once
// Save record of the card frames unlocked so far.
#include <vector>

#include "persistence/SaveData.h"

namespace Game {

class CardFrameUnlockSave : public Save::SaveData {
public:
    std::vector<int> unlockList;

    std::span<const Save::RecordField> Fields() const override;
};

} // namespace Game
