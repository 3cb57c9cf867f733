#pragma once
// Keeps the truck's price board in step with the machines' levels: the card,
// figure, merged and golden rows show what the truck pays for the products
// the machines make now.
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

class CardProducerUpgrade;
class GenericInGameResourceUI;
class ModelProducerUpgrade;
class SellArea;

class SellAreaUpdate : public engine::Component {
public:
    CardProducerUpgrade* cardProducer = nullptr;
    ModelProducerUpgrade* modelProducer = nullptr;
    SellArea* truck = nullptr; // its board is InGameResourceUI
    GenericInGameResourceUI* InGameResourceUI = nullptr;
    std::vector<int> cardPrices, monsterPrices, mergePrices; // copied from the settings

    void UpdateCardIcons();
    void UpdateMonsterIcons();
    void UpdateMerge();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventToken _cardToken, _modelToken;
};

} // namespace Game
