/*
 * Steps through the sites by index: Awake hides them all and reveals the first, and each building
 * created afterwards reveals the next.
 */
#include "game/arcade/sites/UnlockSystem.h"

#include "game/arcade/sites/BuildableArea.h"
#include "platform/core/GameObject.h"

namespace Game {

void UnlockSystem::Awake() {
    unlockIndex = -1;
    for (BuildableArea* site : unlockOrder)
        if (site) site->gameObject()->SetActive(false);
    Unlock();
    // The event is shared by all sites and doesn't say which was built, so each raise moves the
    // index on by one.
    _created = BuildableArea::OnCreateBuilding.Subscribe([this] { Unlock(); });
}

void UnlockSystem::Start() {
    for (BuildableArea* site : unlockOrder)
        if (site && !site->isCreated && site->targetBuilding) site->targetBuilding->SetActive(false);
}

void UnlockSystem::OnDestroy() {
    BuildableArea::OnCreateBuilding.Unsubscribe(_created);
    unlockIndex = -1;
}

void UnlockSystem::Unlock() {
    ++unlockIndex;
    // Past the last site the index still rises, but nothing is raised or shown.
    if (unlockIndex >= static_cast<int>(unlockOrder.size())) return;
    OnUnlock.Raise();
    if (BuildableArea* site = unlockOrder[static_cast<size_t>(unlockIndex)])
        site->gameObject()->SetActive(true);
}

} // namespace Game
