/*
 * Holds a machine's model and speed levels and keeps the producer, its look, its label and the
 * save record in step with them. Awake loads the record before it subscribes to the level area.
 * Model levels then arrive in two ways: one step at a time from the panel through UpgradeWithKey,
 * or as an absolute level from the area through SetModelLevel.
 */
#include "game/arcade/upgrades/ModelProducerUpgrade.h"

#include <algorithm>
#include <string>

#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/ModelProducer.h"
#include "game/arcade/upgrades/UpgradeArea.h"
#include "persistence/records/UpgradeSave.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace Game {

void ModelProducerUpgrade::Awake() {
    // The base clears the upgrades map, so it must run before the entries below are filled.
    Upgradable::Awake();
    if (upgradeSave && upgradeSave->money.empty())
        upgradeSave->money = CurrentArcadeSettings().bandModelUpgradePrices;
    // The producer's own level is the start value that ReadEntry falls back on when the record has
    // no entry.
    if (cardProducer) modelLevel = cardProducer->level;
    LoadData();
    upgrades[UpgradeType::ModelLevel] = modelLevel;
    upgrades[UpgradeType::ModelBandSpeed] = speedLevel;
    if (upgradeArea)
        _areaToken = upgradeArea->OnUpgrade.Subscribe([this](int level) { SetModelLevel(level); });
}

void ModelProducerUpgrade::OnDestroy() {
    if (upgradeArea) upgradeArea->OnUpgrade.Unsubscribe(_areaToken);
    Upgradable::OnDestroy();
}

void ModelProducerUpgrade::LoadData() {
    modelLevel = std::min(ReadEntry(0, modelLevel), maxLevel);
    speedLevel = ReadEntry(1, speedLevel);
    if (cardProducer) {
        cardProducer->UpdatModelProduceLevel(modelLevel);
        cardProducer->UpdateProductionSpeed(speedLevel);
    }
    ApplyLevel();
    SaveIfExtended();
    OnUpgraded.Raise();
}

void ModelProducerUpgrade::SaveData() {
    upgrades[UpgradeType::ModelLevel] = modelLevel;
    upgrades[UpgradeType::ModelBandSpeed] = speedLevel;
    Store({modelLevel, speedLevel});
}

void ModelProducerUpgrade::UpgradeWithKey(UpgradeType type) {
    OnUpgrade();
    if (type == UpgradeType::ModelBandSpeed)
        UpgradeCardSpeed();
    else if (type == UpgradeType::ModelLevel)
        UpgradeCardLevel();
}

void ModelProducerUpgrade::UpgradeCardLevel() {
    if (modelLevel >= maxLevel) return;
    ++modelLevel;
    if (cardProducer) cardProducer->UpdatModelProduceLevel(modelLevel);
    ApplyLevel();
    SaveData();
    OnUpgraded.Raise();
}

void ModelProducerUpgrade::UpgradeCardSpeed() {
    ++speedLevel;
    if (cardProducer) cardProducer->UpdateProductionSpeed(speedLevel);
    OnUpgraded.Raise();
    SaveData();
}

void ModelProducerUpgrade::SetModelLevel(int level) {
    // The area reports -1 while its first price is unpaid, which becomes 0 here.
    level = std::clamp(level, 0, maxLevel);
    if (level < modelLevel) return; // already higher (bought in the panel)
    bool changed = level != modelLevel;
    modelLevel = level;
    if (cardProducer && changed) cardProducer->UpdatModelProduceLevel(modelLevel);
    // The scene's actions run even when the level is the one already held, so an area that reports
    // it again after a restart still triggers them.
    OnUpgradeAction();
    if (changed) SaveData();
    OnUpgraded.Raise();
    ApplyLevel();
}

void ModelProducerUpgrade::ApplyLevel() {
    if (!upgrradeMats.empty()) {
        // With fewer materials than levels the last one is reused: level 2 with two materials
        // gives index 1.
        size_t i = static_cast<size_t>(std::min<int>(modelLevel, static_cast<int>(upgrradeMats.size()) - 1));
        for (engine::MeshRenderer* r : renderers)
            if (r) r->SetSharedMaterial(upgrradeMats[i]);
    }
    // Levels count from 0 but are shown from 1, so level 0 reads "LV 1".
    if (levelLabel) levelLabel->SetText("LV " + std::to_string(modelLevel + 1));
}

} // namespace Game
