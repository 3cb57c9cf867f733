#pragma once
// Puts the factory's guide and reward offers onto the built floor: the
// first-visit steps with their hints (a bouncing arrow, a floor ring and a
// label over each watched object) under their controller, and the rewarded
// crate and the fortune-wheel pad where the layout places them.
#include "game/arcade/FactoryLayout.h"

namespace engine {
class Transform;
}

namespace Game {

class FactoryGuidesScene {
public:
    // root: the factory's root, with the machines, sellers and the start pile already built.
    static void Build(const FactoryLayout& layout, engine::Transform* root);
};

} // namespace Game
