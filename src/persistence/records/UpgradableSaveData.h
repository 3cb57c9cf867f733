#pragma once
// Save record of an upgradable thing: one level per entry, in the order its owner defines.
#include <vector>

#include "persistence/SaveData.h"

namespace Game {

class UpgradableSaveData : public Save::SaveData {
public:
    std::vector<int> saveData;

    std::span<const Save::RecordField> Fields() const override;
};

} // namespace Game
