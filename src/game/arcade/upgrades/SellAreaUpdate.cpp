/*
 * Shows the prices for the machines' current levels on the price board. Start copies the price
 * lists, finds the board and subscribes to both machines; a later level change then redraws that
 * machine's row and the merged ones. Start also fills the board once itself, so it doesn't have to
 * wait for a level change.
 */
#include "game/arcade/upgrades/SellAreaUpdate.h"

#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/SellArea.h"
#include "game/arcade/sites/GenericInGameResourceUI.h"
#include "game/arcade/upgrades/CardProducerUpgrade.h"
#include "game/arcade/upgrades/ModelProducerUpgrade.h"

namespace Game {

namespace {
// Clamps the index to the list: with three prices, 5 reads the last and -1 the first. An empty
// list gives 0.
int At(const std::vector<int>& list, int i) {
    if (list.empty()) return 0;
    if (i < 0) i = 0;
    return list[static_cast<size_t>(i) < list.size() ? static_cast<size_t>(i) : list.size() - 1];
}
} // namespace

void SellAreaUpdate::Start() {
    const ArcadeIdleSettings& s = CurrentArcadeSettings();
    cardPrices = s.cardPrices;
    monsterPrices = s.monsterPrices;
    mergePrices = s.mergePrices;
    if (!InGameResourceUI && truck) InGameResourceUI = truck->inGameResourceUI;
    if (cardProducer) _cardToken = cardProducer->OnUpgraded.Subscribe([this] { UpdateCardIcons(); });
    if (modelProducer) _modelToken = modelProducer->OnUpgraded.Subscribe([this] { UpdateMonsterIcons(); });
    UpdateCardIcons();
    UpdateMonsterIcons();
}

void SellAreaUpdate::OnDestroy() {
    if (cardProducer) cardProducer->OnUpgraded.Unsubscribe(_cardToken);
    if (modelProducer) modelProducer->OnUpgraded.Unsubscribe(_modelToken);
}

void SellAreaUpdate::UpdateCardIcons() {
    if (InGameResourceUI && cardProducer)
        InGameResourceUI->UpdateCard(At(cardPrices, cardProducer->cardLevel));
    UpdateMerge();
}

void SellAreaUpdate::UpdateMonsterIcons() {
    if (InGameResourceUI && modelProducer)
        InGameResourceUI->UpdateModel(At(monsterPrices, modelProducer->modelLevel));
    UpdateMerge();
}

void SellAreaUpdate::UpdateMerge() {
    if (!InGameResourceUI) return;
    const int c = cardProducer ? cardProducer->cardLevel : 0;
    const int f = modelProducer ? modelProducer->modelLevel : 0;
    // The list runs through three card levels for each figure level: card level 2 with figure
    // level 1 reads entry 5. If that entry is 40, the golden row shows 80.
    const int i = c + f * 3;
    InGameResourceUI->UpdateMerge(At(mergePrices, i));
    InGameResourceUI->UpdateGoldenMerge(2 * At(mergePrices, i));
}

} // namespace Game
