// Monster unlocks in the real main scene: the monster list, the kinds offered
// on road cards and the upgradable stand of the road.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/CrowdTestSupport.h"
#include "game/battle/FollowerController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/RuntimeLevelCreator.h"
#include "game/progression/MonsterListController.h"
#include "game/progression/MonsterUnlocker.h"
#include "game/progression/UpgradableMonsterController.h"
#include "game/runner/MysteryGateController.h"
#include "persistence/LevelSaveData.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Text.h"
#include "services/analytics/Analytics.h"
#include <string>

using namespace Game;

namespace {

// Adds typed access to the monsters manager and a component search to the main-scene fixture. Each
// test starts from that scene, and several change unlock state through MonsterUnlocker.
class MonsterProgressionTest : public CrowdTest::MainScene {
protected:
    MonstersManager* monsters() const { return dynamic_cast<MonstersManager*>(hub()->monstersManager); }
    // Returns the first match in the world's object order, or null when no object has the
    // component, so callers check the result before use.
    template <class T> T* Find() const {
        for (engine::GameObject* go : host->world().objects())
            if (auto* c = go->GetComponent<T>()) return c;
        return nullptr;
    }
};

TEST_F(MonsterProgressionTest, ListShowsEveryKindWeakestFirstAndOpensUnlockedOnes) {
    auto* list = Find<MonsterListController>();
    ASSERT_NE(list, nullptr);
    list->InitMonsterList();
    const auto& items = list->items();
    ASSERT_EQ(items.size(), monsters()->monstersData->followers.size());
    // Equal powers may stand side by side; only a drop in power from one item to the next fails.
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_LE(items[i - 1].power, items[i].power);
    // Searches the list again on each call and returns a copy, so a call made after an unlock sees
    // the new state. A kind that is not listed gives a default item.
    auto item = [&](FollowerType t) {
        for (const auto& it : list->items())
            if (it.followerType == t) return it;
        return MonsterListController::MonsterUnlockItem{};
    };
    using U = MonsterListController::MonsterUnlockItem::UnlockType;
    // Level 1: the first kind of the order is locked, kinds outside it are open.
    EXPECT_EQ(item(FollowerType::Gearbot).unlockType, U::Locked);
    EXPECT_EQ(item(FollowerType::Muffy).unlockType, U::Unlocked);
    const FollowerCreationData* gearbot =
        monsters()->GetFollowerCreationDataOfType(FollowerType::Gearbot, false, false);
    // A locked item shows the grey sprite; the same item must show the normal one after the
    // unlock.
    EXPECT_EQ(item(FollowerType::Gearbot).monster, gearbot->spriteGrey);
    // The unlock announced after a won level opens the item.
    UnlockableMonster unlocked;
    unlocked.type = FollowerType::Gearbot;
    // Raised by hand, without winning a level, so only the list's reaction to the event is tested.
    MonsterUnlocker::OnMonsterUnlock.Raise(unlocked);
    EXPECT_EQ(item(FollowerType::Gearbot).unlockType, U::Unlocked);
    EXPECT_EQ(item(FollowerType::Gearbot).monster, gearbot->sprite);
    list->OpenMonsterList();
    EXPECT_TRUE(list->isOpen());
    EXPECT_TRUE(Analytics::Contains("MonsterListOpened"));
    list->CloseMonsterList();
    EXPECT_FALSE(list->isOpen());
}

TEST_F(MonsterProgressionTest, RoadCardsNeverOfferALockedKind) {
    const MonstersData& data = *monsters()->monstersData;
    ASSERT_FALSE(MonsterUnlocker::IsUnlocked(FollowerType::Gearbot)); // level 1
    // A locked kind is replaced by one that is already open, while an open kind such as Muffy
    // comes back unchanged.
    const FollowerType offered = MonsterUnlocker::OfferedKind(FollowerType::Gearbot, data);
    EXPECT_NE(offered, FollowerType::Gearbot);
    EXPECT_TRUE(MonsterUnlocker::IsUnlocked(offered));
    EXPECT_EQ(MonsterUnlocker::OfferedKind(FollowerType::Muffy, data), FollowerType::Muffy);
    // Every card on the menu's level shows an open kind.
    std::vector<CardController*> cards;
    // Cards marked isPlayable are left out, so the check covers only the others.
    for (engine::GameObject* go : host->world().objects())
        if (auto* card = go->GetComponent<CardController>(); card && !card->isPlayable) cards.push_back(card);
    // Without this, an empty list would let the loop below pass without checking a single card.
    ASSERT_FALSE(cards.empty());
    for (const CardController* card : cards)
        EXPECT_TRUE(MonsterUnlocker::IsUnlocked(card->followerType))
            << FollowerController::TypeName(card->followerType);
    // Once the level number opens it, the designed kind is offered itself.
    MonsterUnlocker::SetUnlockMonsters(MonsterUnlocker::unlockableMonsters, 7);
    EXPECT_EQ(MonsterUnlocker::OfferedKind(FollowerType::Gearbot, data), FollowerType::Gearbot);
}

// A mystery gate laid down on level 1 offers open kinds only, and names them on its wheel;
// once the designed kinds are open it offers them.
TEST_F(MonsterProgressionTest, MysteryGatesNeverOfferALockedKind) {
    // Builds a new gate on each call, because the test needs one laid before the unlock and one
    // after. It uses EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    auto gate = [&] {
        const engine::Prefab* stage =
            levels()->runtimeLevelCreator->resources->LoadTemplate("Stages/MysteryGate");
        EXPECT_NE(stage, nullptr);
        engine::World& w = host->world();
        w.BeginBatch();
        engine::GameObject* go = (*stage)(nullptr);
        w.EndBatch();
        return go->GetComponentInChildren<MysteryGateController>(true);
    };
    const std::vector<FollowerType> designed = {FollowerType::Gearbot, FollowerType::Stitcher,
                                                FollowerType::Grinner, FollowerType::Volter};
    MysteryGateController* early = gate();
    ASSERT_NE(early, nullptr);
    // The sizes must match before the loop indexes rewards by the position in designed.
    ASSERT_EQ(early->rewards.size(), designed.size());
    for (size_t k = 0; k < designed.size(); ++k) {
        const FollowerType prize = early->rewards[k];
        EXPECT_FALSE(MonsterUnlocker::IsUnlocked(designed[k]));
        EXPECT_TRUE(MonsterUnlocker::IsUnlocked(prize)) << FollowerController::TypeName(prize);
        // The gate must make the same substitution as OfferedKind, slot by slot, so gates and
        // cards agree on what stands in for a locked kind.
        EXPECT_EQ(prize, MonsterUnlocker::OfferedKind(designed[k], *monsters()->monstersData));
        // The wheel's labels are found by name, "Prize0" to "Prize3", and each must carry the name
        // of the kind really offered, not of the designed one.
        const auto* label = early->wheel->Find("Prize" + std::to_string(k));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<engine::TextLabel>()->text(),
                  monsters()->GetFollowerCreationDataOfType(prize, false, false)->name);
    }
    MonsterUnlocker::SetUnlockMonsters(MonsterUnlocker::unlockableMonsters, 30);
    // Checked on a newly built gate, with the order of the designed kinds kept as well.
    EXPECT_EQ(gate()->rewards, designed);
}

TEST_F(MonsterProgressionTest, UpgradableStandStepsOncePerHitAndJoinsTheCrowd) {
    engine::World& w = host->world();
    // The stand is filled in while the batch is open, so its upgrades, label and mesh parent are
    // set before the batch ends.
    w.BeginBatch();
    engine::GameObject* go = engine::GameObject::Create("Stand");
    auto* stand = go->AddComponent<UpgradableMonsterController>();
    // The number beside each kind is its price: the first is free, the second costs 5 and the
    // third 8.
    stand->followerUpgrades = {
        {FollowerType::Muffy, 0}, {FollowerType::Bunbun, 5}, {FollowerType::PudiPudi, 8}};
    engine::GameObject* label = engine::GameObject::Create("Cost", go->transform());
    stand->costLabel = label;
    stand->costText = label->AddComponent<engine::TextLabel>("", 0.5f);
    stand->meshTransform = engine::GameObject::Create("Mesh", go->transform())->transform();
    w.EndBatch();
    Run(0.1f);
    ASSERT_NE(stand->shownMonster(), nullptr);
    EXPECT_EQ(stand->shownMonster()->followerData.type, FollowerType::Muffy);
    EXPECT_EQ(stand->costText->text(), "0$");
    // 20 covers 5 + 8 = 13, but a single hit moves a single step. The label then reads "20$": the
    // money taken so far, with no price deducted.
    stand->OnMoneyHit(20); // pays for both steps, moves one
    EXPECT_EQ(stand->followerIndex(), 1);
    EXPECT_EQ(stand->costText->text(), "20$");
    // 1 alone pays for nothing, so this step shows that the money from the earlier hit still
    // counts.
    stand->OnMoneyHit(1);
    EXPECT_EQ(stand->followerIndex(), 2);
    stand->OnMoneyHit(100); // no step beyond the last
    EXPECT_EQ(stand->followerIndex(), 2);
    EXPECT_EQ(stand->shownMonster()->followerData.type, FollowerType::PudiPudi);
    stand->OnCollect();
    stand->OnCollect(); // once only
    // Gives the collected monster 1.5 s to join; the crowd must then hold exactly one PudiPudi
    // despite the two calls.
    Run(1.5f);
    EXPECT_EQ(crowd()->GetFollowerTypes(), std::vector<FollowerType>{FollowerType::PudiPudi});
    EXPECT_FALSE(go->activeSelf());
}

} // namespace

namespace {

// The same scene and helpers, started from another level so that a win crosses an unlock.
class MonsterUnlockOnAWin : public MonsterProgressionTest {
protected:
    int Level() const override { return 5; } // winning it makes level 6: Gearbot's bar fills
};

// The main scene has one unlocker: the win that fills a kind's bar announces it once,
// the won-level screen's bar reads "已解锁" and the monster list opens the kind.
TEST_F(MonsterUnlockOnAWin, AWonLevelThatUnlocksAMonsterAnnouncesItOnce) {
    int unlockers = 0;
    for (engine::GameObject* go : host->world().objects()) {
        // Collects every unlocker on an object rather than the first, so two on the same object
        // would count as two. A second one in the scene could announce the same win again.
        std::vector<MonsterUnlocker*> found;
        go->GetComponents(found);
        unlockers += static_cast<int>(found.size());
    }
    EXPECT_EQ(unlockers, 1);
    std::vector<FollowerType> announced;
    // Subscribed before the level is won, so an announcement raised at any point of the finish is
    // counted.
    auto token = MonsterUnlocker::OnMonsterUnlock.Subscribe(
        [&](const UnlockableMonster& m) { announced.push_back(m.type); });
    auto* list = Find<MonsterListController>();
    ASSERT_NE(list, nullptr);
    // Built while Gearbot is still locked, so the item can only open through the announcement that
    // the win brings.
    list->InitMonsterList();
    GameManager::Instance->CheckConnectionAndStartGameplay();
    Run(0.2f);
    ASSERT_EQ(GameManager::Instance->CurrentGameState(), GameState::Gameplay);
    // Ends the level as won. The following 3 s cover the saved level change as well as the bar.
    hub()->FinishGameplay(true);
    Run(3.0f); // the bar's fill
    // Removed before the checks below, since the handler writes to a local vector of this test.
    MonsterUnlocker::OnMonsterUnlock.Unsubscribe(token);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 6);
    EXPECT_EQ(GameManager::Instance->CurrentGameState(), GameState::FinishSuccess);
    // Compares the whole list, so a repeated announcement or a second kind fails as surely as a
    // missing one.
    EXPECT_EQ(announced, std::vector<FollowerType>{FollowerType::Gearbot});
    auto* unlocker = Find<MonsterUnlocker>();
    ASSERT_NE(unlocker->percentText, nullptr); // the won-level screen's bar
    EXPECT_EQ(unlocker->percentText->text(), "已解锁");
    for (const auto& item : list->items()) {
        if (item.followerType == FollowerType::Gearbot) {
            EXPECT_EQ(item.unlockType, MonsterListController::MonsterUnlockItem::UnlockType::Unlocked);
        }
    }
}

} // namespace
