#pragma once
// One entry of the monster unlock order: a kind and the number of won levels it
// takes to unlock after the one before it.
#include <memory>

#include "game/battle/FollowerController.h"

namespace engine {
class Sprite;
}

namespace Game {

struct UnlockableMonster {
    int levelsToUnlock = 0;
    FollowerType type = FollowerType::None;
    std::shared_ptr<engine::Sprite> sprite;
    bool isUnlocked = false;
};

} // namespace Game
