/*
 * Tests the fortune wheel at three levels: a bare controller with an injected clock and seeded
 * draws, a wheel inside a running game, and the reader and checker of the wheel's JSON. The bare
 * controller is a local object that the tests tick by hand. In the game tests a spin runs to its
 * prize card, Claim pays it, and the balances before and after are compared. Offers depend on the
 * stored spin date and the stored rewarded-spin flag, so the order of spins, clock changes and
 * claims within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../arcade/FactoryTestSupport.h"
#include "content/ContentDiagnostics.h"
#include "content/FortuneWheelChecker.h"
#include "content/FortuneWheelLoader.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/progression/FortuneWheelController.h"
#include "game/progression/GemCurrencyController.h"
#include "game/progression/MissionsController.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/Random.h"
#include "services/ads/SimulatedAdsBridge.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"

using namespace Game;
using RewardType = FortuneWheelReward::RewardType;
using Clock = std::chrono::system_clock;

namespace {

// A whole-second instant, as the stored date keeps whole seconds.
Clock::time_point At(double seconds) {
    // A fixed base keeps the results independent of the day the tests run. Negative offsets are
    // fine and are used to set the clock back.
    const auto base = Clock::time_point(std::chrono::seconds(1'800'000'000));
    return base + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Returns a reference, so most tests point wheel.data straight at the shared content; the schedule
// test takes its own copy.
const FortuneWheelData& ShippedWheel() {
    return RunnerTest::Shipped()->fortuneWheel;
}

// Runs a started spin to its prize card.
void RunToPrize(RunnerTest::RealGame& g, FortuneWheelController& wheel) {
    // The limit of 1200 frames, 20 s, ends the loop even if the spin does not, so a caller that
    // needs the prize card checks for it. The wheel is not a component of the host and has to be
    // ticked beside it with the same 1/60 s.
    for (int i = 0; i < 60 * 20 && wheel.IsSpinning(); ++i) {
        g.host->Run(1);
        wheel.Tick(1.0f / 60.0f);
    }
}

} // namespace

// The free spin comes once per period of the injected clock; a clock moved back never brings one early.
TEST(FortuneWheelSchedule, FreeSpinOncePerPeriodAcrossClockChanges) {
    Prefs::UseFreshMemoryStore();
    RemoteConfigValues::RestoreDefaults(); // 0.083 h: 298.8 s
    FortuneWheelData data = ShippedWheel();
    double now = 0.0;
    FortuneWheelController wheel;
    wheel.data = &data;
    // Captures now by reference, so assigning it in the loop below moves the wheel's clock.
    wheel.clock = [&] { return At(now); };
    struct Step {
        const char* what;
        double now;
        bool spin; // try a free spin at this time
        bool free;
        const char* left; // the countdown shown ("" when a free spin is offered)
    };
    // The countdown is the stored spin time plus 298.8 s minus the clock, cut to whole seconds. At
    // 298 s there is 0.8 s left, shown as "0m 0s" but not yet free. After the spin at 299 the next
    // is due at 597.8: with the clock at -3301 that leaves 3898.8 s, or 64m 58s, and at 400 it
    // leaves 197.8 s, or 3m 17s.
    const Step steps[] = {
        {"fresh install", 0.0, false, true, ""},
        {"spun", 0.0, true, false, "4m 58s"},
        {"half a second later", 0.5, false, false, "4m 58s"},
        {"just before the period", 298.0, false, false, "0m 0s"},
        {"a second spin is refused", 298.0, true, false, "0m 0s"},
        {"period passed", 299.0, false, true, ""},
        {"spun again", 299.0, true, false, "4m 58s"},
        {"clock set back an hour", 299.0 - 3600.0, false, false, "64m 58s"},
        {"spin refused with the clock back", 299.0 - 3600.0, true, false, "64m 58s"},
        {"clock put right", 400.0, false, false, "3m 17s"},
        {"period passed again", 598.0, false, true, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        now = s.now;
        if (s.spin) {
            // Read before the spin, because a granted spin uses up the offer. On the refused steps
            // it is false and SpinFree must return false too.
            const bool wasFree = wheel.CheckAvailability().freeSpin;
            EXPECT_EQ(wheel.SpinFree(), wasFree);
            if (wasFree) {
                // Exact equality holds because the steps that spin use whole seconds, which the
                // stored date keeps.
                EXPECT_EQ(PlayerPrefKeys::GetLastWheelSpinDate(), At(s.now));
                // A free spin also sets the stored flag for a rewarded one, yet the last check of
                // each step sees no such offer because wheel.ads is not set.
                EXPECT_TRUE(PlayerPrefKeys::GetRewardedSpinAvailable());
            }
            // A refused step skips this loop, and Claim is then called with no new prize to pay.
            while (wheel.IsSpinning())
                wheel.Tick(0.5f);
            wheel.Claim();
        }
        FortuneWheelController::Availability a = wheel.CheckAvailability();
        EXPECT_EQ(a.freeSpin, s.free);
        EXPECT_EQ(a.freeSpin ? std::string() : FortuneWheelController::TimeLeftText(a.secondsLeft), s.left);
        EXPECT_FALSE(a.rewardedSpin) << "no rewarded spin without an advertising facade";
    }
}

// Over many seeds every slice comes up in proportion to its weight, and the wheel stops on the slice drawn.
TEST(FortuneWheelSpin, SlicesComeUpInProportionToTheirWeights) {
    const FortuneWheelData& data = ShippedWheel();
    ASSERT_GE(data.slices.size(), 2u);
    FortuneWheelController wheel;
    wheel.data = &data;
    constexpr int kSpins = 20000;
    std::vector<int> hits(data.slices.size(), 0);
    for (uint32_t seed = 1; seed <= kSpins; ++seed) {
        // Each spin gets its own seed, so the run is repeatable and a failing seed can be replayed
        // alone.
        engine::Random::InitState(seed);
        const int slice = wheel.PickSlice();
        const float end = wheel.EndAngle(slice);
        // EndAngle and SliceAt must be inverses: the angle chosen for a slice has to read back as
        // that slice.
        ASSERT_EQ(wheel.SliceAt(end), slice) << "seed " << seed;
        const float turns = end / 360.0f;
        // maxTurns is the lower bound here: the wheel makes at least that many full turns and at
        // most two more.
        ASSERT_GE(turns, data.maxTurns);
        ASSERT_LE(turns, data.maxTurns + 2.0f);
        ++hits[static_cast<size_t>(slice)];
    }
    const double total = data.TotalWeight();
    for (size_t i = 0; i < hits.size(); ++i) {
        const double p = data.slices[i].weight / total;
        // Standard deviation of a share over kSpins draws. For p = 0.125 it is about 0.0023, so
        // the share may be off by about 0.012. A slice of weight 0 gets no tolerance and must
        // never come up.
        const double sigma = std::sqrt(p * (1.0 - p) / kSpins);
        EXPECT_NEAR(hits[i] / static_cast<double>(kSpins), p, 5.0 * sigma) << "slice " << i;
    }
}

// The pointer reads the slice it sits in: slice i spans [i, i + 1) widths clockwise from the top.
TEST(FortuneWheelSpin, SliceUnderThePointer) {
    FortuneWheelData data;
    data.slices.resize(8);
    FortuneWheelController wheel;
    wheel.data = &data;
    // Eight slices are 45 degrees wide, and the pointer reads the wheel at minus its angle, modulo
    // 360. So -46 and 314 both read 46, in slice 1; 1 reads 359, in slice 7; and 620 reads 100, in
    // slice 2.
    const struct {
        float angle;
        int slice;
    } cases[] = {{0.0f, 0},   {-1.0f, 0}, {359.0f, 0},         {-46.0f, 1},
                 {314.0f, 1}, {1.0f, 7},  {720.0f - 100.0f, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(wheel.SliceAt(c.angle), c.slice) << c.angle;
}

// The whole game: a free spin, its prize claimed and paid, the mission told, the rewarded spin after it,
// and a video closed early that changes nothing.
TEST(FortuneWheelGame, FreeThenRewardedSpinPayAndReport) {
    RunnerTest::RealGame g;
    ASSERT_TRUE(g.reachedMenu);
    // The cast gives access to the simulated bridge, where the test chooses how a video ends; with
    // any other bridge the test stops here.
    auto* ads = dynamic_cast<SimulatedAdsBridge*>(&g.hub()->zeltoSDKManager->bridge());
    ASSERT_NE(ads, nullptr);
    double now = 0.0;
    FortuneWheelController wheel;
    wheel.data = &ShippedWheel();
    wheel.ads = g.hub()->zeltoSDKManager;
    wheel.clock = [&] { return At(now); };
    std::vector<Mission::MissionType> progress;
    int shown = 0, claimed = 0;
    auto t1 = MissionsController::OnMissionProgress.Subscribe(
        [&](Mission::MissionType t) { progress.push_back(t); });
    auto t2 =
        FortuneWheelController::OnReceivedWheelReward.Subscribe([&](const FortuneWheelReward&) { ++shown; });
    auto t3 = FortuneWheelController::OnClaimedFortuneWheelReward.Subscribe(
        [&](const FortuneWheelReward&) { ++claimed; });

    // The second page of missions holds a spinning mission.
    PlayerPrefKeys::SetRewardsClaimedCount(MissionsData::kPageSize);
    g.hub()->missionsController->UpdateMissions();
    ASSERT_TRUE(wheel.Activate()); // free
    EXPECT_TRUE(Analytics::Contains("SpinFortuneWheelFree"));
    RunToPrize(g, wheel);
    ASSERT_EQ(wheel.phase(), FortuneWheelController::Phase::Showing);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(wheel.SliceAt(wheel.angle()), wheel.resultIndex());
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0], Mission::MissionType::SpinFortuneWheel);
    // The balances are read while the prize is shown but not yet claimed, so the differences below
    // measure Claim alone.
    const int gems = PlayerPrefKeys::GetGemHeld();
    // The start money stands in while no amount is stored; the read after Claim uses the same
    // default, so the difference stays right.
    const int money = Prefs::GetInt(PlayerPrefKeys::ArcadeMoney, CurrentArcadeSettings().startMoney);
    const FortuneWheelReward prize = ShippedWheel().slices[static_cast<size_t>(wheel.resultIndex())].reward;
    wheel.Claim();
    EXPECT_EQ(claimed, 1);
    // The drawn prize may be of any kind, so each balance grows only for its own type. A Sample
    // prize leaves both unchanged.
    EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), gems + (prize.type == RewardType::Gem ? prize.amount : 0));
    EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::ArcadeMoney, CurrentArcadeSettings().startMoney),
              money + (prize.type == RewardType::Gold ? prize.amount : 0));

    // Ten seconds is well inside the period: the free spin is used up, and the flag it set now
    // offers a rewarded one because this wheel has an advertising facade.
    now = 10.0;
    FortuneWheelController::Availability a = wheel.CheckAvailability();
    EXPECT_FALSE(a.freeSpin);
    EXPECT_TRUE(a.rewardedSpin);

    // A video closed before its end: no spin, the offer stays.
    ads->answer = SimulatedAdsBridge::Answer::NoReward;
    // True means that the video was started, not that the wheel spins; the spin waits for the
    // reward.
    EXPECT_TRUE(wheel.Activate());
    g.host->Run(60 * 7);
    // Whatever overlay is still open after 7 s is closed by hand, and a few more frames let the
    // outcome reach the wheel.
    if (ads->overlay() != SimulatedAdsBridge::Overlay::None) ads->CloseOverlay();
    g.host->Run(5);
    EXPECT_FALSE(wheel.IsSpinning());
    EXPECT_TRUE(PlayerPrefKeys::GetRewardedSpinAvailable());
    EXPECT_FALSE(Analytics::Contains("SpinFortuneWheelRewarded"));

    // A video watched to its end: the spin, and no further offer until the period has passed.
    ads->answer = SimulatedAdsBridge::Answer::Reward;
    EXPECT_TRUE(wheel.Activate());
    // The spin begins at some frame after the video pays out, so the test waits for it, for at
    // most 600 frames or 10 s.
    g.host->RunUntil([&] { return wheel.IsSpinning(); }, 60 * 10);
    ASSERT_TRUE(wheel.IsSpinning());
    EXPECT_TRUE(Analytics::Contains("SpinFortuneWheelRewarded"));
    // The flag is already cleared while the wheel still turns, so the offer is spent at the start
    // of the spin, not at the claim.
    EXPECT_FALSE(PlayerPrefKeys::GetRewardedSpinAvailable());
    RunToPrize(g, wheel);
    wheel.Claim();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(progress.size(), 2u);
    a = wheel.CheckAvailability();
    EXPECT_FALSE(a.freeSpin || a.rewardedSpin);
    EXPECT_FALSE(wheel.Activate());

    // The handlers write to locals of this test, so they must be gone before those locals are.
    MissionsController::OnMissionProgress.Unsubscribe(t1);
    FortuneWheelController::OnReceivedWheelReward.Unsubscribe(t2);
    FortuneWheelController::OnClaimedFortuneWheelReward.Unsubscribe(t3);
}

// Each kind of prize lands where it belongs; gems shown on the counter, samples at the wheel's collect point.
TEST(FortuneWheelGame, EachPrizeKindIsCredited) {
    FactoryTest::FactoryGame g;
    ASSERT_TRUE(g.reachedMenu);
    ASSERT_TRUE(g.EnterVisit(1));
    FortuneWheelController wheel;
    wheel.data = &ShippedWheel();
    wheel.collectPoint = g.arcade()->startCollection;
    const struct {
        RewardType type;
        int amount;
    } cases[] = {
        {RewardType::Gem, 25}, {RewardType::Gold, 120}, {RewardType::Sample, 3}, {RewardType::Sample, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + " " + std::to_string(c.amount));
        // Read again for each case, since the earlier cases have already paid into the same
        // balances.
        const int gems = g.hub()->gemCurrencyController->GetGemHeld();
        const int money = ArcadeIdleCurrency::currencyAmount;
        const int samples = wheel.collectPoint->CollectableCount();
        // Pays directly without a spin, so each prize kind is tested whatever the wheel would
        // draw. The Sample case with amount 0 must add nothing.
        wheel.Pay({c.type, c.amount});
        EXPECT_EQ(g.hub()->gemCurrencyController->GetGemHeld(),
                  gems + (c.type == RewardType::Gem ? c.amount : 0));
        EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), g.hub()->gemCurrencyController->GetGemHeld());
        EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, money + (c.type == RewardType::Gold ? c.amount : 0));
        // The running amount and the stored one must agree right after the payment, with no frame
        // run in between.
        EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::ArcadeMoney), ArcadeIdleCurrency::currencyAmount);
        EXPECT_EQ(wheel.collectPoint->CollectableCount(),
                  samples + (c.type == RewardType::Sample ? c.amount : 0));
    }
}

// A broken wheel file is reported against the file and the field at fault.
TEST(FortuneWheelContent, BadWheelFilesNameFileAndField) {
    {
        ContentDiagnostics d;
        EXPECT_TRUE(FortuneWheelChecker::Check(ShippedWheel(), d)) << d.Report();
    }
    // A valid slice placed beside the faulty one, so the wheel has its two slices and the fault
    // stands out. Its position sets the reported index: it comes first in the weight case, giving
    // slices[1], and second in the missing-reward case, giving slices[0].
    const std::string good = R"({"weight": 1, "reward": {"type": "Gem", "amount": 5}})";
    const struct {
        const char* name;
        std::string slices;
        const char* expected;
    } cases[] = {
        {"negative weight", good + R"(, {"weight": -2, "reward": {"type": "Gem", "amount": 5}})",
         "fortune_wheel.json: slices[1].weight: must be 0 or more"},
        {"missing reward", R"({"weight": 1}, )" + good, "fortune_wheel.json: slices[0].reward: missing"},
        {"unknown prize", good + R"(, {"weight": 1, "reward": {"type": "Coin", "amount": 5}})",
         "fortune_wheel.json: slices[1].reward.type: expected Gem, Gold or Sample"},
        {"empty prize", good + R"(, {"weight": 1, "reward": {"type": "Gold", "amount": 0}})",
         "fortune_wheel.json: slices[1].reward.amount"},
        {"nothing can win",
         R"({"weight": 0, "reward": {"type": "Gem", "amount": 5}}, )"
         R"({"weight": 0, "reward": {"type": "Gem", "amount": 5}})",
         "fortune_wheel.json: slices: no slice has a weight above 0"},
        {"one slice", good, "fortune_wheel.json: slices: a wheel has 2 to 12 slices"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentDiagnostics d;
        FortuneWheelData data;
        // Reading and checking write to the same diagnostics, so a case passes whichever of the
        // two steps finds the fault. Contains also lets other problems stand beside the expected
        // one.
        FortuneWheelLoader::Read("{\"slices\": [" + c.slices + "]}", FortuneWheelLoader::kFile, data, d);
        FortuneWheelChecker::Check(data, d);
        EXPECT_TRUE(d.Contains(c.expected)) << d.Report();
    }
}
