#pragma once
// Builds the factory scene ("ArcadeIdle") from the checked layout: the floor
// with its walls and walkways, the player, the item registry with its pools,
// the machines with their stacks and animations, the sellers, the truck and
// the scenery, all under one root with the mode's controller.
#include "game/arcade/FactoryLayout.h"

namespace engine {
class Transform;
}

namespace Game {

class ArcadeIdleController;

class FactoryScene {
public:
    static constexpr int kBuildIndex = 2;
    static constexpr const char* kName = "ArcadeIdle";
    // Physics layers the player's contacts are told apart by.
    static constexpr int kLooseItemLayer = 8;
    static constexpr int kPickUpZoneLayer = 18;

    static ArcadeIdleController* Build(const FactoryLayout& layout);
};

} // namespace Game
