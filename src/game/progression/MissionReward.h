#pragma once
// The reward at one position of the missions' reward track: gems, or a player
// skin named by its skin name.
#include <cstdint>
#include <string>

namespace Game {

struct MissionReward {
    enum class RewardType : int32_t { Gem = 0, Character = 1 };

    int amount = 0;
    RewardType type = RewardType::Gem;
    // Name of the picture shown in the reward slot.
    std::string sprite;
    // The skin a Character reward opens.
    std::string characterName;
};

} // namespace Game
