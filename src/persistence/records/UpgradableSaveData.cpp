/*
 * Names the list of levels as the one field through which the record is stored.
 */
#include "persistence/records/UpgradableSaveData.h"

namespace Game {

std::span<const Save::RecordField> UpgradableSaveData::Fields() const {
    static constexpr Save::RecordField fields[] = {
        Save::RecordField::Of<&UpgradableSaveData::saveData>("saveData"),
    };
    return fields;
}

} // namespace Game
