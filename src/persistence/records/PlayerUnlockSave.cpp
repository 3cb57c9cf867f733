/*
 * Names the unlock list as the one field through which the record is stored.
 */
#include "persistence/records/PlayerUnlockSave.h"

namespace Game {

std::span<const Save::RecordField> PlayerUnlockSave::Fields() const {
    static constexpr Save::RecordField fields[] = {
        Save::RecordField::Of<&PlayerUnlockSave::unlockList>("unlockList"),
    };
    return fields;
}

} // namespace Game
