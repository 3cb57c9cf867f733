#pragma once
// The level number shown to the player, kept in the preference key "Level"
// (1 on a fresh install, stored at the first read).
#include <string_view>

namespace Save {

class LevelSaveData {
public:
    static constexpr std::string_view Level = "Level";

    static int GetLevel();
    static void SetLevel(int level);
    // Stores level + 1 and returns it.
    static int IncreaseLevel();
    // Stores max(level - 1, 1) and returns it.
    static int DecreaseLevel();
};

} // namespace Save
