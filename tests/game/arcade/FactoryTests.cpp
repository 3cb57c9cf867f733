/*
 * Plays the arcade factory inside a running game, then checks the layout file that describes it.
 * An item comes from the shared pool, lies on a pile or hopper, rides on the worker's stack, is
 * dropped at a machine, comes out as a product and is sold for coins that raise the balance. The
 * tests create a FactoryGame, enter a visit, move the worker by teleport or joystick and let game
 * time pass before they count. The pool, the balance and the analytics events are reached through
 * static members, so a game must be running before they are used.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FactoryTestSupport.h"
#include "content/ContentDiagnostics.h"
#include "content/FactoryChecker.h"
#include "content/FactoryLoader.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/CardProducer.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/CollectableProducer.h"
#include "game/arcade/CollectingArea.h"
#include "game/arcade/GoldenCardProducer.h"
#include "game/arcade/IdleCard.h"
#include "game/arcade/IdleCardMerged.h"
#include "game/arcade/IdleMonster.h"
#include "game/arcade/MergeCardProducer.h"
#include "game/arcade/StackUtilities.h"
#include "game/arcade/TruckSell.h"
#include "persistence/PlayerPrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/ads/SimulatedAdsBridge.h"
#include "services/ads/ZeltoSDKManager.h"
#include "sites/SiteTestSupport.h"
#include "ui/PanelTestSupport.h"
#include "ui/panels/ArcadeIdlePanel.h"

using namespace Game;
using Collectables::Collectable;
using Collectables::CollectableManager;
using Collectables::CollectableType;
using engine::Vector3;
using FactoryTest::FactoryGame;

namespace {

// Draws from the manager's singleton, so a game must already be running. The item comes back as a
// base pointer, and tests that need a level cast it to its concrete class.
Collectable* Take(CollectableType type) {
    return CollectableManager::Instance->GetFromPool(type);
}

// Every item a stack, the player or a machine holds, by kind: what a visit must conserve.
int Held(FactoryGame& g, CollectableType type) {
    // Starts with what the worker carries and adds the two kinds of stack found below the arcade
    // object. A sample already taken in for production is on none of them, so the caller has to
    // add finished cards and the one in progress.
    int n = g.carrier()->playerCarrySave->Count(type);
    std::vector<CollectableStackPoint*> drops;
    std::vector<CollectPoint*> points;
    g.arcade()->gameObject()->GetComponentsInChildren(drops);
    g.arcade()->gameObject()->GetComponentsInChildren(points);
    for (auto* s : drops)
        for (Collectable* c : s->collectables())
            n += c->collectableType == type;
    for (auto* s : points)
        for (Collectable* c : s->collectables())
            n += c->collectableType == type;
    return n;
}

// If the file cannot be opened the result is an empty string, and the search for text to replace
// then fails in the bad-layout cases.
std::string ShippedLayoutText() {
    std::ifstream in(ContentLoader::DefaultAssetsDir() + "/factory.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// Each floor area: nothing before its countdown, then one unit per tick while the
// player stays, nothing once the player has left.
TEST(FactoryFloorAreas, CountdownThenOneUnitPerTickUntilThePlayerLeaves) {
    FactoryGame g;
    ASSERT_TRUE(g.reachedMenu);
    ASSERT_TRUE(g.EnterVisit(3));
    struct Case {
        const char* name;
        const char* owner;
        const char* area;
        CollectableType carried; // given to the player first (Money: none)
        float first, tick;       // seconds
        // Counts units moved since the case began, in whichever direction the area works. Areas
        // that take goods report 8 minus what the worker still has, areas that give goods report
        // what the worker holds, so both begin at 0 and rise.
        std::function<int()> units;
    };
    auto* input = FactoryGame::Part<CollectableStackPoint>("CardProducer", "Input");
    auto* pile = g.arcade()->startCollection;
    // An empty area name means the owner's own position is the place to stand. A first delay of 0
    // marks an area without a countdown, for which the checks around the countdown are skipped.
    const Case cases[] = {
        {"machine drop-off", "CardProducer", "Input/DropArea", CollectableType::Sample, 0.5f, 0.2f,
         [&] { return 8 - g.carried(); }},
        {"truck", "Truck", "", CollectableType::Card, 0.3f, 0.2f, [&] { return 8 - g.carried(); }},
        {"start pile", "StartPile", "Zone", CollectableType::Money, 0.0f, 0.05f, [&] { return g.carried(); }},
        {"sample hopper", "SampleHopper", "Zone", CollectableType::Money, 0.0f, 1.0f / 60.0f,
         [&] { return g.carried(); }},
    };
    auto* hopper = FactoryGame::Find("SampleHopper")->GetComponent<CollectableProducer>();
    hopper->isCustomProduce = true; // filled by hand below, counted exactly
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parks the worker off the areas and gives physics a few frames to report the exit, so the
        // previous case cannot go on moving items while this one is set up.
        g.Teleport({2000, 0, -8});
        g.Run(3);
        // An empty carrier and a machine that stays idle while we count.
        bool isNull = false;
        while (g.carrier()->count() > 0)
            CollectableManager::Instance->SendToPool(g.carrier()->RemoveCollectableLast(isNull), true);
        input->Clear();
        // Eight samples outlast the measurement: at 0.05 s a tick, the entry and three ticks take
        // about four or five, so the pile does not run dry and look like an area that stopped.
        while (pile->CollectableCount() < 8)
            pile->AddCollectableNoTween(Take(CollectableType::Sample));
        while (hopper->ProduceCollectable()) {
        }
        if (c.carried != CollectableType::Money)
            for (int i = 0; i < 8; ++i)
                g.carrier()->AddCollectable(Take(c.carried));
        g.Run(2);
        int before = c.units();
        // Later counts are compared with fixed numbers, so a leftover item here would shift them.
        // The test stops rather than report misleading timings.
        ASSERT_EQ(before, 0);
        Vector3 at = *c.area ? FactoryGame::AreaOf(c.owner, c.area)
                             : FactoryGame::Find(c.owner)->transform()->position();
        g.Teleport(at);
        g.Run(1); // the physics step that reports the entry
        // Just before the countdown ends nothing has moved; then one per tick.
        if (c.first > 0.0f) {
            // Looks 0.05 s before and 0.05 s after the countdown ends. For the machine that is
            // 0.45 s and 0.55 s, and the second unit is not due until 0.7 s, so exactly one must
            // have moved.
            g.Wait(c.first - 0.05f);
            EXPECT_EQ(c.units(), 0);
            g.Wait(0.1f);
            EXPECT_EQ(c.units(), 1);
        }
        // Areas without a countdown have already begun moving items, so the count is taken
        // relative to this moment. The tolerance of one absorbs where in a tick the window opens
        // and closes.
        int start = c.units();
        g.Wait(c.tick * 3.0f);
        EXPECT_NEAR(c.units() - start, 3, 1);
        g.Teleport({2000, 0, -8});
        g.Run(2);
        // Read after two frames, when the exit has been reported. The second that follows covers
        // five ticks of even the slowest area, so one that kept running would be noticed.
        int left = c.units();
        g.Wait(1.0f);
        EXPECT_EQ(c.units(), left) << "leaving stops the area";
    }
}

TEST(FactoryStacks, CarrierCapacityLayoutAndCollectPointLimits) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(0));
    ArcadePlayerCarrier* carrier = g.carrier();
    carrier->rowCount = 4;
    carrier->columnCount = 3;
    carrier->UpdateCarrySize(0);
    ASSERT_EQ(carrier->capacity(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(carrier->AddCollectable(Take(CollectableType::Sample)));
    EXPECT_FALSE(carrier->AddCollectable(Take(CollectableType::Sample)));
    // A reference, not a copy: the later checks on list[1] read what the carrier holds after items
    // have been removed and added.
    const auto& list = carrier->playerCarrySave->collectables;
    // A column is filled upwards before the next begins. With 4 rows, index 4 is the bottom of the
    // second column, so its height is 0 and it sits one columnDistance back along z.
    EXPECT_FLOAT_EQ(list[4]->localPosition.y, 0.0f);
    EXPECT_NEAR(list[4]->localPosition.z, -carrier->columnDistance, 1e-5f);
    EXPECT_GT(list[1]->localPosition.y, list[0]->localPosition.y);
    // A coin is taken even with a full stack and credited 1.
    int money = ArcadeIdleCurrency::currencyAmount;
    EXPECT_TRUE(carrier->AddCollectable(Take(CollectableType::Money)));
    g.Wait(1.0f);
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, money + 1);

    CollectPoint* pile = g.arcade()->startCollection;
    while (pile->CollectableCount() < pile->maxSize)
        pile->AddCollectableNoTween(Take(CollectableType::Sample));
    Collectable* extra = Take(CollectableType::Sample);
    // AddCollectable respects maxSize and refuses the item, while AddCollectableNoTween ignores
    // the limit. Code that fills a pile with the latter must compare the count itself, as the loop
    // above does.
    EXPECT_FALSE(pile->AddCollectable(extra));
    pile->AddCollectableNoTween(extra);
    EXPECT_EQ(pile->CollectableCount(), pile->maxSize + 1);
    // An inactive pile reports that it has nothing to give even though its items are still on it.
    pile->isActive = false;
    EXPECT_FALSE(pile->HasCollectable());
    pile->isActive = true;
    // Taking one item from maxSize + 1 leaves the pile exactly full, so the next add needs a
    // higher limit. The 5 is therefore an increase: a pile of 10 whose limit became 5 would refuse
    // the item.
    Collectable* top = pile->GetCollectable();
    pile->UpdateMaxSize(5);
    EXPECT_TRUE(pile->AddCollectable(top));
    EXPECT_FALSE(pile->AddCollectable(top)) << "the same item is held once";

    // Hand-over picks the topmost item of the kind; the rest closes up at once.
    while (carrier->count() > 0) {
        bool isNull = false;
        CollectableManager::Instance->SendToPool(carrier->RemoveCollectableLast(isNull), true);
    }
    Collectable* c1 = Take(CollectableType::Card);
    Collectable* f = Take(CollectableType::Monster);
    Collectable* c2 = Take(CollectableType::Card);
    for (Collectable* c : {c1, f, c2})
        carrier->AddCollectable(c);
    // Primed with the opposite value, so the check below proves that RemoveCollectable writes the
    // flag on success too.
    bool isNull = true;
    EXPECT_EQ(carrier->RemoveCollectable(CollectableType::Monster, isNull), f);
    EXPECT_FALSE(isNull);
    // The figure sat at index 1 between two cards. Once it is gone the second card moves from
    // index 2 to 1 and rests one card height plus collectableOffset above the first, with no frame
    // run in between.
    EXPECT_EQ(list[1], c2);
    float h = CollectableManager::Instance->GetPredefinedBounds(CollectableType::Card).size().y;
    EXPECT_NEAR(c2->localPosition.y, c1->localPosition.y + h + carrier->collectableOffset, 1e-4f);
    EXPECT_EQ(carrier->RemoveCollectable(CollectableType::GoldenCard, isNull), nullptr);
    EXPECT_TRUE(isNull);

    // A grid drop zone of 4 x 3 x 2 puts slot 12 on the second layer, first row, first column.
    CollectingArea grid;
    grid.sizeX = 4;
    grid.sizeZ = 3;
    grid.sizeY = 2;
    EXPECT_EQ(grid.GetMaxSize(), 24);
    // A layer holds 4 x 3 = 12 slots and x advances fastest. Slot 12 gives layer 12 / 12 = 1 with
    // nothing left over; slot 5 gives 5 % 4 = 1 along x and 5 / 4 = 1 along z. The middle member
    // of Index3D is the layer.
    EXPECT_EQ(grid.Get3DIndex(12), (CollectingArea::Index3D{0, 1, 0}));
    EXPECT_EQ(grid.Get3DIndex(5), (CollectingArea::Index3D{1, 0, 1}));

    // Slot positions of the two stack layouts.
    Vector3 s{0.4f, 0.3f, 0.4f};
    // With 3 x 2 slots in a layer, index 13 is 2 x 6 + 1: two layers up, 2 x 0.3 = 0.6, and one
    // item width of 0.4 along x.
    Vector3 cubic = StackUtilities::SlotPosition(s, false, 13, 0.0f, 3, 2);
    EXPECT_NEAR(cubic.y, 0.6f, 1e-5f); // third layer
    EXPECT_NEAR(cubic.x, 0.4f, 1e-5f);
    // The flat layout adds the gap to the spacing and returns centres. Index 4 is column 1, row 1
    // in rows of three, so x and z are 1 x (0.4 + 0.1) plus half a width, 0.7 in total, and y is
    // half the height of 0.3.
    Vector3 flat = StackUtilities::SlotPosition(s, true, 4, 0.1f, 3, 2);
    EXPECT_NEAR(flat.x, 0.5f + 0.2f, 1e-5f);
    EXPECT_NEAR(flat.z, 0.5f + 0.2f, 1e-5f);
    EXPECT_NEAR(flat.y, 0.15f, 1e-5f);
}

TEST(FactoryProduction, EachMachineMakesItsProduct) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(0));
    FactoryTest::BuildAllSites(g);
    // The hopper: one sample per productionDuration while it has room, none when full.
    auto* hopper = FactoryGame::Find("SampleHopper")->GetComponent<CollectableProducer>();
    while (hopper->HasCollectable())
        CollectableManager::Instance->SendToPool(hopper->GetCollectable(), true);
    hopper->productionDuration = 1.0f;
    // Samples are due at 1, 2 and 3 s. The extra 0.05 s keeps frame rounding from hiding the
    // third, and the fourth is still far off.
    g.Wait(3.05f);
    EXPECT_EQ(hopper->CollectableCount(), 3);
    while (hopper->ProduceCollectable()) {
    }
    EXPECT_EQ(hopper->CollectableCount(), hopper->maxSize);
    // Two more production periods pass with no room left, so a missing limit would show as extra
    // samples.
    g.Wait(2.0f);
    EXPECT_EQ(hopper->CollectableCount(), hopper->maxSize);

    auto* card = dynamic_cast<CardProducer*>(FactoryGame::Find("CardProducer")->GetComponent<ProducerBase>());
    auto* merge = FactoryGame::Find("MergeCardProducer")->GetComponent<MergeCardProducer>();
    auto* golden = FactoryGame::Find("GoldenCardProducer")->GetComponent<GoldenCardProducer>();
    ASSERT_TRUE(card && merge && golden);

    // Samples in, one card of the machine's level out per sample.
    card->level = 2;
    card->collectableStackPoint->AddCollectable(Take(CollectableType::Sample));
    card->collectableStackPoint->AddCollectable(Take(CollectableType::Sample));
    g.Wait(7.0f);
    ASSERT_EQ(card->productStackPoint->CollectableCount(), 2);
    EXPECT_EQ(static_cast<IdleCard*>(card->productStackPoint->collectables()[0])->level, 2);
    EXPECT_EQ(card->collectableStackPoint->CollectableCount(), 0);

    // A card of level 2 and a figure of level 1 merge into level 5.
    auto* c = static_cast<IdleCard*>(Take(CollectableType::Card));
    // The merged level is card level + 3 x figure level, here 2 + 3 x 1 = 5. Mixing up the two
    // inputs would give 1 + 3 x 2 = 7 and be caught.
    c->SetLevel(2);
    auto* m = static_cast<IdleMonster*>(Take(CollectableType::Monster));
    m->SetLevel(1);
    merge->collectableStackPoint->AddCollectable(c);
    merge->collectableStackPointModel->AddCollectable(m);
    g.Wait(4.0f);
    ASSERT_EQ(merge->productStackPoint->CollectableCount(), 1);
    EXPECT_EQ(static_cast<IdleCardMerged*>(merge->productStackPoint->collectables()[0])->level, 5);

    // The golden machine waits for its video, then copies exactly five merged cards.
    for (int i = 0; i < 6; ++i)
        golden->collectableStackPoint->AddCollectable(Take(CollectableType::CardMerged));
    // The inputs are there and yet nothing comes out, which shows that the machine is held back by
    // activation and not by a lack of cards.
    g.Wait(2.0f);
    EXPECT_EQ(golden->productStackPoint->CollectableCount(), 0);
    int deactivated = 0;
    golden->OnDeactivate.Subscribe([&] { ++deactivated; });
    // Starts the batch directly in place of the video. With six cards supplied, the one left over
    // and the single OnDeactivate show that the machine stopped by itself after five and did not
    // run out of input.
    golden->ActivateProduction();
    g.Wait(20.0f);
    EXPECT_EQ(golden->productStackPoint->CollectableCount(), 5);
    EXPECT_EQ(golden->collectableStackPoint->CollectableCount(), 1);
    EXPECT_EQ(deactivated, 1);
    EXPECT_FALSE(golden->isActive);
}

TEST(FactorySelling, TruckPaysByLevelAndTheMarketPrefersTheKindsListedLast) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(0));
    auto* truck = FactoryGame::Find("Truck")->GetComponent<TruckSell>();
    const ArcadeIdleSettings& s = CurrentArcadeSettings();
    struct Case {
        CollectableType type;
        int level;
        int price;
    };
    // The level picks the entry in the price table for that kind. A golden card is worth twice the
    // merged card of the same level, and a sample has no level and brings 1.
    const Case cases[] = {{CollectableType::Card, 1, s.cardPrices[1]},
                          {CollectableType::Monster, 2, s.monsterPrices[2]},
                          {CollectableType::CardMerged, 4, s.mergePrices[4]},
                          {CollectableType::GoldenCard, 4, 2 * s.mergePrices[4]},
                          {CollectableType::Sample, 0, 1}};
    for (const Case& c : cases) {
        Collectable* item = Take(c.type);
        // The concrete classes set their levels in different ways, so the casts are tried in turn;
        // one that does not match gives null and is skipped.
        if (auto* card = dynamic_cast<IdleCard*>(item)) card->SetLevel(c.level);
        if (auto* fig = dynamic_cast<IdleMonster*>(item)) fig->SetLevel(c.level);
        if (auto* merged = dynamic_cast<IdleCardMerged*>(item)) merged->level = c.level;
        EXPECT_EQ(truck->GetCollectablePrice(item), c.price) << Collectables::ToString(c.type);
        CollectableManager::Instance->SendToPool(item, true);
    }
    // The market buys Card and Monster, listed in that order: figures go first.
    auto* market = FactoryGame::Find("Market")->GetComponent<SellArea>();
    // The figure lies between two cards, so neither a top-first nor a bottom-first sale would pick
    // it. Being chosen first must come from the buying order.
    for (CollectableType t : {CollectableType::Card, CollectableType::Monster, CollectableType::Card})
        g.carrier()->AddCollectable(Take(t));
    g.Teleport(FactoryGame::Find("Market")->transform()->position());
    // Long enough for one hand-over but not for two, so the counts show which item was chosen
    // first.
    g.Wait(0.45f);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Monster), 0);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Card), 2);
    g.Wait(2.0f);
    EXPECT_EQ(market->coinsPaid(), s.collectablePrice.at(CollectableType::Monster) +
                                       2 * s.collectablePrice.at(CollectableType::Card));

    // The truck also takes samples, after every product, at 1 each: a worker loaded with samples
    // while every machine is full is never stuck with them.
    g.carrier()->AddCollectable(Take(CollectableType::Sample));
    g.carrier()->AddCollectable(Take(CollectableType::Card));
    g.carrier()->AddCollectable(Take(CollectableType::Sample));
    g.Teleport(FactoryGame::Find("Truck")->transform()->position());
    g.Wait(0.45f);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Card), 0);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Sample), 2);
    g.Wait(3.0f);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Sample), 0);
}

// A whole visit as a player plays it: the joystick walks the worker to the samples,
// the card machine, its output, the truck and the coins, then the pass-level button.
TEST(FactoryVisit, JoystickWalkFeedsAMachineSellsTheProductAndPassesTheLevel) {
    FactoryGame g;
    ASSERT_TRUE(g.reachedMenu);
    int money = ArcadeIdleCurrency::currencyAmount;
    EXPECT_EQ(money, 10); // a fresh install starts with the settings' money, stored at once
    ASSERT_TRUE(g.EnterVisit(3));
    EXPECT_EQ(g.arcade()->startCollection->CollectableCount(), 6);

    ASSERT_TRUE(g.WalkTo(FactoryGame::AreaOf("StartPile", "Zone")));
    // Six samples at 0.05 s each take about 0.3 s, so 0.6 s empties the pile.
    g.Wait(0.6f);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Sample), 6);

    ASSERT_TRUE(g.WalkTo(FactoryGame::AreaOf("CardProducer", "Input/DropArea")));
    // A countdown of 0.5 s and six items 0.2 s apart end at about 1.5 s, which leaves half a
    // second to spare.
    g.Wait(2.0f);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Sample), 0);

    g.Wait(5.0f);
    ASSERT_TRUE(g.WalkTo(FactoryGame::AreaOf("CardProducer", "Output/Zone")));
    g.Wait(0.5f);
    EXPECT_GE(g.carrier()->playerCarrySave->Count(CollectableType::Card), 2);

    ASSERT_TRUE(g.WalkTo(FactoryGame::Find("Truck")->transform()->position()));
    // Counted on arrival, before the countdown lets the first card go. The wait below then grows
    // with the load: two cards give 0.3 + 0.4 + 1.2 = 1.9 s.
    int cards = g.carrier()->playerCarrySave->Count(CollectableType::Card);
    g.Wait(0.3f + 0.2f * static_cast<float>(cards) + 1.2f);
    EXPECT_EQ(g.carrier()->playerCarrySave->Count(CollectableType::Card), 0);
    auto* truck = FactoryGame::Find("Truck")->GetComponent<TruckSell>();
    // A machine that has not been upgraded makes cards of level 0, hence the first price.
    const int earned = cards * CurrentArcadeSettings().cardPrices[0];
    EXPECT_EQ(truck->coinsPaid(), earned);
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, money) << "coins are credited when they reach the player";
    ASSERT_TRUE(g.WalkTo(FactoryGame::AreaOf("Truck", "Coins/Zone")));
    g.Wait(2.5f);
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, money + earned);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::ArcadeMoney), money + earned);

    // The pass-level button appears after 3 s and leads back to the menu.
    auto* panel = engine::GameObject::Find("UICanvas")->GetComponentInChildren<UI::Panels::ArcadeIdlePanel>();
    ASSERT_TRUE(panel->passLevelVisible());
    engine::Vector2 at = PanelTest::CentreOf(panel->passLevel);
    // The interstitial of every 35 s of play may be up: the player closes it first.
    auto* ads = dynamic_cast<SimulatedAdsBridge*>(&g.hub()->zeltoSDKManager->bridge());
    ASSERT_NE(ads, nullptr);
    if (ads->overlay() != SimulatedAdsBridge::Overlay::None) ads->CloseOverlay();
    g.Run(2);
    g.Tap(at);
    // Waits for both the state change and the end of the arcade mode, with a limit so that a dead
    // button fails the next check instead of hanging the test.
    g.host->RunUntil([&] { return g.State() == GameState::Menu && !g.arcade()->isActive; }, 120);
    EXPECT_EQ(g.State(), GameState::Menu);
    bool session = false;
    for (const Analytics::Event& e : Analytics::Events())
        if (e.name == "ArcadeSession") {
            session = true;
            ASSERT_TRUE(e.value.has_value());
            EXPECT_GT(*e.value, 15.0f); // seconds, not milliseconds
            EXPECT_LT(*e.value, 200.0f);
        }
    EXPECT_TRUE(session);
}

TEST(FactoryVisit, ModeOnAndOffAcrossTwoVisitsWithTheStartPileCapped) {
    FactoryGame g;
    std::vector<bool> changes;
    int finished = 0;
    // Both events are static and outlive this test, while the handlers refer to its local
    // variables. The tokens are kept so that the handlers can be removed before those variables
    // go.
    auto t1 = ArcadeIdleController::OnStateChanged.Subscribe([&](bool on) { changes.push_back(on); });
    auto t2 = ArcadeIdleController::OnFinished.Subscribe([&] { ++finished; });
    ASSERT_TRUE(g.EnterVisit(3));
    EXPECT_EQ(g.arcade()->startCollection->CollectableCount(), 6);
    g.LeaveVisit();
    EXPECT_FALSE(g.arcade()->isActive);
    g.gm()->ChangeCurrentGameState(GameState::Gameplay); // two other states: nothing
    g.gm()->ChangeCurrentGameState(GameState::Menu);
    ASSERT_TRUE(g.EnterVisit(3));
    EXPECT_EQ(g.arcade()->startCollection->CollectableCount(), 10); // 6 + 6, capped at 10
    EXPECT_EQ(g.arcade()->timer(), 0.0f < g.arcade()->timer() ? g.arcade()->timer() : 0.0f);
    g.LeaveVisit();
    // The complete sequence is compared, so a repeated or missing notification fails as well as a
    // wrong order. The two state changes between the visits must have added nothing.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(finished, 2);
    int sessions = 0;
    for (const Analytics::Event& e : Analytics::Events())
        sessions += e.name == "ArcadeSession";
    EXPECT_EQ(sessions, 2);
    ArcadeIdleController::OnStateChanged.Unsubscribe(t1);
    ArcadeIdleController::OnFinished.Unsubscribe(t2);
}

TEST(FactoryVisit, JoystickHeldWhileTheModeSwitchesOffMovesNothing) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(1));
    g.Stick({1.0f, 0.0f});
    g.Run(20);
    // Proves that the stick really moves the worker, so standing still later cannot be explained
    // by input that has no effect.
    EXPECT_GT(g.player()->position().x, 2000.2f);
    g.LeaveVisit();
    // The reference point is taken after leaving, so movement during the switch itself is not
    // counted. The stick is then pushed again on 30 frames.
    Vector3 moved = g.player()->position();
    for (int i = 0; i < 30; ++i) {
        g.Stick({1.0f, 0.0f});
        g.Run(1);
    }
    EXPECT_NEAR((g.player()->position() - moved).magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(g.State(), GameState::Menu) << "a finger held over from the factory starts no run";
    g.Release();
}

// The scene stays loaded after a visit: a worker left standing on a pile takes nothing
// while another mode plays, and the next visit picks up as before.
TEST(FactoryVisit, AWorkerLeftOnAPileTakesNothingUntilTheNextVisit) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    auto* pile = g.arcade()->startCollection;
    g.Teleport(FactoryGame::AreaOf("StartPile", "Zone"));
    g.Wait(0.1f);
    ASSERT_GT(g.carried(), 0);
    g.LeaveVisit();
    // The pile fills up again under the worker's feet while the menu is up.
    while (pile->CollectableCount() < 8)
        pile->AddCollectableNoTween(Take(CollectableType::Sample));
    const int carried = g.carried();
    // Two seconds would be 40 ticks of this area, more than enough for the worker to take
    // something if it were still serving.
    g.Wait(2.0f);
    EXPECT_EQ(g.carried(), carried);
    EXPECT_EQ(pile->CollectableCount(), 8);
    ASSERT_TRUE(g.EnterVisit(0));
    g.Teleport(FactoryGame::AreaOf("StartPile", "Zone"));
    g.Wait(0.2f);
    EXPECT_GT(g.carried(), carried);
}

TEST(FactoryVisit, LeavingInTheMiddleOfAHandOverLosesAndDuplicatesNothing) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(0));
    auto* input = FactoryGame::Part<CollectableStackPoint>("CardProducer", "Input");
    // A worker without upgrades holds 4 x 3 = 12 items, so after 8 samples there is room for 4 of
    // the cards offered below. The test reads the real card count later instead of relying on 6.
    for (int i = 0; i < 8; ++i)
        g.carrier()->AddCollectable(Take(CollectableType::Sample));
    for (int i = 0; i < 6; ++i)
        g.carrier()->AddCollectable(Take(CollectableType::Card));
    g.Run(30);
    int samples = Held(g, CollectableType::Sample);
    g.Teleport(FactoryGame::AreaOf("CardProducer", "Input/DropArea"));
    g.Wait(0.8f); // two samples handed over, one still flying onto the stack
    EXPECT_GT(input->CollectableCount(), 0);
    g.LeaveVisit();
    g.Wait(3.0f);
    // Every sample is carried, on a stack or consumed into exactly one card.
    auto* card = FactoryGame::Find("CardProducer")->GetComponent<ProducerBase>();
    int made = card->productStackPoint->CollectableCount();
    // A card uses up one sample, so finished cards and the one being made stand in for samples
    // that are gone. With two taken in, one finished and one in work, the sum still matches.
    EXPECT_EQ(Held(g, CollectableType::Sample) + made + (card->isProducing() ? 1 : 0), samples);
    // The truck is emptied when the mode ends; items landing are paid first.
    ASSERT_TRUE(g.EnterVisit(0));
    auto* truck = FactoryGame::Find("Truck")->GetComponent<TruckSell>();
    const int cardsBefore = g.carrier()->playerCarrySave->Count(CollectableType::Card);
    g.Teleport(FactoryGame::Find("Truck")->transform()->position());
    // Hand-overs fall at about 0.3, 0.5 and 0.7 s, so the truck already holds cards when the visit
    // is cut off.
    g.Wait(0.9f);
    int loaded = truck->sellCollectPointCard->CollectableCount();
    EXPECT_GT(loaded, 0);
    g.LeaveVisit();
    int cards = g.carrier()->playerCarrySave->Count(CollectableType::Card);
    EXPECT_EQ(truck->sellCollectPointCard->CollectableCount(), 0);
    // Each card that left the worker must have been paid once, whether or not it had landed when
    // the mode ended.
    EXPECT_EQ(truck->coinsPaid(), (cardsBefore - cards) * CurrentArcadeSettings().cardPrices[0]);
}

TEST(FactoryLayoutCheck, ShippedLayoutIsFineAndBadLayoutsNameFileAndField) {
    const std::string shipped = ShippedLayoutText();
    {
        // The shipped file is the control: if it had mistakes of its own, a message in the cases
        // below could not be put down to their edit.
        FactoryLayout layout;
        ContentDiagnostics d;
        FactoryLoader::Read(shipped, "factory.json", layout, d);
        EXPECT_TRUE(FactoryChecker::Check(layout, d)) << d.Report();
    }
    struct Case {
        const char* what;
        std::string from, to;
        const char* expected;
    };
    // The search texts must match factory.json character for character, spaces included, so
    // reformatting that file means updating these strings.
    const Case cases[] = {
        {"an input no item produces", R"("inputs": ["Card", "Monster"], "product": "CardMerged")",
         R"("inputs": ["Card", "Money"], "product": "CardMerged")",
         "factory.json: machines[2].inputs[1]: no machine makes Money"},
        {"overlapping stacks", R"("output": {"position": [-0.6, 0, -2.7], "maxSize": 16)",
         R"("output": {"position": [1.5, 0, -0.4], "maxSize": 16)",
         "factory.json: machines[0].output: overlaps machines[0].inputStacks[0]"},
        {"a seller without a price", R"("Sample": 1, "Card": 2, "Monster": 3,)", R"("Sample": 1, "Card": 2,)",
         "factory.json: sellers[0].buys[1]: settings.collectablePrice has no price for Monster"},
        {"an unknown kind", R"("buys": ["Card", "Monster"])", R"("buys": ["Card", "Gem"])",
         "factory.json: sellers[0].buys[1]: expected an item kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = shipped;
        // Replaces the first match, so the search text has to be specific enough to hit the place
        // named in the expected message. A missing match stops the test instead of checking an
        // unchanged file.
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        FactoryLayout layout;
        ContentDiagnostics d;
        FactoryLoader::Read(text, "factory.json", layout, d);
        // The result is not needed, because reader and checker report into the same diagnostics
        // and the expected message may come from either.
        FactoryChecker::Check(layout, d);
        EXPECT_TRUE(d.Contains(c.expected)) << d.Report();
    }
}
