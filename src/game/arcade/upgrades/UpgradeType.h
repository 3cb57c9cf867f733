#pragma once
// The seven kinds of upgrade the factory sells, stored as 32-bit values.
#include <cstdint>
#include <string_view>

namespace Game {

enum class UpgradeType : int32_t {
    CardLevel = 0,        // the card machine makes the next card level
    ModelLevel = 1,       // the figure machine makes the next figure level
    PlayerSpeed = 2,      // walking multiplier 1 + 0.075 x level
    PlayerCapacity = 3,   // one more item per stack column
    CardBandSpeed = 4,    // card machine speed 1 + 0.1 x level
    ModelBandSpeed = 5,   // figure machine speed 1 + 0.1 x level
    ConnectBandSpeed = 6, // merge machine speed 1 + 0.1 x level
};

inline constexpr int kUpgradeTypeCount = 7;

inline constexpr std::string_view ToString(UpgradeType t) {
    switch (t) {
    case UpgradeType::CardLevel:
        return "CardLevel";
    case UpgradeType::ModelLevel:
        return "ModelLevel";
    case UpgradeType::PlayerSpeed:
        return "PlayerSpeed";
    case UpgradeType::PlayerCapacity:
        return "PlayerCapacity";
    case UpgradeType::CardBandSpeed:
        return "CardBandSpeed";
    case UpgradeType::ModelBandSpeed:
        return "ModelBandSpeed";
    case UpgradeType::ConnectBandSpeed:
        return "ConnectBandSpeed";
    }
    return "?";
}

inline bool TryParse(std::string_view name, UpgradeType& out) {
    for (int i = 0; i < kUpgradeTypeCount; ++i)
        if (ToString(static_cast<UpgradeType>(i)) == name) {
            out = static_cast<UpgradeType>(i);
            return true;
        }
    return false;
}

} // namespace Game
