/*
 * Keeps the card level and band speed of a producer, applies them to it and stores them. Levels
 * arrive by two paths: UpgradeWithKey raises one by a single step, while the upgrade area sets the
 * card level directly through SetCardLevel. Both end with the producer updated and the change
 * saved.
 */
#include "game/arcade/upgrades/CardProducerUpgrade.h"

#include <algorithm>
#include <string>

#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/CardProducer.h"
#include "game/arcade/upgrades/UpgradeArea.h"
#include "persistence/records/UpgradeSave.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace Game {

void CardProducerUpgrade::Awake() {
    Upgradable::Awake();
    if (upgradeSave && upgradeSave->money.empty())
        upgradeSave->money = CurrentArcadeSettings().bandCardUpgradePrices;
    // The producer's own level is taken before LoadData, which passes it to ReadEntry along with
    // the entry's index.
    if (cardProducer) cardLevel = cardProducer->level;
    LoadData();
    upgrades[UpgradeType::CardLevel] = cardLevel;
    upgrades[UpgradeType::CardBandSpeed] = speedLevel;
    if (upgradeArea)
        _areaToken = upgradeArea->OnUpgrade.Subscribe([this](int level) { SetCardLevel(level); });
}

void CardProducerUpgrade::OnDestroy() {
    if (upgradeArea) upgradeArea->OnUpgrade.Unsubscribe(_areaToken);
    Upgradable::OnDestroy();
}

void CardProducerUpgrade::LoadData() {
    // Entry 0 is the card level and entry 1 the speed, the order Store writes in SaveData. A
    // stored card level above maxLevel is lowered to it.
    cardLevel = std::min(ReadEntry(0, cardLevel), maxLevel);
    speedLevel = ReadEntry(1, speedLevel);
    if (cardProducer) {
        cardProducer->UpdatCardProduceLevel(cardLevel);
        cardProducer->UpdateProductionSpeed(speedLevel);
    }
    ApplyLevel();
    SaveIfExtended();
}

void CardProducerUpgrade::SaveData() {
    upgrades[UpgradeType::CardLevel] = cardLevel;
    upgrades[UpgradeType::CardBandSpeed] = speedLevel;
    Store({cardLevel, speedLevel});
}

void CardProducerUpgrade::UpgradeWithKey(UpgradeType type) {
    OnUpgrade();
    if (type == UpgradeType::CardBandSpeed)
        UpgradeCardSpeed();
    else if (type == UpgradeType::CardLevel)
        UpgradeCardLevel();
}

void CardProducerUpgrade::UpgradeCardLevel() {
    // At the top level nothing is raised or saved. The speed upgrade below has no such limit.
    if (cardLevel >= maxLevel) return;
    ++cardLevel;
    if (cardProducer) cardProducer->UpdatCardProduceLevel(cardLevel);
    ApplyLevel();
    OnUpgraded.Raise();
    SaveData();
}

void CardProducerUpgrade::UpgradeCardSpeed() {
    ++speedLevel;
    if (cardProducer) cardProducer->UpdateProductionSpeed(speedLevel);
    OnUpgraded.Raise();
    SaveData();
}

void CardProducerUpgrade::SetCardLevel(int level) {
    level = std::clamp(level, 0, maxLevel);
    if (level < cardLevel) return; // already higher (bought in the panel)
    // An equal level still raises the events and refreshes the look, but doesn't update the
    // producer or save again.
    bool changed = level != cardLevel;
    cardLevel = level;
    if (cardProducer && changed) cardProducer->UpdatCardProduceLevel(cardLevel);
    OnUpgraded.Raise();
    OnUpgradeAction();
    if (changed) SaveData();
    ApplyLevel();
}

void CardProducerUpgrade::ApplyLevel() {
    if (!upgrradeMats.empty()) {
        // Levels beyond the list use the last material: with three materials, level 5 picks index
        // 2.
        const auto& mat = upgrradeMats[static_cast<size_t>(
            std::min<int>(cardLevel, static_cast<int>(upgrradeMats.size()) - 1))];
        for (engine::MeshRenderer* r : renderers)
            if (r) r->SetSharedMaterial(mat);
    }
    // Levels count from 0 but are shown from 1, so level 0 reads "LV 1".
    if (levelLabel) levelLabel->SetText("LV " + std::to_string(cardLevel + 1));
}

} // namespace Game
