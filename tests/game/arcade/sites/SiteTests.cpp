#include <gtest/gtest.h>

#include <vector>

#include "SiteTestSupport.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/sites/InGameResourceItem.h"
#include "persistence/SaveFile.h"
#include "platform/storage/SaveFileStore.h"

using namespace Game;
using Collectables::CollectableManager;
using Collectables::CollectableType;
using FactoryTest::FactoryGame;
using FactoryTest::SetMoney;
using FactoryTest::Site;

namespace {

void Carry(FactoryGame& g, CollectableType type, int n) {
    for (int i = 0; i < n; ++i)
        g.carrier()->AddCollectable(CollectableManager::Instance->GetFromPool(type));
}

int Needed(BuildableArea* site, CollectableType type) {
    for (const RequestedItem& r : site->requestedItems())
        if (r.collectableType == type) return r.needed;
    return 0;
}

int BoardCount(BuildableArea* site, CollectableType type) {
    InGameResourceItem* e = site->inGameResourceUI->Entry(type);
    return e ? e->count : -1;
}

std::vector<int> Stored(const std::string& key) {
    std::vector<int> v;
    Save::SaveFile::Store().Get(key, v);
    return v;
}

// Replaces what the open site still needs (and its board), as a stored record would.
void Bill(BuildableArea* site, std::vector<RequestedItem> bill) {
    site->requestedItems() = bill;
    site->inGameResourceUI->SetItems(bill);
}

} // namespace

// The sites show one at a time in the layout's order; standing on one takes money and
// items unit by unit, its board counts down, then its building grows and the next shows.
TEST(FactorySites, RevealOrderCountdownAndBuilding) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    BuildableArea* merge = Site(g, "MergeSite");
    BuildableArea* market = Site(g, "MarketSite");
    BuildableArea* golden = Site(g, "GoldenSite");
    ASSERT_TRUE(merge && market && golden);
    EXPECT_EQ(UnlockSystem::unlockIndex, 0);
    EXPECT_TRUE(merge->gameObject()->activeInHierarchy());
    EXPECT_FALSE(market->gameObject()->activeInHierarchy());
    EXPECT_FALSE(golden->gameObject()->activeInHierarchy());
    EXPECT_FALSE(FactoryTest::Child(g, "MergeCardProducer")->activeInHierarchy());
    EXPECT_FALSE(FactoryTest::Child(g, "Market2")->activeInHierarchy());
    EXPECT_EQ(BoardCount(merge, CollectableType::Money), 30);
    EXPECT_EQ(BoardCount(merge, CollectableType::Card), 3);

    int built = 0;
    auto token = BuildableArea::OnCreateBuilding.Subscribe([&] { ++built; });
    SetMoney(12);
    Carry(g, CollectableType::Card, 2);
    Carry(g, CollectableType::Monster, 1);
    g.Teleport(merge->transform()->position());
    g.Wait(0.3f);
    EXPECT_EQ(Needed(merge, CollectableType::Money), 30) << "nothing before the 0.4 s countdown";
    g.Wait(0.2f);
    EXPECT_LT(Needed(merge, CollectableType::Money), 30);
    g.Wait(1.5f);
    // Money goes first (the last entry): 12 coins, the last needing 18 and more draws 3 once.
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 0);
    EXPECT_EQ(Needed(merge, CollectableType::Money), 30 - 12);
    EXPECT_EQ(BoardCount(merge, CollectableType::Money), 18);
    // With the balance gone the walk goes on to the cards: one comes (its draw of 3 fails),
    // then the site waits for a re-entry.
    EXPECT_EQ(Needed(merge, CollectableType::Card), 2);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Card), 1);
    g.Wait(1.0f);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Card), 1);

    // Leave, come back with the money: the rest of the money, then both cards.
    g.Teleport(g.player()->position() + engine::Vector3(0, 0, -5));
    g.Wait(0.2f);
    SetMoney(40);
    g.Teleport(merge->transform()->position());
    g.Wait(2.0f);
    EXPECT_EQ(Needed(merge, CollectableType::Money), 0);
    EXPECT_EQ(Needed(merge, CollectableType::Card), 1);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Card), 0);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Monster), 1)
        << "figures are not on the bill";
    EXPECT_EQ(merge->inGameResourceUI->Entry(CollectableType::Money), nullptr)
        << "a paid entry leaves the board";
    EXPECT_EQ(BoardCount(merge, CollectableType::Card), 1);
    EXPECT_EQ(built, 0);

    Carry(g, CollectableType::Card, 1);
    g.Teleport(g.player()->position() + engine::Vector3(0, 0, -5));
    g.Wait(0.2f);
    g.Teleport(merge->transform()->position());
    g.Wait(1.6f);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(merge->isCreated);
    EXPECT_FALSE(merge->gameObject()->activeInHierarchy());
    engine::GameObject* machine = FactoryTest::Child(g, "MergeCardProducer");
    EXPECT_TRUE(machine->activeInHierarchy());
    EXPECT_NEAR(machine->transform()->localScale().x, 1.0f, 1e-3f) << "grown into place";
    EXPECT_EQ(UnlockSystem::unlockIndex, 1);
    EXPECT_TRUE(market->gameObject()->activeInHierarchy());
    EXPECT_FALSE(golden->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Stored("MergeSiterequestedItems").empty());
    BuildableArea::OnCreateBuilding.Unsubscribe(token);
}

// The delivery tick's arithmetic on the open site, each case from a fresh stand.
TEST(FactorySites, DeliveryTickBulkDrawsAndEntryOrder) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(0));
    BuildableArea* site = Site(g, "MergeSite");
    ASSERT_TRUE(site);
    g.Wait(0.1f);
    // Steps on, waits for `ticks` delivery ticks (each takes a unit), steps off.
    auto stand = [&](int ticks) {
        const int before = site->unitsTaken();
        g.Teleport(site->transform()->position());
        g.host->RunUntil([&] { return site->unitsTaken() >= before + ticks; }, 600);
        g.Teleport(site->transform()->position() + engine::Vector3(0, 0, -5));
        g.Wait(0.1f);
    };
    const int oneTick = 1;
    {
        SCOPED_TRACE("250 money with 1000: 1 coin and draws of 20 and 10 leave 219");
        Bill(site, {{CollectableType::Money, 250}});
        SetMoney(1000);
        stand(oneTick);
        EXPECT_EQ(Needed(site, CollectableType::Money), 219);
        EXPECT_EQ(BoardCount(site, CollectableType::Money), 219);
        EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 1000 - 31);
    }
    {
        SCOPED_TRACE("30 cards with money: each card also draws 3 while 21 or more are left");
        Bill(site, {{CollectableType::Card, 30}});
        SetMoney(100);
        Carry(g, CollectableType::Card, 4);
        stand(oneTick);
        EXPECT_EQ(Needed(site, CollectableType::Card), 26);
        EXPECT_EQ(BoardCount(site, CollectableType::Card), 26);
        EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 97);
        EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Card), 3);
        // A balance that cannot cover the draw counts the single card only.
        SetMoney(2);
        stand(oneTick);
        EXPECT_EQ(Needed(site, CollectableType::Card), 25);
        EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 2);
        while (g.carrier()->playerCarrySave->Count(CollectableType::Card) > 0) {
            bool isNull = true;
            CollectableManager::Instance->SendToPool(
                g.carrier()->RemoveCollectable(CollectableType::Card, isNull), true);
        }
    }
    {
        SCOPED_TRACE("5 cards and 50 money, in that order: money first, then the cards");
        Bill(site, {{CollectableType::Card, 5}, {CollectableType::Money, 50}});
        SetMoney(60);
        Carry(g, CollectableType::Card, 5);
        stand(oneTick);
        EXPECT_EQ(Needed(site, CollectableType::Money), 46); // 1 coin and a draw of 3
        EXPECT_EQ(Needed(site, CollectableType::Card), 5);
        // Leaving mid-payment keeps the reduced needs, in the record too; re-entering goes on.
        EXPECT_EQ(Stored("MergeSiterequestedItems"),
                  (std::vector<int>{static_cast<int>(CollectableType::Card), 5,
                                    static_cast<int>(CollectableType::Money), 46}));
        stand(25 + 2); // 46 money: 7 ticks with draws of 3 down to 18, then 18 single coins
        EXPECT_EQ(Needed(site, CollectableType::Money), 0);
        EXPECT_EQ(site->inGameResourceUI->Entry(CollectableType::Money), nullptr);
        EXPECT_EQ(Needed(site, CollectableType::Card), 3);
        EXPECT_EQ(BoardCount(site, CollectableType::Card), 3);
    }
}

// What a first run stores, and a restart on it: a built site shows its building at
// once, an empty record builds at once and reveals the next site.
TEST(FactorySites, FirstRunStoresTheBillsAndARestartRebuildsTheChain) {
    {
        FactoryGame g;
        ASSERT_TRUE(g.EnterVisit(3));
        const int money = static_cast<int>(CollectableType::Money),
                  card = static_cast<int>(CollectableType::Card);
        EXPECT_EQ(Stored("MergeSiterequestedItems"), (std::vector<int>{card, 3, money, 30}));
        EXPECT_TRUE(Save::SaveFile::Store().HasKey("Carrier_collectables"));
        EXPECT_FALSE(Stored("MarketPricesrequestedItems").empty());
        // Build the first site by paying it.
        SetMoney(100);
        Carry(g, CollectableType::Card, 3);
        g.Teleport(Site(g, "MergeSite")->transform()->position());
        g.Wait(3.0f);
        ASSERT_TRUE(Site(g, "MergeSite")->isCreated);
        g.Wait(1.0f);
        EXPECT_EQ(Stored("MarketSiterequestedItems"),
                  (std::vector<int>{static_cast<int>(CollectableType::Monster), 4, money, 80}));
    }
    FactoryGame again(false);
    ASSERT_TRUE(again.EnterVisit(3));
    BuildableArea* merge = Site(again, "MergeSite");
    EXPECT_TRUE(merge->isCreated);
    EXPECT_EQ(merge->unitsTaken(), 0) << "no unit flies when a built site is rebuilt";
    engine::GameObject* machine = FactoryTest::Child(again, "MergeCardProducer");
    EXPECT_TRUE(machine->activeInHierarchy());
    EXPECT_NEAR(machine->transform()->localScale().x, 1.0f, 1e-4f) << "at once, without the grow";
    EXPECT_EQ(UnlockSystem::unlockIndex, 1);
    EXPECT_TRUE(Site(again, "MarketSite")->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Site(again, "GoldenSite")->gameObject()->activeInHierarchy());
}

// Stored bills that cannot be meant are read as the configured one.
TEST(FactorySites, BadStoredBillReadsAsTheConfiguredOne) {
    struct Case {
        const char* what;
        std::vector<int> stored;
    };
    const Case cases[] = {{"an unknown kind", {9, 3}},
                          {"a negative count", {0, -5}},
                          {"a kind twice", {0, 3, 0, 4}},
                          {"an odd number of ints", {0, 3, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game::Prefs::UseFreshMemoryStore();
        Save::SaveFile::UseFreshMemoryStore();
        Save::SaveFile::Store().Set("MergeSiterequestedItems", std::span<const int>(c.stored));
        FactoryGame g(false);
        ASSERT_TRUE(g.EnterVisit(0));
        BuildableArea* merge = Site(g, "MergeSite");
        ASSERT_TRUE(merge);
        EXPECT_FALSE(merge->isCreated);
        EXPECT_EQ(Needed(merge, CollectableType::Money), 30);
        EXPECT_EQ(Needed(merge, CollectableType::Card), 3);
    }
}
