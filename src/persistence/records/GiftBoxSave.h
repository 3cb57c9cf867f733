#pragma once
// Save record of the chest: the gifts unlocked so far and the keys held.
#include <vector>

#include "persistence/SaveData.h"

namespace Game {

class GiftBoxSave : public Save::SaveData {
public:
    std::vector<int> unlockList;
    int currentKeyCount = 0;

    std::span<const Save::RecordField> Fields() const override;
};

} // namespace Game
