#pragma once
// The monster catalogue: one record per base kind, the card backgrounds per
// tier, the pictures of rewarded cards and a follower template for every kind
// value that can appear in play.
#include <memory>
#include <string>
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

    // Which cards have animated pictures and how those pictures move.
    struct VideoCards {
        // The game's switch: off, every card shows its still picture.
        bool useVideoCards = false;
        // The kind values (any form) whose cards are video cards.
        std::vector<FollowerType> cards;
        int frameCount = 16;
        float framesPerSecond = 10.0f;
        // The monster's looping motion: Idle, Win, Walk, Run, Roar, Attack or Punch.
        std::string motion = "Idle";
        // The monster turns this far to each side and back over a loop.
        float turnDegrees = 15.0f;
    };

    std::vector<FollowerCreationData> followers;
    VideoCards videoCards;
    CardTierSpriteDictionary cardBackgrounds;
    FollowerTypeRewardedSpriteDictionary rewardedCardSprites;
    std::vector<FollowerTemplate> generatedFollowers;
    std::vector<CardTemplate> generatedStaticCards;
    std::vector<CardTemplate> generatedPlayableCards;
};

} // namespace Game
