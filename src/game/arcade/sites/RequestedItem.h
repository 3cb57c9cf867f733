#pragma once
// One line of a bill: a kind of item and how many units are still needed.
// Building sites count it down; sell areas use it to name what they buy.
#include "game/arcade/CollectableType.h"
#include "persistence/RecordField.h"

namespace Game {

struct RequestedItem {
    Collectables::CollectableType collectableType = Collectables::CollectableType::Money;
    int needed = 0;

    bool operator==(const RequestedItem&) const = default;
};

} // namespace Game

namespace Save {

// Stored as two ints per entry: the kind, then the count.
template <> struct SaveCodec<Game::RequestedItem> {
    static constexpr int Width = 2;
    static void Encode(const Game::RequestedItem& item, int* out) {
        out[0] = static_cast<int>(item.collectableType);
        out[1] = item.needed;
    }
    static void Decode(const int* in, Game::RequestedItem& item) {
        item.collectableType = static_cast<Game::Collectables::CollectableType>(in[0]);
        item.needed = in[1];
    }
};

} // namespace Save
