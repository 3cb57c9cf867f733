/*
 * Keeps the merge machine's speed level and hands it to the producer on load and after each
 * purchase.
 */
#include "game/arcade/upgrades/MergeCardUpgrade.h"

#include "game/arcade/MergeCardProducer.h"

namespace Game {

void MergeCardUpgrade::Start() {
    LoadData();
    // This key makes Serves accept the type. The base Awake clears the map, so it has to be filled
    // later than that.
    upgrades[UpgradeType::ConnectBandSpeed] = speedLevel;
}

void MergeCardUpgrade::LoadData() {
    speedLevel = ReadEntry(0, speedLevel);
    if (cardProducer) cardProducer->UpdateProductionSpeed(speedLevel);
    SaveIfExtended();
}

void MergeCardUpgrade::SaveData() {
    upgrades[UpgradeType::ConnectBandSpeed] = speedLevel;
    Store({speedLevel});
}

void MergeCardUpgrade::UpgradeWithKey(UpgradeType type) {
    OnUpgrade();
    if (type == UpgradeType::ConnectBandSpeed) UpgradeCardSpeed();
}

void MergeCardUpgrade::UpgradeCardSpeed() {
    ++speedLevel;
    if (cardProducer) cardProducer->UpdateProductionSpeed(speedLevel);
    OnUpgraded.Raise();
    SaveData();
}

} // namespace Game
