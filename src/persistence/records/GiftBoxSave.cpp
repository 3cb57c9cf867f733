/*
 * Names the two members of the record that code walking its fields stores and loads separately.
 */
#include "persistence/records/GiftBoxSave.h"

namespace Game {

std::span<const Save::RecordField> GiftBoxSave::Fields() const {
    static constexpr Save::RecordField fields[] = {
        Save::RecordField::Of<&GiftBoxSave::unlockList>("unlockList"),
        Save::RecordField::Of<&GiftBoxSave::currentKeyCount>("currentKeyCount"),
    };
    return fields;
}

} // namespace Game
