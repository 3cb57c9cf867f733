/*
 * Finds the next boss level within a short look-ahead and lays the levels onto the strip's nodes
 * from the boss end backwards. The parameterless UpdateState finds the level source and hands its
 * numbers to the other overload, which fills the nodes through SetItem and pins the current one.
 * Without a source, a boss or nodes, ShowStrip(false) hides the nodes.
 */
#include "game/battle/BossUI.h"

#include "game/battle/BossUIItem.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "platform/core/GameObject.h"

namespace Game {

namespace {

bool IsBoss(const LevelData* level) {
    return level && level->isBossLevel;
}

} // namespace

void BossUI::ShowStrip(bool shown) {
    _shown = shown;
    for (BossUIItem* item : bossUIItems)
        if (item && !shown) item->gameObject()->SetActive(false);
}

void BossUI::UpdateState() {
    LevelController* levels = levelController;
    if (!levels && GameManager::Instance && GameManager::Instance->gameplayController)
        levels = dynamic_cast<LevelController*>(GameManager::Instance->gameplayController->levelController);
    if (!levels) {
        ShowStrip(false);
        return;
    }
    UpdateState(levels->levelCount(), levels->MaxLevel(), [levels](int n) { return levels->GetLevel(n); });
}

void BossUI::UpdateState(int level, int maxLevel, const std::function<const LevelData*(int)>& getLevel) {
    constexpr int kSearch = 5;
    int offset = -1;
    // With level 7 and maxLevel 10 this reads 7, 8 and 9 and then stops; a boss at 9 gives offset
    // 2.
    for (int i = 0; i < kSearch; ++i) {
        if (IsBoss(getLevel(level + i))) {
            offset = i;
            break;
        }
        if (level + i + 1 >= maxLevel) break;
    }
    if (offset < 0 || bossUIItems.empty()) {
        ShowStrip(false);
        return;
    }
    _shown = true;
    int a = level + offset;
    // With five nodes, level 12 and the boss at 14, nodes 4, 3 and 2 get 14, 13 and 12, and nodes
    // 1 and 0 get the earlier levels 11 and 10.
    for (int j = static_cast<int>(bossUIItems.size()) - 1; j >= 0; --j, --a) {
        const LevelData* data = getLevel(a);
        SetItem(j, data, a);
        // The pin comes after SetItem, whose item setters switch it off.
        if (a == level && bossUIItems[static_cast<size_t>(j)])
            bossUIItems[static_cast<size_t>(j)]->ActivatePin();
        // An earlier boss ends the walk, and its own node, just filled, is hidden with those
        // before it. The last node is exempt because it holds the boss ahead.
        if (IsBoss(data) && j != static_cast<int>(bossUIItems.size()) - 1) {
            DisableItems(j);
            break;
        }
    }
}

void BossUI::SetItem(int j, const LevelData* level, int currentLevelCount) {
    if (j < 0 || j >= static_cast<int>(bossUIItems.size())) return;
    BossUIItem* item = bossUIItems[static_cast<size_t>(j)];
    if (!item) return;
    item->gameObject()->SetActive(true);
    if (IsBoss(level))
        item->SetBossLevel(level->bossIcon);
    else if (level && level->isDiamond)
        item->SetDiamondLevel();
    else
        item->SetDefaultLevel(currentLevelCount);
}

void BossUI::DisableItems(int i) {
    for (int k = 0; k <= i && k < static_cast<int>(bossUIItems.size()); ++k)
        if (BossUIItem* item = bossUIItems[static_cast<size_t>(k)]) item->gameObject()->SetActive(false);
}

} // namespace Game
