// The upgrade panel in the real game: a pad opens it on its rows, rows buy
// levels with arcade money or for a rewarded video, show "MAX" at the end of
// their prices, and hide while their owner is not in the factory.
#include <gtest/gtest.h>

#include "../../game/arcade/FactoryTestSupport.h"
#include "../PanelTestSupport.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadePlayerController.h"
#include "game/arcade/MergeCardProducer.h"
#include "game/arcade/ModelProducer.h"
#include "game/arcade/upgrades/PlayerUpgradeArea.h"
#include "game/arcade/upgrades/Upgradable.h"
#include "game/arcade/upgrades/UpgradeItemEvents.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Text.h"
#include "services/analytics/Analytics.h"
#include "ui/arcade/UpgradeItem.h"
#include "ui/arcade/UpgradePanel.h"
#include "ui/arcade/UpgradePanelCreator.h"
#include "ui/panels/ArcadeIdlePanel.h"
#include "ui/widgets/FreeCoinWidget.h"

namespace {

using namespace Game;
using FactoryTest::FactoryGame;
using UI::UpgradeItem;
using Answer = SimulatedAdsBridge::Answer;

// Adds what a player does around the upgrade pads to the factory game: stepping on and off,
// pressing buttons with real taps, and closing advertisements. Tests read the outcome from the
// panel's rows, the balance and the owners' levels.
class UpgradePanelGame : public FactoryGame {
public:
    UI::UpgradePanel* panel() const { return PanelTest::FindUI()->upgradePanel; }
    SimulatedAdsBridge* ads() const {
        // The helpers use this result unchecked, so the game has to run on the simulated bridge.
        return dynamic_cast<SimulatedAdsBridge*>(&hub()->zeltoSDKManager->bridge());
    }
    // Sets the balance outright and does not add to it: with 10 held, passing 20 leaves 20, which
    // a $20 purchase takes to 0.
    void SetBalance(int amount) {
        engine::GameObject::Find("ArcadeIdleCurrency")
            ->GetComponent<ArcadeIdleCurrency>()
            ->UpdateMoneyHeld(amount);
    }
    // Steps onto a pad and waits for its panel; the advertisements it brings up are closed.
    void StandOn(std::string_view pad) {
        Teleport(arcade()->transform()->Find(pad)->position());
        // Stops as soon as the panel shows and gives up after 120 frames without failing, so a
        // test that depends on the panel asserts it separately.
        host->RunUntil([this] { return panel()->IsShown(); }, 120);
        CloseAds();
    }
    // Moves to a spot clear of the pads and runs a few frames so that the panel can notice and
    // close.
    void StepOff() {
        Teleport(arcade()->transform()->position() + engine::Vector3(0, 0, -9.5f));
        Run(3);
    }
    // Checks each kind of advertisement before closing it, so it can be called when none is up.
    void CloseAds() {
        if (ads()->overlay() != SimulatedAdsBridge::Overlay::None) ads()->CloseOverlay();
        if (ads()->bigNativeShowing()) ads()->CloseBigNative();
        Run(2);
    }
    // The row of a type on the open layout.
    UpgradeItem* Row(UpgradeType type) const {
        // Searches the rows of all layouts, hidden ones included, and returns the first match or
        // null. The second type counts only while the second column is in use; otherwise a
        // leftover value there could match the wrong row.
        for (UI::LayoutItem& l : panel()->upgradePanelCreator->layoutItems)
            for (UpgradeItem* item : l.upgradeItems)
                if (item->upgradeType == type || (item->secondItemActive() && item->upgradeType2 == type))
                    return item;
        return nullptr;
    }
    // Goes through the input script at the button's place on screen, so anything lying over the
    // button matters. The frames run afterwards let the tap arrive and its effects settle.
    void Press(const engine::Component* button) {
        host->script().Tap(host->frame(), PanelTest::CentreOf(button), 2);
        Run(4);
    }
    // Levels count from 0 here. One owner can hold several upgrades, hence the type is passed a
    // second time.
    int Level(UpgradeType type) const { return arcade()->upgradableList.at(type)->LevelOf(type); }
};

// Follows one row through a refused purchase, an exact-price purchase and the ways the panel
// closes.
TEST(UpgradePanel, APadOpensItsRowsAndMoneyBuysALevel) {
    UpgradePanelGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    EXPECT_FALSE(g.panel()->IsShown());
    g.Wait(1.2f); // every pad has announced its rows
    g.SetBalance(10);
    g.StandOn("MachineUpgradePad");
    ASSERT_TRUE(g.panel()->IsShown());
    // Layout 1 holds the machine rows and layout 0 the player's; only the open one may have its
    // scroll parent active.
    EXPECT_EQ(g.panel()->openId(), 1);
    UI::LayoutItem* layout = g.panel()->upgradePanelCreator->Find(1);
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->scrollParent->activeSelf());
    ASSERT_NE(g.panel()->upgradePanelCreator->Find(0), nullptr);
    EXPECT_FALSE(g.panel()->upgradePanelCreator->Find(0)->scrollParent->activeSelf());
    ASSERT_EQ(layout->upgradeItems.size(), 3u);

    UpgradeItem* card = g.Row(UpgradeType::CardBandSpeed);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->first.priceText->text(), "$20");
    EXPECT_TRUE(card->first.rewardedButton.rect->gameObject()->activeSelf());

    // Short of money: nothing is charged and the panel makes way for the free-coin offer.
    int refused = 0;
    // The handler refers to a local counter, so it is unsubscribed before the test can return.
    auto token = UpgradeItemEvents::OnDontHaveMoney.Subscribe([&] { ++refused; });
    g.Press(card->first.buyButton.button);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 10);
    EXPECT_EQ(g.Level(UpgradeType::CardBandSpeed), 0);
    EXPECT_FALSE(g.panel()->IsShown());
    UpgradeItemEvents::OnDontHaveMoney.Unsubscribe(token);
    UI::Widgets::FreeCoinWidget* coins = PanelTest::FindUI()->arcadeIdlePanel->freeCoinPanel;
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->isShown());
    // Advertisements are closed first so that the tap reaches the widget's close button.
    g.CloseAds();
    g.Press(coins->closeButton);
    EXPECT_FALSE(coins->isShown());

    // With exactly the price: bought, 0 left, the machine faster at once, the next price shown.
    g.StepOff();
    g.SetBalance(20);
    g.StandOn("MachineUpgradePad");
    g.Press(card->first.buyButton.button);
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 0);
    EXPECT_EQ(g.Level(UpgradeType::CardBandSpeed), 1);
    auto* machine = g.arcade()->transform()->Find("CardProducer")->GetComponent<ProducerBase>();
    EXPECT_NEAR(machine->animator->GetFloat("Speed"), 1.1f, 1e-5f);
    EXPECT_TRUE(g.panel()->IsShown());
    EXPECT_EQ(card->first.priceText->text(), "$45");
    // The label counts from one, so stored level 1 reads as level 2 going to 3.
    EXPECT_EQ(card->first.levelText->text(), "LV 2 > 3");

    // Stepping off closes it; so does any change of game state.
    g.StepOff();
    EXPECT_FALSE(g.panel()->IsShown());
    g.StandOn("MachineUpgradePad");
    EXPECT_TRUE(g.panel()->IsShown());
    g.LeaveVisit();
    EXPECT_FALSE(g.panel()->IsShown());
}

TEST(UpgradePanel, ARewardedVideoBuysALevelOnlyWhenWatchedToTheEnd) {
    UpgradePanelGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    g.SetBalance(0);
    g.StandOn("MachineUpgradePad");
    UpgradeItem* model = g.Row(UpgradeType::ModelBandSpeed);
    ASSERT_NE(model, nullptr);
    // The answer has to be set before the press, since the video starts from it. The wait allows
    // up to 600 frames for the overlay to go, then three more for the reward to land.
    auto watch = [&](Answer answer) {
        g.ads()->answer = answer;
        g.Press(model->first.rewardedButton.button);
        EXPECT_EQ(g.ads()->overlay(), SimulatedAdsBridge::Overlay::Rewarded);
        g.host->RunUntil([&] { return g.ads()->overlay() == SimulatedAdsBridge::Overlay::None; }, 60 * 10);
        g.Run(3);
    };
    // The unrewarded run comes first, while the level is 0 and nothing is logged; this shows that
    // the press alone neither upgrades nor records the event.
    watch(Answer::NoReward);
    EXPECT_EQ(g.Level(UpgradeType::ModelBandSpeed), 0);
    EXPECT_FALSE(Analytics::Contains("UpgradeRewardedButton:ModelBandSpeed"));
    watch(Answer::Reward);
    EXPECT_EQ(g.Level(UpgradeType::ModelBandSpeed), 1);
    EXPECT_NEAR(g.arcade()
                    ->transform()
                    ->Find("ModelProducer")
                    ->GetComponent<ProducerBase>()
                    ->animator->GetFloat("Speed"),
                1.1f, 1e-5f);
    EXPECT_TRUE(Analytics::Contains("UpgradeRewardedButton:ModelBandSpeed"));
    // The balance was 0 throughout, so the level was paid for by the video alone.
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 0);
    EXPECT_EQ(model->first.priceText->text(), "$55");
}

TEST(UpgradePanel, SharedRowsMaxLevelsAndRowsOfMachinesNotYetBuilt) {
    UpgradePanelGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    // Enough for one speed level and no more: 12 less $10 leaves 2, short of the next price of
    // $25.
    g.SetBalance(12);
    g.StandOn("PlayerUpgradePad");
    UI::LayoutItem* layout = g.panel()->upgradePanelCreator->Find(0);
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->upgradeItems.size(), 1u) << "capacity and speed share one row";
    UpgradeItem* row = layout->upgradeItems[0];
    ASSERT_TRUE(row->secondItemActive());
    EXPECT_EQ(row->upgradeType, UpgradeType::PlayerCapacity);
    EXPECT_EQ(row->upgradeType2, UpgradeType::PlayerSpeed);
    EXPECT_TRUE(row->button2Parent->activeSelf());
    // The second column: affordable, no video; the first offers its video either way.
    EXPECT_EQ(row->second.priceText->text(), "$10");
    EXPECT_TRUE(row->second.buyButton.button->interactable());
    EXPECT_FALSE(row->second.rewardedButton.rect->gameObject()->activeSelf());
    EXPECT_TRUE(row->first.rewardedButton.rect->gameObject()->activeSelf());
    // A purchase in one column must refresh its own price, buy button and video offer while the
    // panel stays open.
    g.Press(row->second.buyButton.button);
    EXPECT_EQ(g.Level(UpgradeType::PlayerSpeed), 1);
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, 2);
    EXPECT_NEAR(g.arcade()->arcadePlayerController->moveSpeedMultiplier(), 1.075f, 1e-5f);
    // Now unaffordable: the second column's buy button is off and its video offered.
    EXPECT_EQ(row->second.priceText->text(), "$25");
    EXPECT_FALSE(row->second.buyButton.button->interactable());
    EXPECT_TRUE(row->second.rewardedButton.rect->gameObject()->activeSelf());

    // Every level on sale bought: "MAX", no purchase, no video.
    const int levels = 5;
    // Raising the click event directly grants levels without payment, as the remaining balance of
    // 2 could not buy them. Five raises bring capacity to the end of its prices.
    for (int i = 0; i < levels; ++i)
        UpgradeItemEvents::OnUpgradeClicked.Raise(UpgradeType::PlayerCapacity);
    EXPECT_EQ(row->first.priceText->text(), "MAX");
    EXPECT_FALSE(row->first.buyButton.button->interactable());
    EXPECT_FALSE(row->first.rewardedButton.rect->gameObject()->activeSelf());
    g.StepOff();

    // The merge machine not built yet: its row hides; built, it shows again.
    engine::GameObject* merge = g.arcade()->transform()->Find("MergeCardProducer")->gameObject();
    // The machine is switched while the player is off the pad, and the panel is then opened
    // afresh, so each check sees rows laid out for the machine's current state.
    merge->SetActive(false);
    g.StandOn("MachineUpgradePad");
    // The row lookup ignores visibility, so it still finds the hidden row and its active flag can
    // be checked.
    EXPECT_FALSE(g.Row(UpgradeType::ConnectBandSpeed)->gameObject()->activeSelf());
    EXPECT_TRUE(g.Row(UpgradeType::CardBandSpeed)->gameObject()->activeSelf());
    g.StepOff();
    merge->SetActive(true);
    g.StandOn("MachineUpgradePad");
    EXPECT_TRUE(g.Row(UpgradeType::ConnectBandSpeed)->gameObject()->activeSelf());
}

} // namespace

namespace {

// Covers the other way to the free-coin offer: standing on a level area with an empty balance,
// with no upgrade row pressed.
TEST(UpgradePanel, NoMoneyAtALevelAreaOffersFreeCoinsForAVideo) {
    UpgradePanelGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    g.SetBalance(0);
    g.Teleport(g.arcade()->transform()->Find("ModelLevelArea")->position());
    g.Wait(1.0f);
    UI::Widgets::FreeCoinWidget* coins = PanelTest::FindUI()->arcadeIdlePanel->freeCoinPanel;
    ASSERT_TRUE(coins->isShown());
    g.CloseAds();
    g.ads()->answer = Answer::Reward;
    g.Press(coins->rewardedButton);
    g.host->RunUntil([&] { return g.ads()->overlay() == SimulatedAdsBridge::Overlay::None; }, 60 * 10);
    g.Run(3);
    // The balance started at 0, so what is held now is the reward itself and must lie within the
    // widget's limits, both ends included.
    EXPECT_GE(ArcadeIdleCurrency::currencyAmount, UI::Widgets::FreeCoinWidget::kMinReward);
    EXPECT_LE(ArcadeIdleCurrency::currencyAmount, UI::Widgets::FreeCoinWidget::kMaxReward);
}

} // namespace
