#pragma once
#include <memory>

namespace engine {
class World;
}
namespace Game {
struct GameContent;
}

// Builds a line-up of every monster form of the catalogue (base, merged and
// diamond), each idling on the ground under its name, with a camera and a sun
// that frame the whole line-up. For reviewing the monsters' looks at a glance.
void BuildMonsterLineup(engine::World& world, const Game::GameContent& content);
