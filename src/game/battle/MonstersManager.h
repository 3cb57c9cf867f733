#pragma once
// Run-time look-ups into the monster catalogue and the factories of road cards
// and playable cards. Every look-up answers nullptr (or 0 for a power) when no
// record or template matches.
#include <memory>
#include <string>
#include <vector>

#include "game/battle/MonstersData.h"
#include "platform/core/World.h"

namespace Game {

class CardController;

class MonstersManager : public engine::Component {
public:
    const MonstersData* monstersData = nullptr;
    // One card template per card frame, indexed by the saved "CardFrameIndex".
    std::vector<engine::Prefab> cardRootTemplates;
    // Aids for preparing the catalogue; nothing reads them in play.
    std::string followerTypeName;
    FollowerType followerToAdd = FollowerType::None;
    bool showLogs = false;
    std::string defaultAnimatorController;
    // Builders of the follower objects, indexed by kind value (empty where none exists).
    std::vector<engine::Prefab> followerPrefabs;

    // The record of a base value (both flags false), of a merged value (isMergedType)
    // or of a diamond value (both flags true).
    const FollowerCreationData* GetFollowerCreationDataOfType(FollowerType type, bool isMergedType,
                                                              bool isDiamondMergedType) const;
    const MonstersData::FollowerTemplate* GetFollowerOfType(FollowerType type) const;
    // The builder of a follower object of this kind, or nullptr.
    const engine::Prefab* GetFollowerPrefab(FollowerType type) const;
    // The merged form's template of a base kind; any other value gives its own template.
    const MonstersData::FollowerTemplate* GetGoldenFollowerOfType(FollowerType type) const;
    const MonstersData::CardTemplate* GetStaticCardOfType(FollowerType type) const;
    const MonstersData::CardTemplate* GetPlayableCardOfType(FollowerType type) const;
    int GetPowerOfType(FollowerType type) const;
    std::shared_ptr<engine::Sprite> GetRewardedCardSpriteOfType(FollowerType type) const;

    // A road card of a base kind under parent; nullptr for a value without a base record.
    CardController* CreateStaticCardOfType(FollowerType type, engine::Transform* parent,
                                           engine::Vector3 targetLocalPosition, bool isRewarded) const;
    // A playable card of any kind value; nullptr when no record names the value.
    CardController* CreatePlayableCardOfType(FollowerType type, engine::Transform* parent) const;

private:
    CardController* CreateCardRoot(engine::Transform* parent) const;
    std::shared_ptr<engine::Sprite> BackgroundOf(CardTier tier) const;
};

} // namespace Game
