#pragma once
// Save record of a level area: the money still owed for each of its levels.
#include <vector>

#include "persistence/SaveData.h"

namespace Game {

class UpgradeSave : public Save::SaveData {
public:
    std::vector<int> money;

    std::span<const Save::RecordField> Fields() const override;
};

} // namespace Game
