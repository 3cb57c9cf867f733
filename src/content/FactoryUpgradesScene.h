#pragma once
// Adds the factory's upgrades to the built factory scene: an upgrade owner on
// the player and on each machine (with its saved record), the level areas of
// the card and figure machines, the scooter (its area and the model the player
// rides), the decor areas with their decorations, and the upgrade pads.
#include "game/arcade/FactoryLayout.h"

namespace engine {
class Transform;
}

namespace Game {

class ArcadeIdleController;

class FactoryUpgradesScene {
public:
    // root: the factory's root (its children include the machines by name and the player).
    static void Build(const FactoryLayout& layout, engine::Transform* root, ArcadeIdleController* controller);
};

} // namespace Game
