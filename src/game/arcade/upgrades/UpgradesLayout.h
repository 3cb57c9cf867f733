#pragma once
// Where the factory's upgrades stand (the "upgrades" section of the factory
// layout): the level areas of the card and figure machines, the scooter's
// area, the decor areas with the decorations they reveal, and the upgrade
// pads with the types each sells. Positions are metres in the factory's space.
#include <string>
#include <vector>

#include "game/arcade/upgrades/UpgradeType.h"
#include "platform/math/Vector3.h"

namespace Game {

struct FactoryLevelArea {
    std::string name;    // also the key of its saved record
    std::string machine; // the Card or Model machine it raises
    engine::Vector3 position;
};

struct FactoryScooterArea {
    std::string name = "ScooterArea";
    engine::Vector3 position;
};

struct FactoryDecorItem {
    std::string kind; // Crate, Barrel, TrafficCone, Bush, LampPost, TreeRound, TreePine, Flowers, Rock
    engine::Vector3 position;
    float rotation = 0.0f;
};

struct FactoryDecorArea {
    std::string name;
    int prices = 1; // which decorUnlockPrices list of the settings (1, 2 or 3)
    engine::Vector3 position;
    std::vector<FactoryDecorItem> decorations; // one per price, in unlock order
};

struct FactoryUpgradePad {
    int id = 0;
    std::string name;
    engine::Vector3 position;
    std::vector<UpgradeType> types; // the rows of its panel, in order
};

struct FactoryUpgrades {
    float areaSize = 1.6f; // the square of a level area or pad
    std::vector<FactoryLevelArea> levelAreas;
    bool hasScooter = false;
    FactoryScooterArea scooter;
    std::vector<FactoryDecorArea> decorAreas;
    std::vector<FactoryUpgradePad> pads;
};

} // namespace Game
