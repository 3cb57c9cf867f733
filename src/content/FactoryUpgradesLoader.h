#pragma once
// Reads the factory's upgrades: the "upgrades" section of the factory layout
// (level areas, the scooter's area, decor areas, upgrade pads) and the upgrade
// panel's table assets/upgrades.json.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/ContentDiagnostics.h"
#include "game/arcade/upgrades/UpgradeData.h"
#include "game/arcade/upgrades/UpgradesLayout.h"

namespace Game {

class ContentReader;

class FactoryUpgradesLoader {
public:
    static constexpr const char* kFile = "upgrades.json";
    // The layout's section, at path "upgrades" of the factory file being read.
    static void ReadSection(const nlohmann::json& section, ContentReader& r, FactoryUpgrades& out);
    static void Read(std::string_view json, const std::string& file, UpgradeData& out,
                     ContentDiagnostics& diagnostics);
};

} // namespace Game
