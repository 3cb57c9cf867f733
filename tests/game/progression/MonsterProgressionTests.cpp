// Monster unlocks in the real main scene: the monster list, the kinds offered
// on road cards and the upgradable stand of the road.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/CrowdTestSupport.h"
#include "game/battle/FollowerController.h"
#include "game/battle/MonstersManager.h"
#include "game/progression/MonsterListController.h"
#include "game/progression/MonsterUnlocker.h"
#include "game/progression/UpgradableMonsterController.h"
#include "persistence/LevelSaveData.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"
#include "services/analytics/Analytics.h"

using namespace Game;

namespace {

class MonsterProgressionTest : public CrowdTest::MainScene {
protected:
    MonstersManager* monsters() const { return dynamic_cast<MonstersManager*>(hub()->monstersManager); }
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
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_LE(items[i - 1].power, items[i].power);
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
    EXPECT_EQ(item(FollowerType::Gearbot).monster, gearbot->spriteGrey);
    // The unlock announced after a won level opens the item.
    UnlockableMonster unlocked;
    unlocked.type = FollowerType::Gearbot;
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
    const FollowerType offered = MonsterUnlocker::OfferedKind(FollowerType::Gearbot, data);
    EXPECT_NE(offered, FollowerType::Gearbot);
    EXPECT_TRUE(MonsterUnlocker::IsUnlocked(offered));
    EXPECT_EQ(MonsterUnlocker::OfferedKind(FollowerType::Muffy, data), FollowerType::Muffy);
    // Every card on the menu's level shows an open kind.
    std::vector<CardController*> cards;
    for (engine::GameObject* go : host->world().objects())
        if (auto* card = go->GetComponent<CardController>(); card && !card->isPlayable) cards.push_back(card);
    ASSERT_FALSE(cards.empty());
    for (const CardController* card : cards)
        EXPECT_TRUE(MonsterUnlocker::IsUnlocked(card->followerType))
            << FollowerController::TypeName(card->followerType);
    // Once the level number opens it, the designed kind is offered itself.
    MonsterUnlocker::SetUnlockMonsters(MonsterUnlocker::unlockableMonsters, 7);
    EXPECT_EQ(MonsterUnlocker::OfferedKind(FollowerType::Gearbot, data), FollowerType::Gearbot);
}

TEST_F(MonsterProgressionTest, UpgradableStandStepsOncePerHitAndJoinsTheCrowd) {
    engine::World& w = host->world();
    w.BeginBatch();
    engine::GameObject* go = engine::GameObject::Create("Stand");
    auto* stand = go->AddComponent<UpgradableMonsterController>();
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
    stand->OnMoneyHit(20); // pays for both steps, moves one
    EXPECT_EQ(stand->followerIndex(), 1);
    EXPECT_EQ(stand->costText->text(), "20$");
    stand->OnMoneyHit(1);
    EXPECT_EQ(stand->followerIndex(), 2);
    stand->OnMoneyHit(100); // no step beyond the last
    EXPECT_EQ(stand->followerIndex(), 2);
    EXPECT_EQ(stand->shownMonster()->followerData.type, FollowerType::PudiPudi);
    stand->OnCollect();
    stand->OnCollect(); // once only
    Run(1.5f);
    EXPECT_EQ(crowd()->GetFollowerTypes(), std::vector<FollowerType>{FollowerType::PudiPudi});
    EXPECT_FALSE(go->activeSelf());
}

} // namespace
