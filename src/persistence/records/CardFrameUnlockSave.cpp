/*
 * Names the one member of the record that code walking its fields stores and loads.
 */
#include "persistence/records/CardFrameUnlockSave.h"

namespace Game {

std::span<const Save::RecordField> CardFrameUnlockSave::Fields() const {
    static constexpr Save::RecordField fields[] = {
        Save::RecordField::Of<&CardFrameUnlockSave::unlockList>("unlockList"),
    };
    return fields;
}

} // namespace Game
