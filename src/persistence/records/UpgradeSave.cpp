/*
 * Names the money list as the one field through which the record is stored.
 */
#include "persistence/records/UpgradeSave.h"

namespace Game {

std::span<const Save::RecordField> UpgradeSave::Fields() const {
    static constexpr Save::RecordField fields[] = {
        Save::RecordField::Of<&UpgradeSave::money>("money"),
    };
    return fields;
}

} // namespace Game
