/*
 * Keeps a list of monster kinds with their power, picture and open or locked state, and drives the
 * panel that goes with it. InitMonsterList builds the whole list when the remote configuration
 * finishes; after that UnlockMonster edits single items in place as unlock events arrive. Both
 * raise OnItemsChanged once their edits are done, which tells readers of items() to look again.
 * Opening and closing leave the items alone and deal with the panel, the ads and the open flag.
 */
#include "game/progression/MonsterListController.h"

#include <algorithm>

#include "game/battle/MonstersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/progression/MonsterUnlocker.h"
#include "persistence/RemoteConfig.h"
#include "platform/core/GameObject.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"

namespace Game {

MonstersManager* MonsterListController::Catalogue() const {
    if (monstersManager) return monstersManager;
    GameManager* gm = GameManager::Instance;
    return gm && gm->gameplayController
               ? dynamic_cast<MonstersManager*>(gm->gameplayController->monstersManager)
               : nullptr;
}

void MonsterListController::Awake() {
    _remoteToken = RemoteConfig::OnRemoteConfigFinished.Subscribe([this](bool) { InitMonsterList(); });
    _unlockToken = MonsterUnlocker::OnMonsterUnlock.Subscribe(this, &MonsterListController::UnlockMonster);
    if (panel) panel->SetActive(false);
}

void MonsterListController::OnDestroy() {
    RemoteConfig::OnRemoteConfigFinished.Unsubscribe(_remoteToken);
    MonsterUnlocker::OnMonsterUnlock.Unsubscribe(_unlockToken);
}

void MonsterListController::InitMonsterList() {
    // Cleared before the catalogue check, so without a catalogue the list ends up empty and no
    // event is raised.
    _monsterUnlockItems.clear();
    MonstersManager* catalogue = Catalogue();
    if (!catalogue) return;
    for (int v = 0; v < FollowerController::kFollowerTypeCount; ++v) {
        const auto type = static_cast<FollowerType>(v);
        const FollowerCreationData* data = catalogue->GetFollowerCreationDataOfType(type, false, false);
        // A kind without creation data gets no item, so the list can be shorter than
        // kFollowerTypeCount.
        if (!data) continue;
        MonsterUnlockItem item;
        item.followerType = type;
        item.power = catalogue->GetPowerOfType(type);
        const bool open = MonsterUnlocker::IsUnlocked(type);
        item.unlockType =
            open ? MonsterUnlockItem::UnlockType::Unlocked : MonsterUnlockItem::UnlockType::Locked;
        item.monster = open ? data->sprite : data->spriteGrey;
        _monsterUnlockItems.push_back(std::move(item));
    }
    // Stable, so kinds of equal power keep their enum order: powers 5, 3, 5 for kinds 0, 1, 2 give
    // the order 1, 0, 2.
    std::stable_sort(
        _monsterUnlockItems.begin(), _monsterUnlockItems.end(),
        [](const MonsterUnlockItem& a, const MonsterUnlockItem& b) { return a.power < b.power; });
    OnItemsChanged.Raise();
}

void MonsterListController::UnlockMonster(const UnlockableMonster& monster) {
    for (MonsterUnlockItem& item : _monsterUnlockItems)
        if (item.followerType == monster.type) {
            // The state changes even when the catalogue or the kind's data cannot be found; the
            // item then keeps the picture it had. Power is untouched, so the sort order still
            // holds.
            item.unlockType = MonsterUnlockItem::UnlockType::Unlocked;
            if (MonstersManager* catalogue = Catalogue())
                if (const FollowerCreationData* d =
                        catalogue->GetFollowerCreationDataOfType(monster.type, false, false))
                    item.monster = d->sprite;
            OnItemsChanged.Raise();
            return;
        }
}

void MonsterListController::OpenMonsterList() {
    GameManager* gm = GameManager::Instance;
    if (ZeltoSDKManager* ads =
            gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr) {
        ads->ShowInterAd();
        ads->ShowBigNative();
    }
    Analytics::DesignEvent("MonsterListOpened");
    _open = true;
    if (panel) panel->SetActive(true);
}

void MonsterListController::CloseMonsterList() {
    GameManager* gm = GameManager::Instance;
    if (ZeltoSDKManager* ads =
            gm && gm->gameplayController ? gm->gameplayController->zeltoSDKManager : nullptr)
        ads->HideBigNativeShowBanner();
    _open = false;
    if (panel) panel->SetActive(false);
}

} // namespace Game
