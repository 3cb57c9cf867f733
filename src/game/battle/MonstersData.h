#pragma once
// The monster catalogue: one record per base kind, the card backgrounds per
// tier, the pictures of rewarded cards and a follower template for every kind
// value that can appear in play.
#include <memory>
#include <vector>

#include "game/battle/FollowerCreationData.h"
#include "persistence/SerializedDictionary.h"
#include "platform/core/World.h"

namespace Game {

struct MonstersData {
    using CardTierSpriteDictionary = SerializedDictionary<CardTier, std::shared_ptr<engine::Sprite>>;
    using FollowerTypeRewardedSpriteDictionary =
        SerializedDictionary<FollowerType, std::shared_ptr<engine::Sprite>>;

    // A follower template: its merge record and the look of its form.
    struct FollowerTemplate {
        FollowerData followerData;
        MonsterLook model;
        // Scale of the landing effect played under the monster.
        float activationParticleScale = 1.0f;
    };

    // A card template made for one kind.
    struct CardTemplate {
        FollowerType followerType = FollowerType::None;
        engine::Prefab prefab;
    };

    std::vector<FollowerCreationData> followers;
    CardTierSpriteDictionary cardBackgrounds;
    FollowerTypeRewardedSpriteDictionary rewardedCardSprites;
    std::vector<FollowerTemplate> generatedFollowers;
    std::vector<CardTemplate> generatedStaticCards;
    std::vector<CardTemplate> generatedPlayableCards;
};

} // namespace Game
