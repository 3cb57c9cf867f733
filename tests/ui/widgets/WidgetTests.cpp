/*
 * Checks two interface widgets under a headless host: one that rolls and pays out a coin reward,
 * and one that shows a gold total. Each test builds its host before any canvas or widget, drives
 * the widgets by direct calls and static events, then reads back their text and visibility.
 */
#include <gtest/gtest.h>

#include "game/progression/CurrencyController.h"
#include "game/runner/PlayerController.h"
#include "platform/core/Random.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "ui/widgets/CurrencyWidget.h"
#include "ui/widgets/FreeCoinWidget.h"

using namespace Game;
using namespace Game::UI::Widgets;

namespace {

TEST(FreeCoinWidget, TheRewardIsAWholeAmountFromFiftyToAHundredAndIsAnnounced) {
    engine::HeadlessHost host;
    int low = 1000, high = 0;
    // Fixed seeds make the rolls repeatable. The exact checks below need both 50 and 100 to turn
    // up, so the two ends of the range are inclusive.
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        engine::Random::InitState(seed);
        const int r = FreeCoinWidget::RollReward();
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_EQ(low, 50);
    EXPECT_EQ(high, 100);

    FreeCoinWidget* widget = FreeCoinWidget::Create(engine::Canvas::Create());
    std::vector<int> earned;
    auto token = FreeCoinWidget::OnGoldEarned.Subscribe([&](int v) { earned.push_back(v); });
    widget->Show();
    EXPECT_TRUE(widget->isShown());
    widget->OnRewardedClicked(); // no advertising facade: the reward comes at once
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0], widget->lastReward());
    EXPECT_EQ(widget->rewardText->text(), "+" + std::to_string(earned[0]));
    EXPECT_FALSE(widget->isShown());
    EXPECT_TRUE(widget->rewardView->activeSelf());
    // The event is static and the handler refers to a local vector, so the handler must not stay
    // subscribed.
    FreeCoinWidget::OnGoldEarned.Unsubscribe(token);
}

TEST(CurrencyWidget, ShowsTheGoldNeverBelowZeroAndHidesAtTheEndOfTheRoad) {
    engine::HeadlessHost host;
    auto* gold = engine::GameObject::Create("Gold")->AddComponent<CurrencyController>();
    CurrencyWidget* widget = CurrencyWidget::Create(engine::Canvas::Create(), gold);
    host.Step();
    gold->AddMoneyNoAnim(25);
    EXPECT_EQ(widget->amountText->text(), "25");
    gold->RemoveMoney(40);
    // 25 - 40 leaves -15 held, while the label stops at 0 after these frames.
    host.Run(80);
    EXPECT_EQ(gold->GetMoneyHeld(), -15);
    EXPECT_EQ(widget->amountText->text(), "0");
    widget->Show();
    EXPECT_TRUE(widget->isShown());
    PlayerController::OnRoadFinished.Raise();
    EXPECT_FALSE(widget->isShown());
}

} // namespace
