#pragma once
// The runner's crowd layout as the designers set it (assets/crowd.json): the
// slots behind the runner, in the order newcomers fill them.
#include <vector>

#include "platform/math/Vector3.h"

namespace Game {

struct CrowdContent {
    struct Slot {
        engine::Vector3 position; // local, under the runner's follower anchor
        engine::Vector3 rotation; // Euler degrees
    };
    std::vector<Slot> followerSlots;
};

} // namespace Game
