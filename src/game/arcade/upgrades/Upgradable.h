#pragma once
// Base of every upgradable thing of the factory (the player, the card, figure
// and merge machines). It serves some upgrade types, keeps their levels in
// `upgrades` and in its UpgradableSaveData record, and applies a level the
// moment the panel sells one (UpgradeItemEvents::OnUpgradeClicked).
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "game/arcade/upgrades/UpgradeType.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

class UpgradableSaveData;
class UpgradeArea;

class Upgradable : public engine::Component {
public:
    // Raised after every click on every owner (true: the panel shows again with fresh rows).
    static inline engine::Event<bool> OnUpgradeFinished;
    static inline engine::Event<bool> isUpgradeShown;
    engine::Event<> OnUpgraded;

    // Scene-bound calls run at a level change: all of them (OnUpgradeAction) or those
    // matching an index and a level (ApplyUpgradeAction); delay in seconds of game time.
    struct UpgradeActions {
        float delay = 0.0f;
        int index = 0;
        int level = 0;
        std::vector<std::function<void()>> upgradeEvent;
    };
    using Upgrades = std::map<UpgradeType, int>;

    // Levels read from a save are kept within 0..kMaxStoredLevel.
    static constexpr int kMaxStoredLevel = 1000;

    UpgradeArea* upgradeArea = nullptr;
    std::vector<UpgradeActions> upgradeActions;
    Upgrades upgrades; // the level of each type this owner serves
    UpgradableSaveData* upgradableSaveData = nullptr;

    virtual void SaveData() = 0;
    virtual void LoadData() = 0;
    virtual void UpgradeWithKey(UpgradeType type) = 0;
    virtual void OnUpgrade() {}
    virtual void ApplyUpgradeAction(int index, int level);

    void CheckUpgrade(UpgradeType type);
    void OnUpgradeAction();
    bool Serves(UpgradeType type) const { return upgrades.count(type) != 0; }
    // The current level of a type this owner serves, -1 otherwise.
    int LevelOf(UpgradeType type) const;

protected:
    void Awake() override;
    void OnDestroy() override;

    // The stored entry at `index` within 0..kMaxStoredLevel (logged when out of range);
    // appends `start` and returns it when the list is shorter.
    int ReadEntry(size_t index, int start);
    // Writes the levels into the record in order and saves it.
    void Store(std::initializer_list<int> levels);
    // Saves the record when ReadEntry had to extend it.
    void SaveIfExtended();

private:
    void Run(size_t i);
    engine::EventToken _clickToken;
    bool _extended = false;
};

} // namespace Game
