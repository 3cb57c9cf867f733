/*
 * Names the position as the one field through which the record is stored and loaded.
 */
#include "persistence/records/PlayerSaveData.h"

namespace Game {

std::span<const Save::RecordField> PlayerSaveData::Fields() const {
    static constexpr Save::RecordField fields[] = {
        Save::RecordField::Of<&PlayerSaveData::playerPosition>("playerPosition"),
    };
    return fields;
}

} // namespace Game
