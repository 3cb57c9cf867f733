// The finish stage of the real content in isolation: a finish built from the
// level templates for a chosen level record and hand, its lanes, hand, slots and
// fight driven through the cards' pointer handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/LevelSystems.h"
#include "game/battle/BattleLaneController.h"
#include "game/battle/CardBase.h"
#include "game/battle/CardController.h"
#include "game/battle/CardPlacement.h"
#include "game/battle/CrowdTestSupport.h"
#include "game/battle/DeckController.h"
#include "game/battle/FinishController.h"
#include "game/battle/FollowerController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/LevelData.h"
#include "persistence/LevelSaveData.h"
#include "persistence/PlayerPrefKeys.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/PointerEventData.h"
#include "platform/video/VideoPlayer.h"

using namespace Game;

namespace {

// Builds a finish stage of its own beside the running menu level and works it by calling the card
// and slot handlers directly, without screen touches or a camera. A test fills `level` and `hand`,
// calls Build and mostly Arrive, places cards, then raises OnFightStarted and reads the results.
// The finish keeps a pointer to `level` and fetches `hand` through a callback, so both must be
// filled before the steps that read them. `battles` collects what OnBattleFinished carries, and an
// empty list after a fight means the battle was not won.
class FinishStageTest : public CrowdTest::MainScene {
protected:
    LevelData level;
    std::vector<FollowerType> hand;
    FinishController* finish = nullptr;
    std::vector<int> battles;
    engine::EventToken battleToken;

    void SetUp() override {
        CrowdTest::MainScene::SetUp();
        Run(0.1f); // the menu's level has started (its finish has stored its arena)
        battleToken = FinishController::OnBattleFinished.Subscribe([this](int n) { battles.push_back(n); });
        level.levelID = 9999; // in no arena table
        level.finishLaneCount = 3;
    }
    void TearDown() override {
        // The handler captures this fixture and the event is static, so it has to go before the
        // fixture does.
        FinishController::OnBattleFinished.Unsubscribe(battleToken);
        CrowdTest::MainScene::TearDown();
    }
    MonstersManager* monsters() const { return dynamic_cast<MonstersManager*>(hub()->monstersManager); }
    int Power(FollowerType t) const { return monsters()->GetPowerOfType(t); }
    // Base kinds by catalogue power, weakest first (ties keep catalogue order).
    std::vector<FollowerType> ByPower() const {
        std::vector<const FollowerCreationData*> kinds;
        for (const FollowerCreationData& f : monsters()->monstersData->followers)
            kinds.push_back(&f);
        std::stable_sort(kinds.begin(), kinds.end(), [](auto* a, auto* b) { return a->power < b->power; });
        std::vector<FollowerType> out;
        for (auto* f : kinds)
            out.push_back(f->type);
        return out;
    }
    // Builds the finish for `level` far from the level's own, and lets it start.
    void Build() {
        LevelSystems* systems = nullptr;
        for (engine::GameObject* go : host->world().objects())
            if (auto* s = go->GetComponent<LevelSystems>()) systems = s;
        ASSERT_NE(systems, nullptr);
        engine::World& w = host->world();
        // Position, level record and hand source are all set within one batch, so the finish has
        // them before the frames below let it start.
        w.BeginBatch();
        engine::GameObject* go = engine::Instantiate(systems->templates->finish());
        go->transform()->SetPosition({400.0f, 0.0f, 0.0f});
        finish = go->GetComponent<FinishController>();
        finish->levelData = &level;
        // Returns a copy of `hand` as it is when asked, not as it was at Build.
        finish->getFollowerTypes = [this] { return hand; };
        w.EndBatch();
        Run(0.05f);
    }
    // Runs the road's end: enemies arrive and the hand is dealt.
    void Arrive() {
        // The lanes are chosen first, since the enemies and the hand are set out for the lanes
        // that remain.
        finish->SetLanes();
        finish->StartFinishStage();
        Run(5.0f);
    }
    const std::vector<CardController*>& cards() const { return finish->deckController()->cards(); }
    static CardPlacement* P(CardController* c) { return c->GetComponent<CardPlacement>(); }
    // The id stands for the finger; the handlers use it to tell the dragging finger from another
    // one.
    static engine::PointerEventData Pointer(int id) {
        engine::PointerEventData d;
        d.pointerId = id;
        return d;
    }
    // Presses card c with finger `id`, moves onto slot (when given) and lets go.
    void Press(CardController* c, int id = 0) {
        auto d = Pointer(id);
        P(c)->OnPointerDown(d);
    }
    // Goes straight to the slot's handler with no hit test, so even a slot on a hidden lane can be
    // offered to a card.
    void Enter(CardBase* slot, int id = 0) {
        auto d = Pointer(id);
        slot->OnPointerEnter(d);
    }
    void Exit(CardBase* slot, int id = 0) {
        auto d = Pointer(id);
        slot->OnPointerExit(d);
    }
    void Release(CardController* c, int id = 0) {
        auto d = Pointer(id);
        P(c)->OnPointerUp(d);
    }
    // The order is the gesture: the press starts the drag, entering snaps the card to the slot and
    // the release leaves it there. Without the Enter the card would go back to the hand.
    void Place(CardController* c, CardBase* slot) {
        Press(c);
        Enter(slot);
        Release(c);
    }
};

TEST_F(FinishStageTest, LaneCountKeepsTheMiddleLaneAloneAndDropsItOnTwo) {
    struct Case {
        int count;
        bool boss;
        std::vector<int> kept; // indices into the template's three lanes; -1 the boss lane
    };
    // One lane keeps the middle, two keep the outer pair, and a count of 0 keeps all three just as
    // 3 does. A boss level drops the regular lanes whatever the count says.
    const Case cases[] = {
        {1, false, {1}}, {2, false, {0, 2}}, {3, false, {0, 1, 2}}, {0, false, {0, 1, 2}}, {3, true, {-1}},
    };
    for (const Case& c : cases) {
        level.finishLaneCount = c.count;
        level.isBossLevel = c.boss;
        Build();
        // Copied before SetLanes, so the indices in `kept` refer to the three lanes as built.
        const std::vector<BattleLaneController*> all = finish->regularBattleLanes;
        finish->SetLanes();
        std::vector<BattleLaneController*> expected;
        for (int k : c.kept)
            expected.push_back(k < 0 ? finish->bossBattleLane : all[static_cast<size_t>(k)]);
        EXPECT_EQ(finish->ActiveLanes(), expected) << c.count << (c.boss ? " boss" : "");
        for (BattleLaneController* lane : all)
            EXPECT_EQ(lane->gameObject()->activeInHierarchy(),
                      !c.boss && std::find(expected.begin(), expected.end(), lane) != expected.end());
        EXPECT_EQ(finish->bossBattleLane->gameObject()->activeInHierarchy(), c.boss);
        // Removes this case's finish, as the next Build puts another one in the same place.
        engine::Object::Destroy(finish->gameObject());
    }
}

TEST_F(FinishStageTest, HandFansOutAroundTheMiddle) {
    // The fan is plain arithmetic on these fields, so a bare controller without a scene object
    // will do.
    DeckController deck;
    deck.startPosition = {1.0f, 2.0f, 3.0f};
    deck.positionOffset = {1.0f, 0.5f, 0.1f};
    deck.rotationOffset = 10.0f;
    // Wide enough to leave the spacing alone; the limit gets its own check at the end.
    deck.maxHandWidth = 100.0f;
    struct Case {
        int n;
        std::vector<float> b; // the steps from the middle, card by card
    };
    // Card i of n lies (n - 1) / 2 - i steps from the middle, so four cards give 1.5, 0.5, -0.5
    // and -1.5. The first card has the largest x.
    const Case cases[] = {{1, {0.0f}}, {2, {0.5f, -0.5f}}, {4, {1.5f, 0.5f, -0.5f, -1.5f}}};
    for (const Case& c : cases)
        for (int i = 0; i < c.n; ++i) {
            const float b = c.b[static_cast<size_t>(i)];
            // For the first of four cards: x is 1 + 1.5 = 2.5, y is 2 + 1.5 * 0.5 = 2.75 and z is
            // 3 + 0.1 = 3.1. Height grows with distance from the middle on either side, while
            // depth grows card by card.
            const engine::Vector3 p = deck.CardLocalPosition(i, c.n);
            EXPECT_FLOAT_EQ(p.x, 1.0f + b);
            EXPECT_FLOAT_EQ(p.y, 2.0f + std::fabs(b) * 0.5f);
            EXPECT_FLOAT_EQ(p.z, 3.0f + 0.1f * static_cast<float>(i + 1));
            const engine::Vector3 e = deck.CardLocalRotation(i, c.n).eulerAngles();
            // The remainder brings an angle such as 345 to -15, so that turns to either side
            // compare directly.
            EXPECT_NEAR(std::remainder(e.z, 360.0f), b * 10.0f, 1e-3f) << c.n << " card " << i;
        }
    // A big hand steps closer together to stay within the widest fan.
    deck.maxHandWidth = 6.0f;
    // Thirteen cards have 12 steps between them and would span 12; the limit of 6 halves each step
    // to 0.5.
    EXPECT_FLOAT_EQ(deck.CardLocalPosition(0, 13).x - deck.CardLocalPosition(12, 13).x, 6.0f);
}

TEST_F(FinishStageTest, LaneFightsCompareTotalsAndStartOneAfterAnother) {
    const std::vector<FollowerType> kinds = ByPower();
    const FollowerType weak = kinds.front(), strong = kinds.back();
    ASSERT_LT(Power(weak), Power(strong));
    // Lane 0 wins, lane 1 draws, lane 2 loses: one win, one draw, one loss is a failure.
    level.enemyMonsters = {weak, strong, strong};
    hand = {strong, strong, weak};
    Build();
    Arrive();
    const std::vector<BattleLaneController*> lanes = finish->ActiveLanes();
    ASSERT_EQ(lanes.size(), 3u);
    ASSERT_EQ(cards().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(lanes[i]->playerPowerText->text(), "\u2014");
    for (size_t i = 0; i < 3; ++i)
        Place(cards()[i], lanes[i]->playerCardBase);
    // The road shows the outcome of the lane as soon as the card is down, before the fight begins.
    EXPECT_EQ(lanes[0]->roadColor(), lanes[0]->roadWinColor);
    EXPECT_EQ(lanes[1]->roadColor(), lanes[1]->roadDrawColor);
    EXPECT_EQ(lanes[2]->roadColor(), lanes[2]->roadLoseColor);
    EXPECT_EQ(lanes[1]->playerPowerText->text(), std::to_string(Power(strong)));
    ASSERT_TRUE(finish->canFight());

    std::vector<FollowerController*> monsters;
    std::vector<engine::Vector3> start;
    for (BattleLaneController* lane : lanes) {
        // The monster is there from the moment the card is placed, so where it stands can be noted
        // before the fight moves it.
        monsters.push_back(P(lane->playerCardBase->cardHeld)->GetSpawnedMonster());
        ASSERT_NE(monsters.back(), nullptr);
        start.push_back(monsters.back()->transform()->position());
    }
    // Raised directly in place of the button. The results are read with no frame in between, so
    // they are worked out inside the event and not by the animation.
    FinishController::OnFightStarted.Raise();
    EXPECT_EQ(finish->results(), (std::vector<int>{1, 0, -1}));
    // 1 + 0 - 1 comes to zero, which is not a win, so nothing is announced.
    EXPECT_TRUE(battles.empty());
    // Each lane's monster sets off 0.8 s after the one before.
    std::vector<int> setOff(3, -1);
    // 150 frames are 2.5 s at 60 a second, enough for the last start near frame 97. Each entry
    // keeps the first frame on which its monster has left its starting point.
    for (int frame = 1; frame <= 150; ++frame) {
        host->Step();
        for (size_t i = 0; i < 3; ++i)
            if (setOff[i] < 0 && (monsters[i]->transform()->position() - start[i]).magnitude() > 1e-4f)
                setOff[i] = frame;
    }
    EXPECT_NEAR(setOff[0], 1, 1);
    // 0.8 s is 48 frames and 1.6 s is 96; the tolerance allows for one frame either way.
    EXPECT_NEAR(setOff[1], 48 + 1, 1);
    EXPECT_NEAR(setOff[2], 96 + 1, 1);
    Run(3.0f);
    // The slots light up in the lane's result.
    EXPECT_EQ(lanes[0]->playerCardBase->highlight(), lanes[0]->playerCardBase->successColor);
    EXPECT_EQ(lanes[1]->playerCardBase->highlight(), lanes[1]->playerCardBase->drawColor);
    EXPECT_EQ(lanes[2]->playerCardBase->highlight(), lanes[2]->playerCardBase->failColor);
}

TEST_F(FinishStageTest, ThreeDrawsLoseAndPayNothing) {
    // Which kind it is does not matter, since it meets itself on all three lanes. The hand is
    // supplied directly and not gathered by a crowd, so three of a kind arrive as three cards.
    const FollowerType kind = ByPower()[3];
    level.enemyMonsters = {kind, kind, kind};
    hand = {kind, kind, kind};
    Build();
    Arrive();
    for (size_t i = 0; i < 3; ++i)
        Place(cards()[i], finish->ActiveLanes()[i]->playerCardBase);
    FinishController::OnFightStarted.Raise();
    EXPECT_EQ(finish->results(), (std::vector<int>{0, 0, 0}));
    Run(6.0f);
    EXPECT_TRUE(battles.empty());
    // Still the level the fixture started on; a draw on every lane does not advance it.
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
}

TEST_F(FinishStageTest, BossLaneSumsItsThreeSlotsAndShowsPartialTotals) {
    const std::vector<FollowerType> kinds = ByPower();
    hand = {kinds[2], kinds[5], kinds[8]};
    level.isBossLevel = true;
    // The boss's strength comes from bossPower and not from the catalogue power of the kind that
    // portrays it.
    level.bossMonster = kinds.back();
    level.bossPower = Power(hand[0]) + Power(hand[1]) + Power(hand[2]); // exactly the sum
    Build();
    Arrive();
    BattleLaneController* boss = finish->bossBattleLane;
    ASSERT_EQ(finish->ActiveLanes(), std::vector<BattleLaneController*>{boss});
    EXPECT_EQ(boss->enemyMonsterPower(), level.bossPower);
    EXPECT_EQ(boss->roadColor(), boss->roadDeActiveColor);
    Place(cards()[0], boss->playerCardBaseLeft);
    EXPECT_EQ(boss->roadColor(), boss->roadLoseColor) << "one card already shows the partial total";
    // The total is shown from the first card on, but the fight has to wait until the three slots
    // are filled.
    EXPECT_FALSE(finish->canFight());
    Place(cards()[1], boss->playerCardBase);
    Place(cards()[2], boss->playerCardBaseRight);
    EXPECT_EQ(boss->roadColor(), boss->roadWinColor) << "an exact sum wins on the boss lane";
    EXPECT_EQ(boss->playerPowerText->text(), std::to_string(level.bossPower));
    EXPECT_TRUE(finish->canFight());
    // Monsters stand on their cards: the boss further forward than the player's.
    Run(1.0f);
    FollowerController* bossMonster = P(boss->enemyCard())->GetSpawnedMonster();
    FollowerController* middle = P(cards()[1])->GetSpawnedMonster();
    ASSERT_NE(bossMonster, nullptr);
    ASSERT_NE(middle, nullptr);
    // Distances along the card's local z: 1.5 for the boss against 0.25 for a player's monster.
    EXPECT_NEAR(bossMonster->follower->localPosition().z, 1.5f, 1e-4f);
    EXPECT_NEAR(middle->follower->localPosition().z, 0.25f, 1e-4f);
    FinishController::OnFightStarted.Raise();
    EXPECT_EQ(finish->results(), std::vector<int>{1});
    // One lane was fought, yet the event reports 3, so a beaten boss counts as much as three
    // regular lanes.
    EXPECT_EQ(battles, std::vector<int>{3});
}

TEST_F(FinishStageTest, RewardedUpgradeTurnsPlacedMonstersGolden) {
    // A base kind that merges, against an enemy it only beats in its merged form.
    const MonstersData& data = *monsters()->monstersData;
    const FollowerCreationData* kind = nullptr;
    // Keeps the last match in the catalogue. The prefab check matters because the upgrade has to
    // spawn the merged monster.
    for (const FollowerCreationData& f : data.followers)
        if (f.mergedPower > f.power && monsters()->GetFollowerPrefab(f.mergedType)) kind = &f;
    ASSERT_NE(kind, nullptr);
    const FollowerCreationData* enemy = nullptr;
    for (const FollowerCreationData& f : data.followers)
        if (f.power > kind->power && f.power < kind->mergedPower) enemy = &f;
    ASSERT_NE(enemy, nullptr);
    level.finishLaneCount = 1;
    level.enemyMonsters = {enemy->type};
    hand = {kind->type};
    Build();
    Arrive();
    BattleLaneController* lane = finish->ActiveLanes().front();
    Place(cards()[0], lane->playerCardBase);
    EXPECT_EQ(lane->roadColor(), lane->roadLoseColor);
    // Works on the card where it lies: its power, its monster, the lane's total and the road
    // colour all follow without placing it again.
    finish->UpgradePlayerMonsters();
    EXPECT_EQ(cards()[0]->power, kind->mergedPower);
    EXPECT_EQ(P(cards()[0])->GetSpawnedMonster()->followerData.type, kind->mergedType);
    EXPECT_EQ(lane->playerPowerText->text(), std::to_string(kind->mergedPower));
    EXPECT_EQ(lane->roadColor(), lane->roadWinColor);
    FinishController::OnFightStarted.Raise();
    EXPECT_EQ(finish->results(), std::vector<int>{1});
    // Carries the number of lanes won, which is 1 here.
    EXPECT_EQ(battles, std::vector<int>{1});
}

TEST_F(FinishStageTest, DragCases) {
    const std::vector<FollowerType> kinds = ByPower();
    level.enemyMonsters = {kinds[0], kinds[0], kinds[0]};
    // Two lanes leave out the middle one, which later serves as a slot that must refuse cards.
    level.finishLaneCount = 2;
    hand = {kinds[4], kinds[5], kinds[6],  kinds[7],
            kinds[8], kinds[9], kinds[10], kinds[11]}; // more cards than slots
    Build();
    // Taken before Arrive calls SetLanes, so that all[1] is still the middle lane.
    const std::vector<BattleLaneController*> all = finish->regularBattleLanes;
    Arrive();
    ASSERT_EQ(cards().size(), hand.size());
    const std::vector<BattleLaneController*> lanes = finish->ActiveLanes();
    ASSERT_EQ(lanes.size(), 2u);
    CardController* a = cards()[0];
    CardController* b = cards()[1];
    CardController* c = cards()[2];
    // Local to the hand, so it can be compared exactly once the card hangs under the deck object
    // again.
    const engine::Vector3 handPlace = a->transform()->localPosition();

    // Released away from any slot: back in its place in the hand.
    Press(a);
    EXPECT_TRUE(P(a)->isDragging());
    Run(0.1f);
    Release(a);
    EXPECT_FALSE(P(a)->isDragging());
    EXPECT_EQ(a->transform()->parent(), finish->deckObject()->transform());
    EXPECT_EQ(a->transform()->localPosition(), handPlace);

    // Over a slot and away again: snapped, then un-snapped.
    Press(a);
    Enter(lanes[0]->playerCardBase);
    EXPECT_TRUE(P(a)->isAlignedToBase());
    Exit(lanes[0]->playerCardBase);
    EXPECT_FALSE(P(a)->isAlignedToBase());
    Release(a);

    // A second finger cannot pick up another card while one is dragged, nor offer it a slot.
    Press(a, 0);
    Press(b, 1);
    EXPECT_FALSE(P(b)->isDragging());
    // Finger 1 holds nothing, so the slot it enters must not snap the card that finger 0 is
    // dragging.
    Enter(lanes[1]->playerCardBase, 1);
    EXPECT_FALSE(P(a)->isAlignedToBase());
    Enter(lanes[0]->playerCardBase, 0);
    // Letting go with the finger that holds nothing must leave the other drag alone; the card
    // still lands on its slot when finger 0 lifts.
    Release(b, 1);
    Release(a, 0);
    EXPECT_EQ(lanes[0]->playerCardBase->cardHeld, a);
    EXPECT_NE(P(a)->GetSpawnedMonster(), nullptr);

    // An occupied slot refuses; the dropped middle lane and the enemy's slot take nothing.
    Press(b);
    Enter(lanes[0]->playerCardBase);
    EXPECT_FALSE(P(b)->isAlignedToBase());
    // The middle lane is inactive, but calling its handler directly skips the hit test, so the
    // refusal has to come from the slot or the card.
    Enter(all[1]->playerCardBase);
    EXPECT_FALSE(P(b)->isAlignedToBase());
    Enter(lanes[1]->enemyCardBase);
    EXPECT_FALSE(P(b)->isAlignedToBase());
    Release(b);
    EXPECT_EQ(all[1]->playerCardBase->cardHeld, nullptr);

    Place(b, lanes[1]->playerCardBase);
    EXPECT_TRUE(finish->canFight());
    // Lifting a placed card takes its power and monster off the lane at once.
    Press(b);
    // The dash stands for a slot without a card. Total, colour, monster and readiness go back at
    // the press, without waiting for the release.
    EXPECT_EQ(lanes[1]->playerPowerText->text(), "\u2014");
    EXPECT_EQ(lanes[1]->roadColor(), lanes[1]->roadDeActiveColor);
    EXPECT_EQ(P(b)->GetSpawnedMonster(), nullptr);
    EXPECT_FALSE(finish->canFight());
    // Lifting the card freed its slot, so the same card can go back there.
    Enter(lanes[1]->playerCardBase);
    Release(b);
    EXPECT_TRUE(finish->canFight());

    // The hand hangs under the camera, outside the finish; it still goes with the finish (below).
    {
        // The reference turns empty once its object is destroyed, which the end of the test relies
        // on.
        engine::Ref<engine::GameObject> handObject(finish->deckObject());
        ASSERT_TRUE(handObject);
        EXPECT_NE(handObject->transform()->root(), finish->transform()->root());
    }
    // Once the fight starts no card moves; one still held goes back to the hand.
    const engine::Vector3 cPlace = c->transform()->localPosition();
    Press(c);
    Run(0.1f);
    // Both slots are filled, so the fight can begin while a third card is still in the air. The
    // event itself ends the drag, before any finger lifts.
    FinishController::OnFightStarted.Raise();
    EXPECT_FALSE(P(c)->isDragging());
    EXPECT_EQ(c->transform()->parent(), finish->deckObject()->transform());
    EXPECT_EQ(c->transform()->localPosition(), cPlace);
    // The late release finds no drag to end, and the presses after it must not start one, neither
    // from the hand nor from a slot.
    Release(c);
    Press(c);
    EXPECT_FALSE(P(c)->isDragging());
    Press(a);
    EXPECT_FALSE(P(a)->isDragging());
    EXPECT_EQ(lanes[0]->playerCardBase->cardHeld, a);
    engine::Ref<engine::GameObject> handObject(finish->deckObject());
    engine::Object::Destroy(finish->gameObject());
    // Gives the destruction a few frames to take effect before the reference is tested.
    Run(0.05f);
    EXPECT_FALSE(handObject);
}

// Diamond Valkyra and Diamond Jadessa are video cards of the shipped content.
TEST_F(FinishStageTest, AVideoHandCardAnimatesUntilPlacedAndEnemyCardsShowTheirMonsterOnly) {
    // This enemy is itself a video kind, so the missing video below comes from its being an enemy
    // card and not from the monster.
    level.enemyMonsters = {FollowerType::JadessaDiamondMerged};
    level.finishLaneCount = 1;
    hand = {FollowerType::ValkyraDiamondMerged, FollowerType::Gearbot};
    Build();
    Arrive();
    ASSERT_NE(finish->deckController(), nullptr);
    ASSERT_EQ(cards().size(), 2u);
    CardController* video = cards()[0];
    EXPECT_TRUE(video->showsVideo());
    // The second card is there for contrast: a kind without a video, dealt in the same hand.
    EXPECT_FALSE(cards()[1]->showsVideo());
    EXPECT_TRUE(video->videoPlayer->isPlaying());
    EXPECT_TRUE(video->videoRenderer->enabled());
    BattleLaneController* lane = finish->ActiveLanes()[0];
    Place(video, lane->playerCardBase);
    EXPECT_FALSE(video->videoRenderer->enabled()) << "the summoned monster stands on the card";
    ASSERT_NE(lane->enemyCard(), nullptr);
    EXPECT_FALSE(lane->enemyCard()->showsVideo());
}

TEST_F(FinishStageTest, ArenaComesFromTheLevelTableOrTheStoredIndex) {
    const int arenas = static_cast<int>(CrowdTest::Content()->environment.arenas.size());
    // With a single arena every index would wrap to 0 and the cases could not be told apart.
    ASSERT_GT(arenas, 1);
    int mappedLevel = 0, mappedArena = 0;
    for (const auto& [id, arena] : CrowdTest::Content()->environment.levelsToUnlockArenas)
        if (arena > 0) {
            mappedLevel = id;
            mappedArena = arena;
            break;
        }
    struct Case {
        int levelID;
        int stored;
        int arena;
        int storedAfter;
    };
    // With 5 arenas, a stored 16 shows arena 1 and a stored -1 shows arena 4, while the stored
    // value stays untouched. A level found in the table uses the table's arena and writes that
    // number back, even over a stored 10.
    const Case cases[] = {
        {9999, 1, 1, 1},
        {9999, arenas * 3 + 1, 1, arenas * 3 + 1}, // out of range: wrapped, kept as stored
        {9999, -1, arenas - 1, -1},
        {mappedLevel, arenas + 5, mappedArena % arenas, mappedArena}, // the table overrides a higher index
    };
    for (const Case& c : cases) {
        // Stored before Build, because the finish picks its arena while it starts.
        PlayerPrefKeys::SetArenaIndex(c.stored);
        level.levelID = c.levelID;
        Build();
        EXPECT_EQ(finish->arenaIndex(), c.arena) << c.levelID << " " << c.stored;
        EXPECT_NE(finish->arenaObject(), nullptr);
        EXPECT_EQ(PlayerPrefKeys::GetArenaIndex(), c.storedAfter);
        engine::Object::Destroy(finish->gameObject());
        Run(0.05f);
    }
}

} // namespace
