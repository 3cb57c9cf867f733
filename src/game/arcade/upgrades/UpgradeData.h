#pragma once
// The upgrade panel's designer data (assets/upgrades.json): per upgrade type
// its row label, the id of the row it shares, its icon and the price of each
// level on sale (the number of prices is the number of levels sold).
#include <array>
#include <string>
#include <vector>

#include "game/arcade/upgrades/UpgradeType.h"

namespace Game {

struct UpgradeData {
    struct UpgradeInfo {
        std::string name;
        int id = 0;       // two types with the same id share one row
        std::string icon; // Speed, Capacity, Card, Figure, Gear, Merge
        std::vector<int> prices;
    };
    std::string file = "upgrades.json";
    std::array<UpgradeInfo, kUpgradeTypeCount> upgradeInfos{};
    std::array<bool, kUpgradeTypeCount> present{};

    const UpgradeInfo* Find(UpgradeType t) const {
        int i = static_cast<int>(t);
        return i >= 0 && i < kUpgradeTypeCount && present[static_cast<size_t>(i)]
                   ? &upgradeInfos[static_cast<size_t>(i)]
                   : nullptr;
    }
};

} // namespace Game
