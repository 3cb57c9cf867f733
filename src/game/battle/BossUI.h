#pragma once
// The menu's strip of the levels up to the next boss level: it ends at the next
// boss, flags the current level and shows no level from before the previous
// boss. Hidden when no boss level lies within the next five levels of the order.
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace Game {

class BossUIItem;
class LevelController;
struct LevelData;

class BossUI : public engine::Component {
public:
    // The nodes in strip order; the last one is the boss end.
    std::vector<BossUIItem*> bossUIItems;
    // Where the levels come from (the hub's level controller when null).
    LevelController* levelController = nullptr;

    // Called when the menu is shown.
    void UpdateState();
    // The strip for current level number `level` of `maxLevel` ordered levels;
    // getLevel(n) is the definition of level number n.
    void UpdateState(int level, int maxLevel, const std::function<const LevelData*(int)>& getLevel);
    void SetItem(int j, const LevelData* level, int currentLevelCount);
    // Hides nodes 0 to i.
    void DisableItems(int i);
    void IncreaseLevel() {}
    void RefreshLevels() {}

    bool isStripShown() const { return _shown; }

private:
    void ShowStrip(bool shown);

    bool _shown = false;
};

} // namespace Game
