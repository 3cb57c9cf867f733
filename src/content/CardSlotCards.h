#pragma once
// The cards a card stage shows on its two slots: once the level assembler has
// given the stage its record, a framed card with each monster's miniature, name,
// cost and power is built as the child of its slot, with the card the runner
// meets (its CardController and trigger). The stage's card behaviour stays with
// whoever implements Stage::CardStageSetup.
#include <memory>

#include "game/flow/Stage.h"
#include "platform/core/World.h"

namespace engine {
class ArtKit;
}

namespace Game {

struct MonstersData;

class CardSlotCards : public engine::Component {
public:
    std::shared_ptr<engine::ArtKit> kit;
    const MonstersData* monsters = nullptr;
    engine::Transform* leftSlot = nullptr;
    engine::Transform* rightSlot = nullptr;

    // Builds the two cards for these monsters (replacing any shown); Start does it
    // from the stage's record when the stage is a card stage.
    void Show(FollowerType leftMonsterType, bool isLeftRewarded, FollowerType rightMonsterType,
              bool isRightRewarded);

    // The card shown on a slot (null before InitializeCardStage or for an unknown monster).
    engine::GameObject* leftCard() const { return _left; }
    engine::GameObject* rightCard() const { return _right; }

protected:
    void Start() override;

private:
    engine::GameObject* Place(engine::Transform* slot, FollowerType type, bool rewarded) const;

    engine::GameObject* _left = nullptr;
    engine::GameObject* _right = nullptr;
};

} // namespace Game
