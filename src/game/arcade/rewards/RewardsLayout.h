#pragma once
// Where the factory's reward offers stand, as read from the factory layout:
// the rewarded crate of samples and the fortune-wheel pad (its sample prizes
// land on a stack beside it). Positions are in the factory's space.
#include "platform/math/Vector3.h"

namespace Game {

struct FactoryRewardSpot {
    bool present = false;
    engine::Vector3 position;
};

struct FactoryRewards {
    FactoryRewardSpot rewardedPack;
    FactoryRewardSpot wheelPad;
};

} // namespace Game
