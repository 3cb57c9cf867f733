#pragma once
// A card: the token of one monster kind, on the road, in the player's hand at
// the finish or as an enemy card. The fields here are the ones the monster
// catalogue fills in when it makes a card; the card's behaviour builds on them.
#include <memory>
#include <string>

#include "game/battle/FollowerController.h"
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/render/Sprite.h"

namespace engine {
class SpriteRenderer;
class TextLabel;
} // namespace engine

namespace Game {

class CardController : public engine::Component {
public:
    // Selects the card's background. Merged monsters show Tier3, diamond ones Tier4.
    enum class CardTier : int32_t { Tier1 = 0, Tier2 = 1, Tier3 = 2, Tier4 = 3 };

    // Parts of the card template.
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* powerText = nullptr;
    engine::TextLabel* costText = nullptr;
    engine::SpriteRenderer* characterImage = nullptr;
    engine::SpriteRenderer* cardBackground = nullptr;

    FollowerType followerType = FollowerType::None;
    std::string name;
    std::string IPSafeName;
    int cost = 0;
    int power = 0;
    std::shared_ptr<engine::Sprite> sprite;
    CardTier cardTier = CardTier::Tier1;
    std::shared_ptr<engine::Sprite> spriteGrey;
    bool isPlayable = false;
    bool isRewarded = false;
    bool isIdleAnimationActive = true;
    // Unaffordable contacts with this card so far (the runner counts them against cardHitsBeforeFail).
    int failCount = 0;

    // The card was taken on the road: it flies to the crowd's slot at targetPosition
    // (local to the crowd) and becomes a follower. Until the crowd takes cards in,
    // a taken card just leaves the road.
    void ActivateCard(engine::Vector3 targetPosition) {
        (void)targetPosition;
        gameObject()->SetActive(false);
    }
};

using CardTier = CardController::CardTier;

} // namespace Game
