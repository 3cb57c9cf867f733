/*
 * Brings panel clicks to the owners that serve the type and keeps their levels in a save record. A
 * click reaches CheckUpgrade in each subscribed owner, and UpgradeWithKey runs where the upgrades
 * map has that type. Derived classes call ReadEntry for each level, then SaveIfExtended once, and
 * Store after a change. Scene actions run at once or by a delayed call that OnDestroy cancels.
 */
#include "game/arcade/upgrades/Upgradable.h"

#include <string>

#include "game/arcade/upgrades/UpgradeItemEvents.h"
#include "persistence/records/UpgradableSaveData.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace Game {

void Upgradable::Awake() {
    // Derived classes fill the map after this; until then Serves is false and clicks pass by.
    upgrades.clear();
    _clickToken = UpgradeItemEvents::OnUpgradeClicked.Subscribe([this](UpgradeType t) { CheckUpgrade(t); });
}

void Upgradable::OnDestroy() {
    UpgradeItemEvents::OnUpgradeClicked.Unsubscribe(_clickToken);
    engine::Tweens::Kill(this);
}

void Upgradable::CheckUpgrade(UpgradeType type) {
    if (Serves(type)) UpgradeWithKey(type);
    OnUpgradeFinished.Raise(true);
}

int Upgradable::LevelOf(UpgradeType type) const {
    auto it = upgrades.find(type);
    return it == upgrades.end() ? -1 : it->second;
}

void Upgradable::Run(size_t i) {
    const UpgradeActions& action = upgradeActions[i];
    if (action.delay == 0.0f) {
        for (const auto& call : action.upgradeEvent)
            if (call) call();
        return;
    }
    engine::Ref<Upgradable> self(this);
    engine::Tweens::DelayedCall(action.delay, [self, i] {
        Upgradable* u = self.Get();
        // The index is checked again because the action list may have changed during the delay.
        if (!u || i >= u->upgradeActions.size()) return;
        for (const auto& call : u->upgradeActions[i].upgradeEvent)
            if (call) call();
    }).SetTarget(this);
}

void Upgradable::OnUpgradeAction() {
    for (size_t i = 0; i < upgradeActions.size(); ++i)
        Run(i);
}

void Upgradable::ApplyUpgradeAction(int index, int level) {
    for (size_t i = 0; i < upgradeActions.size(); ++i)
        if (upgradeActions[i].index == index && upgradeActions[i].level == level) Run(i);
}

int Upgradable::ReadEntry(size_t index, int start) {
    if (!upgradableSaveData) return start;
    std::vector<int>& list = upgradableSaveData->saveData;
    // With the list {3}, index 1 and start 0 the result is {3, 0}; positions skipped before the
    // index are padded with 0.
    if (list.size() <= index) {
        // An older or shorter record: extended with the start value, never cleared.
        while (list.size() < index)
            list.push_back(0);
        list.push_back(start);
        _extended = true;
        return start;
    }
    int v = list[index];
    if (v < 0 || v > kMaxStoredLevel) {
        engine::Log::Error(engine::Log::Str("Stored upgrade level out of range: ", upgradableSaveData->name(),
                                            "[", std::to_string(index), "] = ", std::to_string(v)));
        // A negative level is replaced by the start value, while one too high is cut, so 5000
        // becomes 1000. The repair sets _extended as well, so it gets saved.
        v = v < 0 ? start : kMaxStoredLevel;
        list[index] = v;
        _extended = true;
    }
    return v;
}

void Upgradable::SaveIfExtended() {
    // One save covers all the ReadEntry calls made before it.
    if (_extended && upgradableSaveData) upgradableSaveData->Save();
    _extended = false;
}

void Upgradable::Store(std::initializer_list<int> levels) {
    if (!upgradableSaveData) return;
    std::vector<int>& list = upgradableSaveData->saveData;
    size_t i = 0;
    // Entries beyond the given levels stay in the record as they are.
    for (int v : levels) {
        if (list.size() <= i)
            list.push_back(v);
        else
            list[i] = v;
        ++i;
    }
    upgradableSaveData->Save();
}

} // namespace Game
