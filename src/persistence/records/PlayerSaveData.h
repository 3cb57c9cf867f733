#pragma once
// Save record of a player position (three floats).
#include "platform/math/Vector3.h"

#include "persistence/SaveData.h"

namespace Game {

class PlayerSaveData : public Save::SaveData {
public:
    engine::Vector3 playerPosition;

    std::span<const Save::RecordField> Fields() const override;
};

} // namespace Game
