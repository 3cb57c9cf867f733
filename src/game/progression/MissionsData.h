#pragma once
// The designed missions and the reward track beside them, parallel lists:
// reward i belongs to position i, and pages are groups of five positions.
#include <vector>

#include "game/progression/Mission.h"
#include "game/progression/MissionReward.h"

namespace Game {

struct MissionsData {
    static constexpr int kPageSize = 5;

    std::vector<Mission> missions;
    std::vector<MissionReward> rewards;
};

} // namespace Game
