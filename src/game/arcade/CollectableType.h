#pragma once
// The kinds of factory items and the holders an item can sit on.
#include <array>
#include <cstdint>
#include <string_view>

namespace Game::Collectables {

enum class CollectableType : int32_t {
    Money = 0,      // a coin; worth 1 when it reaches the player
    Sample = 1,     // raw material of the card and figure machines
    Card = 2,       // a card of one of the card levels
    Monster = 3,    // a monster figure of one of the figure levels
    CardMerged = 4, // a card merged with a figure
    GoldenCard = 5, // a golden copy of a merged card
};
inline constexpr int kCollectableTypeCount = 6;

// None is an item idle in its pool; the factory uses PlayerCarrier, CollectingArea and
// CollectPoint; the other values are kept for their numbers.
enum class CollectableHolder : int32_t {
    None = 0,
    PlayerCarrier = 1,
    CollectingArea = 2,
    Waiter = 3,
    Drinking = 4,
    Bartender = 5,
    CollectPoint = 6,
    Transporter = 7,
};

inline constexpr std::array<std::string_view, kCollectableTypeCount> kCollectableTypeNames = {
    "Money", "Sample", "Card", "Monster", "CardMerged", "GoldenCard"};

inline constexpr int Index(CollectableType type) {
    return static_cast<int>(type);
}
inline constexpr std::string_view ToString(CollectableType type) {
    int i = Index(type);
    return i >= 0 && i < kCollectableTypeCount ? kCollectableTypeNames[i] : std::string_view("Unknown");
}
// Exact names only; false leaves out unchanged.
inline bool TryParse(std::string_view name, CollectableType& out) {
    for (int i = 0; i < kCollectableTypeCount; ++i)
        if (kCollectableTypeNames[i] == name) {
            out = static_cast<CollectableType>(i);
            return true;
        }
    return false;
}

// A per-kind table (counts, prices, bounds...), indexed by CollectableType.
template <class T> struct PerKind {
    std::array<T, kCollectableTypeCount> values{};
    T& operator[](CollectableType t) { return values[Index(t)]; }
    const T& operator[](CollectableType t) const { return values[Index(t)]; }
};

} // namespace Game::Collectables
