#pragma once
// The hand at the finish: one playable card per follower of the crowd, fanned
// out in front of the placement camera. Neighbouring cards step sideways by
// positionOffset.x, rise by positionOffset.y per step away from the middle and
// lie positionOffset.z deeper each; each is rolled by rotationOffset degrees
// per step.
#include <vector>

#include "game/battle/FollowerController.h"
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Game {

class CardController;
class MonstersManager;

class DeckController : public engine::Component {
public:
    engine::Vector3 startPosition{0.0f, 2.4f, 0.0f};
    // The hand looks at the camera; cards show their faces to it.
    engine::Vector3 startRotation{0.0f, 180.0f, 0.0f};
    float rotationOffset = 6.0f;
    engine::Vector3 positionOffset{1.0f, 0.12f, 0.02f};
    // The widest the fan may be, centre to centre of its outer cards: a big hand steps
    // closer together so every card stays on the screen.
    float maxHandWidth = 7.0f;

    MonstersManager* monstersManager = nullptr;
    // Where a lifted card moves (the active level's root).
    engine::Transform* levelRoot = nullptr;

    // Builds the hand from the kinds, in order; kinds the catalogue has no card for are skipped.
    void InitializeDeck(const std::vector<FollowerType>& followerTypes);

    // Local placement of card i of a hand of n.
    engine::Vector3 CardLocalPosition(int i, int n) const;
    engine::Quaternion CardLocalRotation(int i, int n) const;

    const std::vector<CardController*>& cards() const { return _cards; }

private:
    std::vector<CardController*> _cards;
};

} // namespace Game
