/*
 * Numbers the sound-effect kinds from 0 to 14 without gaps, so a kind's value can index the arrays
 * AudioController sizes with kAudioTypeCount; a new kind needs the count raised with it.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace Game {

// Kinds of sound effect the game asks for.
enum class AudioType : int32_t {
    CollectCard = 0,
    CollectGood = 1,
    CollectBad = 2,
    TapUIButton = 3,
    Win = 4,
    Lose = 5,
    Footsteps = 6,
    MonsterAttack = 7,
    MonsterDie = 8,
    MonsterSpawn = 9,
    HitObstacle = 10,
    CardPlacement = 11,
    MonsterMerge = 12,
    KeyCollect = 13,
    ArcadeCollect = 14,
};

inline constexpr int kAudioTypeCount = 15;

std::string_view ToString(AudioType type);
std::optional<AudioType> AudioTypeFromString(std::string_view name);

} // namespace Game
