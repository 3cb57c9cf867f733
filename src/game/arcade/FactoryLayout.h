#pragma once
// The designed factory floor, as read from assets/factory.json: the mode's
// settings, the items, the machines with their stacks, the sellers, the truck,
// walkways, scenery and the camera's framing. Positions are metres in the
// factory's own space (x right, z away from the camera); stack offsets are in
// their machine's space; rotations are degrees about the vertical.
#include <string>
#include <vector>

#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/CollectableType.h"
#include "game/arcade/guides/TutorialLayout.h"
#include "game/arcade/rewards/RewardsLayout.h"
#include "game/arcade/sites/FactorySite.h"
#include "game/arcade/upgrades/UpgradesLayout.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Game {

struct FactoryItem {
    Collectables::CollectableType type = Collectables::CollectableType::Sample;
    engine::Vector3 size{0.4f, 0.3f, 0.4f}; // the item's box
    int poolSize = 0;
};

struct FactoryStack {
    engine::Vector3 position; // of the stack's first slot corner (its machine's space for machine stacks)
    int maxSize = 10;
    bool is3D = true;
    int rowCount = 2;
    int columnCount = 2;
    float offset = 0.05f;
};

struct FactoryMachine {
    enum class Kind { Card, Model, Merge, Golden };
    std::string name;
    Kind kind = Kind::Card;
    engine::Vector3 position;
    float rotation = 0.0f;
    engine::Vector2 size{2.4f, 2.0f}; // footprint: width (x) and depth (z)
    engine::Color color{0.95f, 0.55f, 0.25f, 1.0f};
    std::vector<Collectables::CollectableType> inputs; // input stacks in order
    Collectables::CollectableType product = Collectables::CollectableType::Card;
    int collectableNeededForProduction = 1;
    float produceSeconds = 1.4f;   // length of the "Produce" animation
    float collectorSeconds = 0.5f; // the drop-off area's first delay
    int level = 0;
    std::vector<FactoryStack> inputStacks; // one per input
    FactoryStack output;
};

struct FactorySeller {
    std::string name;
    engine::Vector3 position;
    float rotation = 0.0f;
    engine::Vector2 size{2.4f, 2.4f};
    std::vector<Collectables::CollectableType> buys; // preferred last
    FactoryStack coinStack;                          // in the seller's space
    bool isTruck = false;
    FactoryStack loadCard, loadMonster; // truck only, in the seller's space
};

// A timed source: one item every productionDuration onto its own stack.
struct FactorySpawner {
    std::string name;
    Collectables::CollectableType type = Collectables::CollectableType::Sample;
    engine::Vector3 position;
    float productionDuration = 3.0f;
    FactoryStack stack; // in the spawner's space
};

struct FactoryLooseItem {
    Collectables::CollectableType type = Collectables::CollectableType::Sample;
    engine::Vector3 position;
};

struct FactoryDecor {
    std::string kind; // Crate, Barrel, TrafficCone, Bush, LampPost, Shelf
    engine::Vector3 position;
    float rotation = 0.0f;
};

struct FactoryPath {
    engine::Vector3 from, to;
    float width = 1.4f;
};

struct FactoryCamera {
    engine::Vector3 offset{0.0f, 13.0f, -9.0f}; // from the player, world axes
    float fieldOfView = 45.0f;
    float damping = 0.35f;
};

struct FactoryLayout {
    std::string file = "factory.json";
    ArcadeIdleSettings settings;
    engine::Vector3 origin{2000.0f, 0.0f, 0.0f}; // where the floor sits in the world
    engine::Vector2 floorSize{16.0f, 22.0f};
    engine::Vector3 playerStart;
    FactoryCamera camera;
    std::vector<FactoryItem> items;
    std::vector<std::string> figureNames; // one per figure level
    FactoryStack startPile;
    std::vector<FactoryMachine> machines;
    std::vector<FactorySeller> sellers;
    std::vector<FactorySpawner> spawners;
    engine::Vector3 goldenPad;
    std::vector<FactoryLooseItem> looseItems;
    std::vector<FactoryDecor> decor;
    std::vector<FactoryPath> paths;
    FactoryTutorial tutorial; // the first-visit guide
    FactoryRewards rewards;   // the rewarded crate and the wheel pad
    FactoryUpgrades upgrades;
    FactorySites sites; // building sites, revealed one by one

    const FactoryItem* FindItem(Collectables::CollectableType type) const {
        for (const FactoryItem& i : items)
            if (i.type == type) return &i;
        return nullptr;
    }
    static const char* KindName(FactoryMachine::Kind kind) {
        switch (kind) {
        case FactoryMachine::Kind::Card:
            return "Card";
        case FactoryMachine::Kind::Model:
            return "Model";
        case FactoryMachine::Kind::Merge:
            return "Merge";
        case FactoryMachine::Kind::Golden:
            return "Golden";
        }
        return "?";
    }
};

} // namespace Game
