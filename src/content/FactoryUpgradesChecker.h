#pragma once
// Checks the factory's upgrades against the layout and the upgrade table:
// level areas name an existing card or figure machine, price lists have one
// entry per level and no negative price, decor areas have one decoration per
// price, pads sell types the table prices, and nothing stands off the floor or
// on a machine or another area.
#include "content/ContentDiagnostics.h"
#include "game/arcade/FactoryLayout.h"
#include "game/arcade/upgrades/UpgradeData.h"

namespace Game {

class FactoryUpgradesChecker {
public:
    static constexpr const char* kDecorKinds[] = {"Crate",     "Barrel",   "TrafficCone", "Bush", "LampPost",
                                                  "TreeRound", "TreePine", "Flowers",     "Rock"};
    static constexpr const char* kIcons[] = {"Speed", "Capacity", "Card", "Figure", "Gear", "Merge"};

    // True when nothing is wrong; problems name the file and the field.
    static bool Check(const FactoryLayout& layout, const UpgradeData& data, ContentDiagnostics& diagnostics);
};

} // namespace Game
