/*
 * Checks the follower type names and the card catalogue built on them. The first test turns values
 * into names and back. The Catalogue tests give a MonstersManager the shipped monster data and one
 * card frame, then ask it for playable cards, road cards and records. Merged and diamond values
 * share the record of their base kind, so much of the checking is about which form a lookup
 * returns and when it returns null.
 */
#include <gtest/gtest.h>

#include "content/ContentTestSupport.h"
#include "content/LevelTemplates.h"
#include "game/battle/CardController.h"
#include "game/battle/MonstersManager.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

using namespace Game;

namespace {

// The numeric values are fixed and run from 0 to 73, so reordering the enum or inserting a value
// in the middle breaks this test.
TEST(FollowerType, HasSeventyFourFixedValuesWithParsableNames) {
    EXPECT_EQ(static_cast<int>(FollowerType::None), 39);
    EXPECT_EQ(static_cast<int>(FollowerType::ScalderDiamondMerged), 60);
    EXPECT_EQ(static_cast<int>(FollowerType::StretchaMerged), 73);
    for (int v = 0; v < FollowerController::kFollowerTypeCount; ++v) {
        // Starts at None, value 39, so a parse that reports success without writing its result is
        // caught for each value but 39 itself.
        FollowerType parsed = FollowerType::None;
        std::string name(FollowerController::TypeName(static_cast<FollowerType>(v)));
        ASSERT_FALSE(name.empty()) << v;
        EXPECT_TRUE(FollowerController::TryParseType(name, parsed));
        EXPECT_EQ(static_cast<int>(parsed), v);
    }
    FollowerType t = FollowerType::None;
    // Parsing ignores case. A name outside the enum is refused, as StickmanMerged shows below:
    // Stickman has no merged form.
    EXPECT_TRUE(FollowerController::TryParseType("mrclownMERGED", t));
    EXPECT_EQ(t, FollowerType::MrClownMerged);
    EXPECT_FALSE(FollowerController::TryParseType("StickmanMerged", t));
    // 74 is one past the last value, and gives an empty name instead of reading beyond the table.
    EXPECT_EQ(FollowerController::TypeName(static_cast<FollowerType>(74)), "");
}

// Member order matters: templates is built from *content, so content must be declared before it.
// The manager and hand belong to the host's world, and the manager keeps a plain pointer into
// content, which therefore has to stay alive as long as the manager is used.
class Catalogue : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    std::shared_ptr<const GameContent> content = ContentTest::Shipped();
    LevelTemplates templates{*content};
    MonstersManager* monsters = nullptr;
    engine::Transform* hand = nullptr;

    void SetUp() override {
        Prefs::UseFreshMemoryStore();
        monsters = engine::GameObject::Create("MonstersManager")->AddComponent<MonstersManager>();
        monsters->monstersData = &content->monsters;
        // This is the sole frame template, which the last test relies on when it selects a frame
        // that has none.
        monsters->cardRootTemplates.push_back(templates.cardFrame());
        hand = engine::GameObject::Create("Hand")->transform();
    }
};

TEST_F(Catalogue, PlayableCardsOfMergedAndDiamondValuesShowTheirForm) {
    struct Case {
        FollowerType type;
        CardTier tier;
        const char* name;
    };
    const Case cases[] = {{FollowerType::Scalder, CardTier::Tier1, "Scalder"},
                          {FollowerType::ScalderMerged, CardTier::Tier3, "Golden Scalder"},
                          {FollowerType::ScalderDiamondMerged, CardTier::Tier4, "Diamond Scalder"}};
    // Looked up with the base type, because the merged cost is a field of the base record and not
    // a record of its own.
    const FollowerCreationData* record =
        monsters->GetFollowerCreationDataOfType(FollowerType::Scalder, false, false);
    ASSERT_NE(record, nullptr);
    for (const Case& c : cases) {
        CardController* card = monsters->CreatePlayableCardOfType(c.type, hand);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->followerType, c.type);
        EXPECT_EQ(card->cardTier, c.tier);
        EXPECT_EQ(card->name, c.name);
        // Power is compared with the manager's own lookup rather than a number, so changes to the
        // content's balance do not break the test.
        EXPECT_EQ(card->power, monsters->GetPowerOfType(c.type));
        EXPECT_TRUE(card->isPlayable);
        EXPECT_FALSE(card->isIdleAnimationActive);
        // From here on the visible parts are checked against the card's fields, so a card with
        // correct data but stale labels or pictures fails too.
        EXPECT_EQ(card->nameText->text(), c.name);
        EXPECT_EQ(card->powerText->text(), std::to_string(card->power));
        EXPECT_EQ(card->characterImage->sprite, card->sprite);
        EXPECT_EQ(card->cardBackground->sprite, *content->monsters.cardBackgrounds.Find(c.tier));
        EXPECT_EQ(card->transform()->parent(), hand);
    }
    EXPECT_EQ(monsters->CreatePlayableCardOfType(FollowerType::ScalderMerged, hand)->cost,
              record->mergedCost);
    // None stands for no monster, so the result is null and callers must check for it.
    EXPECT_EQ(monsters->CreatePlayableCardOfType(FollowerType::None, hand), nullptr);
}

// Road cards refuse None and merged values with null, whereas playable cards accept merged ones.
TEST_F(Catalogue, RoadCardsComeOnlyFromBaseValues) {
    EXPECT_EQ(monsters->CreateStaticCardOfType(FollowerType::None, hand, {}, false), nullptr);
    EXPECT_EQ(monsters->CreateStaticCardOfType(FollowerType::GearbotMerged, hand, {}, false), nullptr);
    CardController* card = monsters->CreateStaticCardOfType(FollowerType::Volter, hand, {1, 0, 2}, true);
    ASSERT_NE(card, nullptr);
    // The position passed in is taken as local to the parent.
    EXPECT_EQ(card->transform()->localPosition(), engine::Vector3(1, 0, 2));
    EXPECT_TRUE(card->isRewarded);
    EXPECT_FALSE(card->isPlayable);
    // The field holds the rewarded picture for the card to apply; the renderer still shows the kind.
    EXPECT_EQ(card->sprite, monsters->GetRewardedCardSpriteOfType(FollowerType::Volter));
    EXPECT_EQ(card->characterImage->sprite->name, "Volter");
    EXPECT_EQ(card->costText->text(), std::to_string(card->cost));
}

// Lookups accept any form of a kind. The golden lookup moves a base value one step up and leaves
// merged and diamond values alone, while the record lookup goes back down to the base kind.
TEST_F(Catalogue, LookUpsFollowTheMergeChain) {
    const FollowerCreationData* stickman =
        monsters->GetFollowerCreationDataOfType(FollowerType::Stickman, false, false);
    ASSERT_NE(stickman, nullptr);
    EXPECT_EQ(monsters->GetPowerOfType(FollowerType::Stickman), stickman->power);
    EXPECT_EQ(monsters->GetPowerOfType(FollowerType::None), 0);
    // 99 lies outside the enum's 0 to 73, and counts as zero power just as None does.
    EXPECT_EQ(monsters->GetPowerOfType(static_cast<FollowerType>(99)), 0);

    auto typeOf = [](const MonstersData::FollowerTemplate* t) {
        // Maps a missing template to None, so a failed lookup shows up as a wrong type instead of
        // a crash.
        return t ? t->followerData.type : FollowerType::None;
    };
    // Stickman has no golden form, so the lookup falls back to Stickman itself rather than null.
    EXPECT_EQ(typeOf(monsters->GetGoldenFollowerOfType(FollowerType::Stickman)), FollowerType::Stickman);
    EXPECT_EQ(typeOf(monsters->GetGoldenFollowerOfType(FollowerType::Bruton)), FollowerType::BrutonMerged);
    EXPECT_EQ(typeOf(monsters->GetGoldenFollowerOfType(FollowerType::BrutonMerged)),
              FollowerType::BrutonMerged);
    EXPECT_EQ(typeOf(monsters->GetGoldenFollowerOfType(FollowerType::BrutonDiamondMerged)),
              FollowerType::BrutonDiamondMerged);
    EXPECT_EQ(monsters->GetFollowerCreationDataOfType(FollowerType::JadessaDiamondMerged, true, true)->type,
              FollowerType::Jadessa);
}

TEST_F(Catalogue, AFrameWithoutATemplateMakesNoCard) {
    // Has to come after SetUp, which replaces the whole preference store. Index 3 has no template
    // in this fixture, and the manager answers null instead of falling back to another frame.
    Prefs::SetInt(PlayerPrefKeys::CardFrameIndex, 3);
    EXPECT_EQ(monsters->CreatePlayableCardOfType(FollowerType::Gearbot, hand), nullptr);
}

} // namespace
