/*
 * Forwards reads and writes of the player's level to PlayerPrefKeys, so both classes work on one
 * stored value.
 */
#include "persistence/LevelSaveData.h"

#include <algorithm>

#include "persistence/PlayerPrefKeys.h"

namespace Save {

// Stops the build if the two key names ever differ.
static_assert(LevelSaveData::Level == Game::PlayerPrefKeys::Level);

int LevelSaveData::GetLevel() {
    return Game::PlayerPrefKeys::GetLevel();
}

void LevelSaveData::SetLevel(int level) {
    Game::PlayerPrefKeys::SetLevel(level);
}

int LevelSaveData::IncreaseLevel() {
    // GetLevel returns at most MaxLevel, so the sum fits in an int before it is capped.
    const int level = std::min(GetLevel() + 1, Game::PlayerPrefKeys::MaxLevel);
    SetLevel(level);
    return level;
}

int LevelSaveData::DecreaseLevel() {
    const int level = std::max(GetLevel() - 1, 1);
    SetLevel(level);
    return level;
}

} // namespace Save
