/*
 * Answers questions about monster kinds by scanning the catalogue, and builds card objects from
 * its records. One record covers up to three kind values (base, merged and diamond), so the
 * look-up by form is the centre: the power query and the playable card try the forms in turn,
 * while the road card accepts only a base value. Both card builders then instantiate the root for
 * the saved frame, copy the record's fields into it and fill in its face. Template and record
 * pointers point into the catalogue's own lists, so they last only while those lists stay
 * unchanged.
 */
#include "game/battle/MonstersManager.h"

#include <vector>

#include "common/SpriteSorter.h"
#include "game/battle/CardController.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace Game {

using engine::Log;

// The flags pick which of a record's three kind values is compared with type. The diamond flag
// counts only together with isMergedType; alone it still searches the base values. The first
// matching record wins.
const FollowerCreationData* MonstersManager::GetFollowerCreationDataOfType(FollowerType type,
                                                                           bool isMergedType,
                                                                           bool isDiamondMergedType) const {
    // No record names None, although kinds without a merged or diamond form store it there.
    if (!monstersData || type == FollowerType::None) return nullptr;
    for (const FollowerCreationData& f : monstersData->followers) {
        // With flags true and false a record is found by its mergedType, so asking for its base
        // value that way does not find it.
        FollowerType key =
            !isMergedType ? f.type : (isDiamondMergedType ? f.diamondMergedType : f.mergedType);
        if (key == type) return &f;
    }
    return nullptr;
}

// Searches by the template's own kind value, so merged and diamond forms are found directly,
// without going through their base record.
const MonstersData::FollowerTemplate* MonstersManager::GetFollowerOfType(FollowerType type) const {
    if (!monstersData) return nullptr;
    for (const MonstersData::FollowerTemplate& t : monstersData->generatedFollowers)
        if (t.followerData.type == type) return &t;
    return nullptr;
}

// The kind value is itself the index, so the list has to keep empty entries for kinds without a
// builder. An empty entry answers nullptr just like an index out of range.
const engine::Prefab* MonstersManager::GetFollowerPrefab(FollowerType type) const {
    int v = static_cast<int>(type);
    if (v < 0 || v >= static_cast<int>(followerPrefabs.size())) return nullptr;
    const engine::Prefab& p = followerPrefabs[static_cast<size_t>(v)];
    return p ? &p : nullptr;
}

// Starts from the kind itself and swaps in the merged value only when a base record with canMerge
// matches. A kind that cannot merge, or one that is already merged, therefore falls through to its
// own template.
const MonstersData::FollowerTemplate* MonstersManager::GetGoldenFollowerOfType(FollowerType type) const {
    FollowerType golden = type;
    if (monstersData)
        for (const FollowerCreationData& f : monstersData->followers)
            if (f.type == type && f.canMerge) golden = f.mergedType;
    return GetFollowerOfType(golden);
}

const MonstersData::CardTemplate* MonstersManager::GetStaticCardOfType(FollowerType type) const {
    if (!monstersData) return nullptr;
    for (const MonstersData::CardTemplate& c : monstersData->generatedStaticCards)
        if (c.followerType == type) return &c;
    return nullptr;
}

const MonstersData::CardTemplate* MonstersManager::GetPlayableCardOfType(FollowerType type) const {
    if (!monstersData) return nullptr;
    for (const MonstersData::CardTemplate& c : monstersData->generatedPlayableCards)
        if (c.followerType == type) return &c;
    return nullptr;
}

// Tries base, then merged, then diamond, and takes the power field belonging to the form that
// matched. A value found as a merged form yields mergedPower, not the power of the base monster in
// the same record.
int MonstersManager::GetPowerOfType(FollowerType type) const {
    if (const FollowerCreationData* f = GetFollowerCreationDataOfType(type, false, false)) return f->power;
    if (const FollowerCreationData* f = GetFollowerCreationDataOfType(type, true, false))
        return f->mergedPower;
    if (const FollowerCreationData* f = GetFollowerCreationDataOfType(type, true, true))
        return f->diamondMergedPower;
    return 0;
}

// Find gives a pointer to the stored entry, or null when the kind has no picture. The returned
// copy shares ownership of the sprite.
std::shared_ptr<engine::Sprite> MonstersManager::GetRewardedCardSpriteOfType(FollowerType type) const {
    if (!monstersData) return nullptr;
    const std::shared_ptr<engine::Sprite>* s = monstersData->rewardedCardSprites.Find(type);
    return s ? *s : nullptr;
}

std::shared_ptr<engine::Sprite> MonstersManager::BackgroundOf(CardTier tier) const {
    if (!monstersData) return nullptr;
    const std::shared_ptr<engine::Sprite>* s = monstersData->cardBackgrounds.Find(tier);
    return s ? *s : nullptr;
}

// Both card builders start here and give up when it returns nullptr. The frame index comes from
// saved preferences, so it is checked against the templates before use; with three templates, 0 to
// 2 are accepted. A missing preference means frame 0.
CardController* MonstersManager::CreateCardRoot(engine::Transform* parent) const {
    int frame = Prefs::GetInt(PlayerPrefKeys::CardFrameIndex, 0);
    if (frame < 0 || frame >= static_cast<int>(cardRootTemplates.size())) {
        Log::Error(Log::Str("Card frame ", frame, " has no card template"));
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(cardRootTemplates[static_cast<size_t>(frame)], parent);
    CardController* card = go ? go->GetComponent<CardController>() : nullptr;
    if (go && !card) Log::Error(Log::Str("Card template ", frame, " has no CardController"));
    return card;
}

namespace {

// Writes the visible parts only; the card's data fields are set by the callers. A card template
// may lack some of these parts, so each is tested first. A null picture or background is still
// assigned and replaces the template's sprite.
void ShowFace(CardController& card, const std::string& name, int cost, int power,
              const std::shared_ptr<engine::Sprite>& picture,
              const std::shared_ptr<engine::Sprite>& background) {
    if (card.nameText) card.nameText->SetText(name);
    if (card.costText) card.costText->SetText(std::to_string(cost));
    if (card.powerText) card.powerText->SetText(std::to_string(power));
    if (card.characterImage) card.characterImage->sprite = picture;
    if (card.cardBackground) card.cardBackground->sprite = background;
}

} // namespace

CardController* MonstersManager::CreateStaticCardOfType(FollowerType type, engine::Transform* parent,
                                                        engine::Vector3 targetLocalPosition,
                                                        bool isRewarded) const {
    // Only base values match, so a merged or diamond value returns before an object is created.
    const FollowerCreationData* f = GetFollowerCreationDataOfType(type, false, false);
    if (!f) return nullptr;
    CardController* card = CreateCardRoot(parent);
    if (!card) return nullptr;
    card->transform()->SetLocalPosition(targetLocalPosition);
    card->followerType = f->type;
    card->name = f->name;
    card->IPSafeName = f->IPSafeName;
    card->cost = f->cost;
    card->power = f->power;
    card->sprite = f->sprite;
    card->spriteGrey = f->spriteGrey;
    card->isVideoCard = f->isVideoCard;
    card->video = f->video;
    card->cardTier = f->cardTier;
    card->isRewarded = isRewarded;
    // Draws the ordinary picture even for a rewarded card, since card->sprite is replaced only
    // afterwards.
    ShowFace(*card, f->name, f->cost, f->power, f->sprite, BackgroundOf(f->cardTier));
    // The card shows the rewarded picture itself when it starts.
    if (isRewarded) card->sprite = GetRewardedCardSpriteOfType(type);
    return card;
}

CardController* MonstersManager::CreatePlayableCardOfType(FollowerType type,
                                                          engine::Transform* parent) const {
    // Remembers which form matched, because the same record holds three sets of card fields and
    // the switch below has to copy the right one.
    enum class Level { Base, Merged, Diamond };
    Level level = Level::Base;
    const FollowerCreationData* f = GetFollowerCreationDataOfType(type, false, false);
    // Each further search runs only if the previous one found nothing, so a value that is a base
    // kind somewhere is treated as base.
    if (!f) {
        level = Level::Merged;
        f = GetFollowerCreationDataOfType(type, true, false);
    }
    if (!f) {
        level = Level::Diamond;
        f = GetFollowerCreationDataOfType(type, true, true);
    }
    if (!f) return nullptr;
    CardController* card = CreateCardRoot(parent);
    if (!card) return nullptr;
    // Every case fills the same fields from its own form. Base cards take the record's tier;
    // merged and diamond cards have a fixed one, Tier3 and Tier4, which later selects their
    // background.
    switch (level) {
    case Level::Base:
        card->followerType = f->type;
        card->name = f->name;
        card->IPSafeName = f->IPSafeName;
        card->cost = f->cost;
        card->power = f->power;
        card->sprite = f->sprite;
        card->isVideoCard = f->isVideoCard;
        card->video = f->video;
        card->cardTier = f->cardTier;
        break;
    case Level::Merged:
        card->followerType = f->mergedType;
        card->name = f->mergedName;
        card->IPSafeName = f->IPSafeMergedName;
        card->cost = f->mergedCost;
        card->power = f->mergedPower;
        card->sprite = f->mergedSprite;
        card->isVideoCard = f->mergedIsVideoCard;
        card->video = f->mergedVideo;
        card->cardTier = CardTier::Tier3;
        break;
    case Level::Diamond:
        card->followerType = f->diamondMergedType;
        card->name = f->diamondMergedName;
        card->IPSafeName = f->IPSafeDiamondMergedName;
        card->cost = f->diamondMergedCost;
        card->power = f->diamondMergedPower;
        card->sprite = f->diamondMergedSprite;
        card->isVideoCard = f->diamondMergedIsVideoCard;
        card->video = f->diamondMergedVideo;
        card->cardTier = CardTier::Tier4;
        break;
    }
    card->isPlayable = true;
    card->isIdleAnimationActive = false;
    // A hand card moves in front of the camera: its sprites keep re-sorting.
    std::vector<SpriteSorter*> sorters;
    card->gameObject()->GetComponentsInChildren(sorters, true);
    for (SpriteSorter* sorter : sorters)
        sorter->isDynamic = true;
    // Has to come after the switch, since it reads the name, cost, power, sprite and tier back
    // from the card. That way one call serves all three forms.
    ShowFace(*card, card->name, card->cost, card->power, card->sprite, BackgroundOf(card->cardTier));
    return card;
}

} // namespace Game
