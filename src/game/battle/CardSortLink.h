#pragma once
// What the depth sorters of a card's sprites read of their card: whether it is
// a hand card, its distance along the road, and whether the level's finish has
// begun (road cards keep their order from then on).
#include "common/SpriteSorter.h"
#include "platform/core/Component.h"

namespace Game {

class CardController;

class CardSortLink : public engine::Component, public SpriteSorter::Card {
public:
    CardController* card = nullptr;

    bool isPlayable() const override;
    float distance() const override;
    void RecalculateDistance() override;
    bool finishStarted() const override;
};

} // namespace Game
