/*
 * Builds the pair of cards a card stage stands on its two slots. Start takes the monsters from the
 * stage's record and hands them to Show, which removes the old pair and calls Place once for each
 * slot. Place finds the monster's data, has the card builder make the visual under the slot, and
 * adds the gameplay component and trigger to that same root. The kit, the monster data and the
 * slots have to be set beforehand, since without them a slot just stays empty.
 */
#include "content/CardSlotCards.h"

#include <algorithm>

#include "art/ArtKit.h"
#include "art/CardBuilder.h"
#include "content/RoadLayers.h"
#include "game/battle/CardController.h"
#include "game/battle/FollowerCreationData.h"
#include "game/battle/MonstersData.h"
#include "platform/physics/BoxCollider.h"

namespace Game {

using engine::Color;
using engine::GameObject;
using engine::Transform;

void CardSlotCards::Start() {
    const Stage* stage = GetComponent<Stage>();
    if (!stage || !stage->isCardStage) return;
    const CardStageData& d = stage->cardStageData;
    Show(d.leftMonster, d.isLeftRewarded, d.rightMonster, d.isRightRewarded);
}

// Both pointers are overwritten, so a side given None or an unknown monster ends up empty and null
// even if a card stood there before.
void CardSlotCards::Show(FollowerType leftMonsterType, bool isLeftRewarded, FollowerType rightMonsterType,
                         bool isRightRewarded) {
    if (_left) engine::Object::Destroy(_left);
    if (_right) engine::Object::Destroy(_right);
    _left = Place(leftSlot, leftMonsterType, isLeftRewarded);
    _right = Place(rightSlot, rightMonsterType, isRightRewarded);
}

GameObject* CardSlotCards::Place(Transform* slot, FollowerType type, bool rewarded) const {
    if (!kit || !monsters || !slot || type == FollowerType::None) return nullptr;
    const FollowerCreationData* data = nullptr;
    // The first entry of a type wins if the list holds duplicates.
    for (const FollowerCreationData& f : monsters->followers)
        if (f.type == type) {
            data = &f;
            break;
        }
    if (!data) return nullptr;
    // Frame and backdrop by tier: grey-blue, purple, gold, cyan.
    static const Color kFrames[4] = {Color(0.31f, 0.55f, 0.96f), Color(0.69f, 0.42f, 0.94f),
                                     Color(0.96f, 0.72f, 0.24f), Color(0.3f, 0.85f, 0.93f)};
    static const Color kBacks[4] = {Color(0.87f, 0.92f, 1.0f), Color(0.94f, 0.89f, 1.0f),
                                    Color(1.0f, 0.95f, 0.84f), Color(0.86f, 0.98f, 1.0f)};
    // The clamp keeps the index inside the two four-entry tables. Stars are tier + 1 but stop at
    // three: tier 0 shows one, tier 1 two, tiers 2 and 3 both three.
    int tier = std::clamp(static_cast<int>(data->cardTier), 0, 3);
    engine::CardLook look;
    look.monster = data->model.ToCharacterLook();
    look.name = data->name;
    look.cost = data->cost;
    look.power = data->power;
    look.stars = std::min(tier + 1, 3);
    look.frame = kFrames[tier];
    look.backdrop = kBacks[tier];
    look.showCost = !rewarded;
    engine::CardParts parts = engine::CardBuilder::Build(*kit, look, slot);
    if (!parts.root) return nullptr;
    parts.root->SetName("CardVisual");
    Transform* t = parts.root->transform();
    t->SetLocalPosition({0, 1.35f, 0});
    t->SetLocalRotation(engine::Quaternion::Euler(-6.0f, 0, 0));
    t->SetLocalScale({1.3f, 1.3f, 1.3f});
    // The card the runner runs into: pay its cost or bounce off it.
    parts.root->SetLayer(RoadLayers::LayerOf(RoadLayers::Card));
    auto* card = parts.root->AddComponent<CardController>();
    card->followerType = type;
    card->name = data->name;
    card->cost = data->cost;
    card->power = data->power;
    card->isRewarded = rewarded;
    auto* trigger = parts.root->AddComponent<engine::BoxCollider>();
    trigger->SetSize({1.0f, 1.6f, 0.5f});
    trigger->SetCenter({0, -0.35f, 0});
    trigger->SetTrigger(true);
    return parts.root;
}

} // namespace Game
