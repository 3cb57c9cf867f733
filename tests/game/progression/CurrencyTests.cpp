/*
 * Drives the gold and gem counters on a headless host and compares their amounts, label text,
 * stored value and raised events with worked tables. The fixture builds both controllers on a
 * fresh in-memory store, runs one frame and then records the events in two lists. Gold leaves over
 * time, so its test advances by exact frame counts, while gem changes are checked straight after
 * the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/progression/CurrencyController.h"
#include "game/progression/GemCurrencyController.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Game;

namespace {

class CurrencyTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::HeadlessHost> host;
    CurrencyController* gold = nullptr;
    GemCurrencyController* gems = nullptr;
    engine::Text* goldLabel = nullptr;
    std::vector<int> goldEvents, gemEvents;
    engine::EventToken goldToken, gemToken;

    void SetUp() override {
        Prefs::UseFreshMemoryStore();
        // Stored before the gem controller exists; the gem test expects it to start from these 30.
        PlayerPrefKeys::SetGemHeld(30);
        host = std::make_unique<engine::HeadlessHost>();
        engine::Canvas* canvas = engine::Canvas::Create();
        goldLabel = engine::RectTransform::Create("Gold", canvas->transform())
                        ->gameObject()
                        ->AddComponent<engine::Text>();
        gold = engine::GameObject::Create("Gold")->AddComponent<CurrencyController>();
        gold->currencyText = goldLabel;
        gems = engine::GameObject::Create("Gems")->AddComponent<GemCurrencyController>();
        host->Step();
        // Subscribed after the first frame, so nothing raised during start-up reaches the lists.
        goldToken =
            CurrencyController::OnMoneyHeldChanged.Subscribe([this](int v) { goldEvents.push_back(v); });
        gemToken =
            GemCurrencyController::OnGemHeldChanged.Subscribe([this](int v) { gemEvents.push_back(v); });
    }
    void TearDown() override {
        // The events are static and outlive the fixture, and the handlers hold its address, so
        // they are removed before it is destroyed.
        CurrencyController::OnMoneyHeldChanged.Unsubscribe(goldToken);
        GemCurrencyController::OnGemHeldChanged.Unsubscribe(gemToken);
        host.reset();
    }
};

TEST_F(CurrencyTest, RemoveMoneyTakesOneUnitAtATimeOverOnePointTwoSeconds) {
    gold->SetMoney(10);
    gold->RemoveMoney(4);
    EXPECT_EQ(gold->GetMoneyHeld(), 10); // nothing during the call itself
    // Frame i ends at (i + 1) / 60 s: units leave at 0, 0.3, 0.6 and 0.9 s.
    struct Check {
        int frames; // frames run so far
        int held;
    };
    // 17 and 19 frames end at 0.283 s and 0.317 s, either side of the unit leaving at 0.3 s.
    // Counts 18, 36 and 54 land exactly on a departure and are not sampled, so rounding cannot
    // decide the result.
    const Check checks[] = {{1, 9}, {17, 9}, {19, 8}, {35, 8}, {37, 7}, {53, 7}, {55, 6}, {120, 6}};
    int ran = 0;
    for (const Check& c : checks) {
        host->Run(c.frames - ran);
        ran = c.frames;
        EXPECT_EQ(gold->GetMoneyHeld(), c.held) << "after " << c.frames << " frames";
    }
    // No 10 in the list: SetMoney raised no event, only the four departing units did.
    EXPECT_EQ(goldEvents, (std::vector<int>{9, 8, 7, 6}));

    gold->RemoveMoney(0);
    gold->RemoveMoney(-3);
    host->Run(90);
    EXPECT_EQ(goldEvents.size(), 4u);

    // Below 0 the label shows 0 and the amount keeps counting.
    gold->SetMoney(2);
    gold->RemoveMoney(5);
    host->Run(90);
    EXPECT_EQ(gold->GetMoneyHeld(), -3);
    EXPECT_EQ(goldLabel->text(), "0");
    // Counting goes on from the real amount, -3 + 10 = 7, not from the 0 on the label.
    gold->AddMoneyNoAnim(10);
    EXPECT_EQ(gold->GetMoneyHeld(), 7);
    EXPECT_EQ(goldLabel->text(), "7");
}

TEST_F(CurrencyTest, GemsAreStoredOnEveryChangeAndNeverGoBelowZero) {
    EXPECT_EQ(gems->GetGemHeld(), 30);
    struct Case {
        int add; // negative: RemoveGem
        int held;
    };
    // Starting at 30: 30 - 50 stops at 0, adding 0 stays at 0, then 25, then 25 - 5 = 20.
    const Case cases[] = {{-50, 0}, {0, 0}, {25, 25}, {-5, 20}};
    for (const Case& c : cases) {
        gemEvents.clear();
        if (c.add < 0)
            gems->RemoveGem(-c.add);
        else
            gems->AddGem(c.add);
        EXPECT_EQ(gems->GetGemHeld(), c.held);
        EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), c.held); // stored before the label counts
        // Exactly one event per call, even when adding 0 leaves the amount as it was.
        EXPECT_EQ(gemEvents, std::vector<int>{c.held});
        host->Run(80);
    }
    gems->RemoveGemNoAnim(100);
    EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), 0);
}

} // namespace
