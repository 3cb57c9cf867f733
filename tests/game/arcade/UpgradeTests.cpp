// The factory's upgrades in the real game with the shipped layout: every upgrade
// type taking effect at once, level areas paid over visits and restarts, the
// scooter, stored level lists from older files, decor revealed by payments.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FactoryTestSupport.h"
#include "content/ContentLoader.h"
#include "content/FactoryLoader.h"
#include "content/FactoryUpgradesChecker.h"
#include "content/FactoryUpgradesLoader.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadeIdleSettings.h"
#include "game/arcade/ArcadePlayerController.h"
#include "game/arcade/CardProducer.h"
#include "game/arcade/IdleCard.h"
#include "game/arcade/MergeCardProducer.h"
#include "game/arcade/ModelProducer.h"
#include "game/arcade/SellArea.h"
#include "game/arcade/sites/GenericInGameResourceUI.h"
#include "game/arcade/upgrades/CardProducerUpgrade.h"
#include "game/arcade/upgrades/DecorTransitionController.h"
#include "game/arcade/upgrades/DecorUnlockController.h"
#include "game/arcade/upgrades/ModelProducerUpgrade.h"
#include "game/arcade/upgrades/PlayerUpgrade.h"
#include "game/arcade/upgrades/UpgradeArea.h"
#include "game/arcade/upgrades/UpgradeItemEvents.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/SaveManager.h"
#include "persistence/records/UpgradableSaveData.h"
#include "persistence/records/UpgradeSave.h"
#include "platform/animation/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace {

using namespace Game;
using Collectables::CollectableType;
using FactoryTest::FactoryGame;

// Paths are relative to the arcade root, so equally named objects elsewhere in the scene are not
// found. The result may be null: In passes that on, while PayAt dereferences it and needs a path
// that exists.
engine::Transform* Child(FactoryGame& g, std::string_view path) {
    return g.arcade()->transform()->Find(path);
}
template <class T> T* In(FactoryGame& g, std::string_view path) {
    engine::Transform* t = Child(g, path);
    return t ? t->GetComponent<T>() : nullptr;
}
// Replaces the balance instead of adding to it: although a fresh game starts with money,
// SetBalance(60) leaves exactly 60 to spend. The currency object must exist, so a game has to be
// running.
void SetBalance(int amount) {
    engine::GameObject::Find("ArcadeIdleCurrency")
        ->GetComponent<ArcadeIdleCurrency>()
        ->UpdateMoneyHeld(amount);
}
// Stands on an area and waits; then steps off it.
void PayAt(FactoryGame& g, std::string_view area, float seconds) {
    g.Teleport(Child(g, area)->position());
    g.Wait(seconds);
    // Moves 9.5 units along z from the factory's origin. The three frames let the exit be noticed,
    // so payment has stopped before the caller reads the results.
    g.Teleport(g.arcade()->transform()->position() + engine::Vector3(0, 0, -9.5f));
    g.Run(3);
}
std::vector<int> StoredList(std::string_view key) {
    // Starts with a value that no test expects, so a load that leaves the list untouched cannot be
    // mistaken for stored levels.
    std::vector<int> v{-99};
    Save::SaveManager::LoadField(key, v);
    return v;
}

TEST(FactoryUpgrades, EveryTypeTakesEffectAtOnceAndIsSaved) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    auto* card = In<CardProducer>(g, "CardProducer");
    auto* model = In<ModelProducer>(g, "ModelProducer");
    auto* merge = In<MergeCardProducer>(g, "MergeCardProducer");
    auto* cardUp = In<CardProducerUpgrade>(g, "CardProducer/CardProducerUpgrade");
    ASSERT_TRUE(card && model && merge && cardUp);
    ArcadePlayerController* player = g.arcade()->arcadePlayerController;
    const int stack = CurrentArcadeSettings().playerStackSize;
    // With 4 items per column at the start this is 12. The capacity upgrade adds to the column
    // height and leaves the 3 columns alone.
    EXPECT_EQ(g.carrier()->capacity(), stack * 3);
    auto firstMaterial = cardUp->renderers.front()->sharedMaterial();

    struct Case {
        UpgradeType type;
        // Reads the effect on the player or machine and not the stored level, so an upgrade that
        // is recorded without reaching its target fails.
        std::function<bool()> applied;
    };
    // Level 1 means one more item per column, a walking speed of 1.075 and a band speed of 1.1.
    // The band speeds are read back from the Speed parameter of the machine's animator.
    const Case cases[] = {
        {UpgradeType::PlayerCapacity, [&] { return g.carrier()->capacity() == (stack + 1) * 3; }},
        {UpgradeType::PlayerSpeed, [&] { return std::fabs(player->moveSpeedMultiplier() - 1.075f) < 1e-5f; }},
        {UpgradeType::CardBandSpeed,
         [&] { return std::fabs(card->animator->GetFloat("Speed") - 1.1f) < 1e-5f; }},
        {UpgradeType::ModelBandSpeed,
         [&] { return std::fabs(model->animator->GetFloat("Speed") - 1.1f) < 1e-5f; }},
        {UpgradeType::ConnectBandSpeed,
         [&] { return std::fabs(merge->animator->GetFloat("Speed") - 1.1f) < 1e-5f; }},
        {UpgradeType::CardLevel,
         [&] { return card->level == 1 && cardUp->renderers.front()->sharedMaterial() != firstMaterial; }},
        {UpgradeType::ModelLevel, [&] { return model->level == 1; }},
    };
    for (const Case& c : cases) {
        // Checked before the click as well, so an upgrade that also sets off the effect of a later
        // one is caught when that one's turn comes.
        EXPECT_FALSE(c.applied()) << ToString(c.type);
        // Raises the event directly, so no price is charged. No frame runs before the next check,
        // so the handlers must apply the change themselves and cannot leave it to an update.
        UpgradeItemEvents::OnUpgradeClicked.Raise(c.type);
        EXPECT_TRUE(c.applied()) << ToString(c.type) << " on the same frame";
    }
    // The truck's board shows what it pays for the machines' products now.
    auto* board = In<SellArea>(g, "Truck")->inGameResourceUI;
    ASSERT_NE(board, nullptr);
    const ArcadeIdleSettings& s = CurrentArcadeSettings();
    // The card and figure machines are both at level 1 now. A merged card's level is card + 3 x
    // figure, 1 + 3 x 1 = 4, and the golden card pays double that entry.
    EXPECT_EQ(board->inGameResourceItemCounts()[CollectableType::Card], s.cardPrices[1]);
    EXPECT_EQ(board->inGameResourceItemCounts()[CollectableType::Monster], s.monsterPrices[1]);
    EXPECT_EQ(board->inGameResourceItemCounts()[CollectableType::CardMerged], s.mergePrices[1 + 3 * 1]);
    EXPECT_EQ(board->inGameResourceItemCounts()[CollectableType::GoldenCard], 2 * s.mergePrices[1 + 3 * 1]);

    // A second capacity level: 4 + 2 items per column, 3 columns.
    UpgradeItemEvents::OnUpgradeClicked.Raise(UpgradeType::PlayerCapacity);
    EXPECT_EQ(g.carrier()->capacity(), 18);
    EXPECT_EQ(
        g.arcade()->upgradableList.at(UpgradeType::PlayerCapacity)->LevelOf(UpgradeType::PlayerCapacity), 2);
    // A card made now is of the new level.
    g.WalkTo(FactoryGame::AreaOf("StartPile", "Zone"));
    g.Wait(0.6f);
    g.WalkTo(FactoryGame::AreaOf("CardProducer", "Input/DropArea"));
    // Runs until the machine has delivered, with a limit so that a stuck machine cannot hang the
    // test.
    g.host->RunUntil([&] { return card->productStackPoint->CollectableCount() > 0; }, 900);
    auto* made = dynamic_cast<IdleCard*>(card->productStackPoint->collectables().back());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->level, 1);

    // The position in a list says which upgrade a number belongs to: carry size then speed for the
    // player, level then band speed for the card machine. The merge machine has band speed alone.
    // Changing the order would misread levels stored earlier.
    EXPECT_EQ(StoredList("PlayerUpgradesaveData"), (std::vector<int>{2, 1}));
    EXPECT_EQ(StoredList("CardProducerUpgradesaveData"), (std::vector<int>{1, 1}));
    EXPECT_EQ(StoredList("ModelProducerUpgradesaveData"), (std::vector<int>{1, 1}));
    EXPECT_EQ(StoredList("MergeCardProducerUpgradesaveData"), (std::vector<int>{1}));

    // A restart restores every level before the first visit.
    g.host.reset();
    FactoryGame again(false);
    ASSERT_TRUE(again.EnterVisit(1));
    EXPECT_EQ(again.carrier()->capacity(), 18);
    EXPECT_NEAR(again.arcade()->arcadePlayerController->moveSpeedMultiplier(), 1.075f, 1e-5f);
    EXPECT_EQ(In<CardProducer>(again, "CardProducer")->level, 1) << "the area's level 0 does not lower it";
    EXPECT_NEAR(In<MergeCardProducer>(again, "MergeCardProducer")->animator->GetFloat("Speed"), 1.1f, 1e-5f);
}

TEST(FactoryUpgrades, ALevelAreaIsPaidOverTwoVisitsAndARestart) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    auto* area = In<UpgradeArea>(g, "ModelLevelArea");
    ASSERT_NE(area, nullptr);
    const std::vector<int>& prices = CurrentArcadeSettings().bandModelUpgradePrices;
    // The amounts below are worked out from these two prices, so a change to the shipped prices
    // stops the test here with a clear cause.
    ASSERT_EQ(prices[0], 0);
    ASSERT_EQ(prices[1], 100);
    EXPECT_EQ(area->index(), 1) << "a free first entry is skipped";
    EXPECT_EQ(area->needed, 100);
    int askedForMoney = 0;
    auto token = UpgradeArea::OnPlayerNeedMoney.Subscribe([&] { ++askedForMoney; });

    // 60 of the 100 owed is paid, the balance reaches 0 and 40 stays open. Running out asks for
    // money once, although the worker goes on standing there for the rest of the 4 s.
    SetBalance(60);
    PayAt(g, "ModelLevelArea", 4.0f);
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 0);
    EXPECT_EQ(area->needed, 40);
    EXPECT_EQ(askedForMoney, 1);
    EXPECT_EQ(In<ModelProducer>(g, "ModelProducer")->level, 0);
    // What is stored is the amount still owed for each level, not the amount paid: 0 for the free
    // one, 40 for the one in progress and the full price for the one not started.
    EXPECT_EQ(StoredList("ModelLevelAreamoney"), (std::vector<int>{0, 40, prices[2]}));
    // The event is static and its handler writes to a local counter, so it is removed while that
    // counter still exists.
    UpgradeArea::OnPlayerNeedMoney.Unsubscribe(token);
    g.LeaveVisit();

    g.host.reset();
    FactoryGame again(false);
    ASSERT_TRUE(again.EnterVisit(1));
    // Looked up again, because the earlier pointer belonged to the game that was shut down.
    area = In<UpgradeArea>(again, "ModelLevelArea");
    EXPECT_EQ(area->index(), 1);
    EXPECT_EQ(area->needed, 40);
    EXPECT_EQ(area->moneyText->text(), "$40");
    // 40 goes in about 1.3 s; the next level would start after a 1-second pause.
    SetBalance(50);
    // At 1.8 s the payment is over and the next level, due at about 2.3 s, has not begun, so the
    // 10 spare coins stay with the player.
    PayAt(again, "ModelLevelArea", 1.8f);
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 10);
    EXPECT_EQ(In<ModelProducer>(again, "ModelProducer")->level, 1);
    // The label counts from 1, so level 1 reads LV 2.
    EXPECT_EQ(In<ModelProducerUpgrade>(again, "ModelProducer/ModelProducerUpgrade")->levelLabel->text(),
              "LV 2");
    EXPECT_EQ(area->index(), 2);
    EXPECT_EQ(area->needed, prices[2]);
    EXPECT_EQ(StoredList("ModelLevelAreamoney"), (std::vector<int>{0, 0, prices[2]}));
}

TEST(FactoryUpgrades, BulkDrawsByTheAmountOwedAndAFinishedAreaHides) {
    // This is the amount taken on top of the usual single coin, and it shrinks with the debt. The
    // pairs 201 and 200, and 11 and 10, sit on either side of a step and fix where it changes.
    EXPECT_EQ(UpgradeArea::ExtraMoneyFor(300), 50);
    EXPECT_EQ(UpgradeArea::ExtraMoneyFor(201), 50);
    EXPECT_EQ(UpgradeArea::ExtraMoneyFor(200), 10);
    EXPECT_EQ(UpgradeArea::ExtraMoneyFor(101), 10);
    EXPECT_EQ(UpgradeArea::ExtraMoneyFor(51), 5);
    EXPECT_EQ(UpgradeArea::ExtraMoneyFor(11), 3);
    EXPECT_EQ(UpgradeArea::ExtraMoneyFor(10), 0);

    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    auto* area = In<UpgradeArea>(g, "CardLevelArea");
    // Owing 25 with 100: 3 + 1 a tick while 11 or more is owed, then one coin a tick.
    area->upgradeSave->money[1] = 25;
    area->UpdateUpgrade();
    SetBalance(25);
    g.Teleport(area->transform()->position());
    std::vector<int> seen;
    // Notes a value when needed changes, since a tick need not fall on each frame, and gives up
    // after 60 frames. From 25 the steps are 4 down to 9, where the extra amount is 0, so the next
    // value is 8.
    for (int f = 0; f < 60 && seen.size() < 5; ++f) {
        g.Run(1);
        if (seen.empty() ? area->needed != 25 : area->needed != seen.back()) seen.push_back(area->needed);
    }
    EXPECT_EQ(seen, (std::vector<int>{21, 17, 13, 9, 8}));
    // The last 8 coins go one at a time. The balance was exactly 25, so nothing is left to start
    // on the next level and its full price is owed.
    g.Wait(2.0f);
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 0);
    EXPECT_EQ(In<CardProducer>(g, "CardProducer")->level, 1);
    EXPECT_EQ(area->needed, CurrentArcadeSettings().bandCardUpgradePrices[2]);
    // The last level paid: the machine is at its last level and the area is gone.
    SetBalance(area->needed + 7);
    PayAt(g, "CardLevelArea", 4.0f);
    EXPECT_EQ(In<CardProducer>(g, "CardProducer")->level, 2);
    EXPECT_FALSE(area->gameObject()->activeSelf());
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 7);
    EXPECT_EQ(StoredList("CardLevelAreamoney"), (std::vector<int>{0, 0, 0}));
}

TEST(FactoryUpgrades, AShorterStoredLevelListIsExtendedNotCleared) {
    {
        // The inner block ends this game before the second one starts. It is there to write the
        // stored lists that the restart will read.
        FactoryGame g;
        ASSERT_TRUE(g.reachedMenu);
        // What an older build stored: the carry size level only.
        Save::SaveManager::SaveField("PlayerUpgradesaveData", std::vector<int>{2});
        Save::SaveManager::SaveField("MergeCardProducerUpgradesaveData", std::vector<int>{});
        Save::SaveManager::SaveField("CardProducerUpgradesaveData", std::vector<int>{-4, 3});
    }
    FactoryGame g(false);
    ASSERT_TRUE(g.EnterVisit(1));
    // Carry level 2 gives (4 + 2) x 3 = 18. The missing speed entry is filled with 0, which means
    // a multiplier of 1, and the extended list is written back.
    EXPECT_EQ(g.carrier()->capacity(), 18);
    EXPECT_NEAR(g.arcade()->arcadePlayerController->moveSpeedMultiplier(), 1.0f, 1e-6f);
    EXPECT_EQ(StoredList("PlayerUpgradesaveData"), (std::vector<int>{2, 0}));
    EXPECT_EQ(StoredList("MergeCardProducerUpgradesaveData"), (std::vector<int>{0}));
    // A negative level reads as the start value; the speed level stays.
    EXPECT_EQ(StoredList("CardProducerUpgradesaveData"), (std::vector<int>{0, 3}));
    // Speed level 3 gives 1 + 3 x 0.1 = 1.3, so the valid entry takes effect although the one
    // before it was replaced.
    EXPECT_NEAR(In<CardProducer>(g, "CardProducer")->animator->GetFloat("Speed"), 1.3f, 1e-5f);
}

TEST(FactoryUpgrades, TheScooterIsRiddenOnceUnlockedAndAfterARestart) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    ArcadePlayerController* player = g.arcade()->arcadePlayerController;
    engine::Transform* scooter = player->transform()->Find("Scooter");
    ASSERT_NE(scooter, nullptr);
    EXPECT_FALSE(scooter->gameObject()->activeSelf());
    EXPECT_FALSE(player->isRiding());
    // The 5 extra coins show that the area takes the price and no more.
    SetBalance(CurrentArcadeSettings().scooterUnlockPrice + 5);
    PayAt(g, "ScooterArea", 4.0f);
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 5);
    EXPECT_TRUE(PlayerPrefKeys::GetScooterUnlocked());
    EXPECT_TRUE(player->isRiding());
    EXPECT_TRUE(scooter->gameObject()->activeSelf());
    EXPECT_FALSE(Child(g, "ScooterArea")->gameObject()->activeSelf());

    // Riding is faster: the same joystick push covers more ground.
    auto walked = [](FactoryGame& game) {
        // Measures the ground covered in 30 frames of the same push and then releases the stick,
        // so the next measurement starts without input.
        engine::Vector3 from = game.player()->position();
        for (int i = 0; i < 30; ++i) {
            game.Stick({0, 1});
            game.Run(1);
        }
        game.Release();
        return (game.player()->position() - from).magnitude();
    };
    const float ridden = walked(g);
    g.host.reset();

    FactoryGame again(false);
    ASSERT_TRUE(again.EnterVisit(1));
    ArcadePlayerController* p2 = again.arcade()->arcadePlayerController;
    EXPECT_TRUE(p2->isRiding());
    EXPECT_TRUE(p2->transform()->Find("Scooter")->gameObject()->activeSelf());
    EXPECT_FALSE(Child(again, "ScooterArea")->gameObject()->activeSelf());
    // The distance must match the one before the restart, which shows that the riding speed came
    // back and not just the visible scooter.
    EXPECT_NEAR(walked(again), ridden, 0.05f);
    p2->SetRiding(false);
    again.arcade()->arcadePlayerController->SetPos();
    // The factor asks for more than 30 per cent extra ground when riding, so a small measuring
    // difference cannot pass as a speed gain.
    EXPECT_LT(walked(again) * 1.3f, ridden);
}

TEST(FactoryUpgrades, DecorGrowsByThePaidShareOfItsPrice) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    auto* decor = In<DecorUnlockController>(g, "GardenArea");
    ASSERT_NE(decor, nullptr);
    ASSERT_EQ(decor->decorControllers.size(), 3u);
    const std::vector<int>& prices = CurrentArcadeSettings().decorUnlockPrices1;
    for (DecorTransitionController* d : decor->decorControllers)
        EXPECT_NEAR(d->cutoff(), d->cutOffStart, 1e-6f) << "hidden before anything is paid";
    // Half of the first decoration's price.
    SetBalance(prices[0] / 2);
    PayAt(g, "GardenArea", 3.0f);
    // Gives the transition time to reach its target before the cutoff is compared.
    g.Wait(1.2f);
    EXPECT_NEAR(decor->FractionOf(0), 0.5f, 1e-6f);
    DecorTransitionController* first = decor->decorControllers[0];
    // Half the price puts the cutoff halfway between its start and end. The second decoration
    // stays at its start, since this money went to the first alone.
    EXPECT_NEAR(first->cutoff(), (first->cutOffStart + first->cutOffEnd) * 0.5f, 0.02f);
    EXPECT_NEAR(decor->decorControllers[1]->cutoff(), decor->decorControllers[1]->cutOffStart, 1e-6f);
    g.LeaveVisit();
    g.host.reset();

    FactoryGame again(false);
    ASSERT_TRUE(again.EnterVisit(1));
    decor = In<DecorUnlockController>(again, "GardenArea");
    again.Wait(1.2f);
    EXPECT_NEAR(decor->FractionOf(0), 0.5f, 1e-6f);
    first = decor->decorControllers[0];
    EXPECT_NEAR(first->cutoff(), (first->cutOffStart + first->cutOffEnd) * 0.5f, 0.02f);
}

} // namespace

namespace {

using namespace Game;

std::string AssetText(const char* file) {
    std::ifstream in(std::string(Game::ContentLoader::DefaultAssetsDir()) + "/" + file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Designers' mistakes in the upgrades name the file and the field.
TEST(FactoryUpgradesCheck, ShippedUpgradesAreFineAndMistakesNameFileAndField) {
    const std::string layoutText = AssetText("factory.json"), tableText = AssetText("upgrades.json");
    // Both files are read before the check, since the layout refers to the table: a pad names
    // types whose rows are in the other file. The readers and the checker share one diagnostics
    // object, but the returned value is the checker's alone.
    auto check = [](const std::string& layoutJson, const std::string& tableJson, ContentDiagnostics& d) {
        FactoryLayout layout;
        UpgradeData data;
        FactoryLoader::Read(layoutJson, "factory.json", layout, d);
        FactoryUpgradesLoader::Read(tableJson, "upgrades.json", data, d);
        return FactoryUpgradesChecker::Check(layout, data, d);
    };
    {
        ContentDiagnostics d;
        EXPECT_TRUE(check(layoutText, tableText, d)) << d.Report();
        EXPECT_TRUE(d.ok()) << d.Report();
    }
    struct Case {
        const char* what;
        // Tells which of the two texts is edited. It can differ from the file named in the
        // message: a row removed from the table is reported at the pad in factory.json that needs
        // it.
        bool inTable;
        std::string from, to;
        const char* expected;
    };
    // The search texts must match the shipped files character for character. The last case deletes
    // a row together with its trailing comma, so that the text around it still parses and the
    // missing row is what gets reported.
    const Case cases[] = {
        {"a level area of a missing machine", false, R"("machine": "ModelProducer")",
         R"("machine": "ModelMaker")",
         "factory.json: upgrades.levelAreas[1].machine: no machine is named \"ModelMaker\""},
        {"a level area of the merge machine", false, R"("machine": "ModelProducer")",
         R"("machine": "MergeCardProducer")",
         "levelAreas[1].machine: \"MergeCardProducer\" is a Merge machine"},
        {"a level missing from the price list", false, R"("bandCardUpgradePrices": [0, 60, 150])",
         R"("bandCardUpgradePrices": [0, 60])",
         "factory.json: settings.bandCardUpgradePrices: has 2 entries for 3 levels"},
        {"a negative price", false, R"("bandModelUpgradePrices": [0, 100, 220])",
         R"("bandModelUpgradePrices": [0, -100, 220])",
         "factory.json: settings.bandModelUpgradePrices[1]: a price cannot be negative"},
        {"an area on a machine", false, R"("position": [-7.0, 0, 0.6])", R"("position": [-4.5, 0, -1.0])",
         "factory.json: upgrades.levelAreas[0].position: stands on the machine \"CardProducer\""},
        {"an unknown decoration", false, R"({"kind": "Rock", "position": [9.3, 0, -1.4]})",
         R"({"kind": "Rok", "position": [9.3, 0, -1.4]})",
         "factory.json: upgrades.decorAreas[1].decorations[2].kind: unknown decoration \"Rok\""},
        {"a pad of an unknown type", false, R"("types": ["PlayerCapacity", "PlayerSpeed"])",
         R"("types": ["PlayerCapacity", "PlayerJump"])",
         "factory.json: upgrades.pads[0].types[1]: expected an upgrade type"},
        {"a row with a missing level price", true, R"("prices": [15, 35, 70, 120, 200])",
         R"("prices": [15, null, 70, 120, 200])",
         "upgrades.json: upgradeInfos.PlayerCapacity.prices[1]: expected a whole number"},
        {"a row with a negative price", true, R"("prices": [15, 35, 70, 120, 200])",
         R"("prices": [15, 35, -70, 120, 200])",
         "upgrades.json: upgradeInfos.PlayerCapacity.prices[2]: a price cannot be negative"},
        {"a pad selling a type without a row", true,
         R"("PlayerSpeed": {"name": "FASTER FEET", "id": 0, "icon": "Speed", "prices": [10, 25, 50, 90, 140, 200]},)",
         "", "factory.json: upgrades.pads[0].types[1]: PlayerSpeed has no row in upgrades.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh copies for each case, so edits do not build up. The reference below picks the one
        // to change, and the other stays as shipped.
        std::string layout = layoutText, table = tableText;
        std::string& text = c.inTable ? table : layout;
        // The first match is replaced, so the search text must first occur at the place the
        // expected message names. Not finding it stops the test, since an unedited file would
        // prove nothing.
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        ContentDiagnostics d;
        // The check runs first and fills the diagnostics, which are then asked for their state. A
        // mistake counts as noticed if the checker returns false or if a problem has been
        // reported, whichever stage finds it.
        EXPECT_FALSE(check(layout, table, d) && d.ok());
        EXPECT_TRUE(d.Contains(c.expected)) << d.Report();
    }
}

} // namespace
