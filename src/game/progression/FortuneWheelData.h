#pragma once
// The fortune wheel's designer data: its slices in order round the wheel
// (clockwise from the top), each with the prize it pays and how often it
// comes up relative to the others, and the feel of a spin.
#include <string_view>
#include <vector>

namespace Game {

struct FortuneWheelReward {
    enum class RewardType { Gem = 0, Gold = 1, Sample = 2 };
    RewardType type = RewardType::Gem;
    int amount = 0;
};

struct FortuneWheelSlice {
    FortuneWheelReward reward;
    int weight = 1; // relative chance; 0 shows the slice but never lands on it
};

struct FortuneWheelData {
    std::vector<FortuneWheelSlice> slices;
    float maxTurns = 2.0f;     // whole turns before the wheel settles (plus up to one more)
    float turnDuration = 5.0f; // seconds the wheel turns

    int TotalWeight() const {
        int total = 0;
        for (const FortuneWheelSlice& s : slices)
            total += s.weight;
        return total;
    }
};

std::string_view ToString(FortuneWheelReward::RewardType type);

} // namespace Game
