#pragma once
// A road stage with two card places. The level builder hands it the level's
// next card-stage record; it makes a road card for each side whose monster is
// not None (one card, two cards or none).
#include "game/flow/Stage.h"
#include "platform/core/World.h"

namespace Game {

class CardController;
class MonstersManager;

class CardStageController : public engine::Component, public Stage::CardStageSetup {
public:
    engine::Transform* leftCardPosition = nullptr;
    engine::Transform* rightCardPosition = nullptr;
    // The catalogue the cards come from (the hub's when null).
    MonstersManager* monstersManager = nullptr;

    void InitializeCardStage(FollowerType leftMonsterType, bool isLeftRewarded, FollowerType rightMonsterType,
                             bool isRightRewarded) override;
    void CreateCards();
    // Makes the cards anew (a newly selected card frame applies to the prepared level).
    void ResetCards(int cardFrame);

    CardController* leftCard() const { return _leftCardController; }
    CardController* rightCard() const { return _rightCardController; }

private:
    CardController* Create(FollowerType type, engine::Transform* place, bool rewarded) const;

    FollowerType _leftMonsterType = FollowerType::None;
    FollowerType _rightMonsterType = FollowerType::None;
    CardController* _leftCardController = nullptr;
    CardController* _rightCardController = nullptr;
    bool _isLeftRewarded = false;
    bool _isRightRewarded = false;
};

} // namespace Game
