#include <gtest/gtest.h>

#include <chrono>

#include "../FactoryTestSupport.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/rewards/FortuneWheelActivateArea.h"
#include "game/arcade/rewards/RewardedPack.h"
#include "game/progression/FortuneWheelController.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "services/ads/SimulatedAdsBridge.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"
#include "ui/PanelTestSupport.h"
#include "ui/panels/ArcadeIdlePanel.h"
#include "ui/panels/FortuneWheelPanel.h"

using namespace Game;
using engine::Vector3;
using FactoryTest::FactoryGame;

namespace {

RewardedPack* Pack() {
    return FactoryGame::Find("RewardedPack")->GetComponent<RewardedPack>();
}
FortuneWheelActivateArea* Pad() {
    return FactoryGame::Find("FortuneWheelPad")->GetComponent<FortuneWheelActivateArea>();
}
UI::Panels::ArcadeIdlePanel* ArcadePanel() {
    return engine::GameObject::Find("UICanvas")->GetComponentInChildren<UI::Panels::ArcadeIdlePanel>(true);
}
UI::Panels::FortuneWheelPanel* WheelPanel() {
    return engine::GameObject::Find("UICanvas")->GetComponentInChildren<UI::Panels::FortuneWheelPanel>(true);
}
SimulatedAdsBridge* Ads(FactoryGame& g) {
    return dynamic_cast<SimulatedAdsBridge*>(&g.hub()->zeltoSDKManager->bridge());
}
int Events(std::string_view name) {
    int n = 0;
    for (const Analytics::Event& e : Analytics::Events())
        n += e.name == name;
    return n;
}
bool Shown(const engine::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}
bool Shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

// Stands on the crate's pad until the panel offers the video, then presses its button.
void AskForTheCrate(FactoryGame& g) {
    g.Teleport(Pack()->transform()->position() + Vector3(0.0f, 0.0f, -1.2f)); // beside the crate
    g.host->RunUntil([] { return ArcadePanel()->rewardPackPanel->activeSelf(); }, 120);
    ASSERT_TRUE(ArcadePanel()->rewardPackPanel->activeSelf());
    ArcadePanel()->rewardPackButton->onClick.Raise();
    g.Run(1);
}
// The simulated video plays to its end (5 s of real time).
void WatchTheVideo(FactoryGame& g) {
    g.host->RunUntil([&] { return Ads(g)->overlay() == SimulatedAdsBridge::Overlay::None; }, 60 * 8);
    g.Run(2);
}

} // namespace

// The crate drops 8 s of real time into a visit: leaving sooner cancels it and it stays
// hidden until the next visit; once dropped it holds 20 samples, locked behind the video.
TEST(RewardedPack, DropsEightSecondsIntoAVisitUnlessTheVisitEndsFirst) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(1));
    RewardedPack* pack = Pack();
    EXPECT_TRUE(pack->isDropPending());
    EXPECT_FALSE(pack->parent->activeSelf());
    g.Wait(5.0f);
    g.LeaveVisit();
    EXPECT_FALSE(pack->isDropPending());
    g.Wait(6.0f);
    EXPECT_FALSE(pack->parent->activeSelf());
    EXPECT_EQ(pack->stackCollector->CollectableCount(), 0);

    ASSERT_TRUE(g.EnterVisit(1));
    g.Teleport(pack->transform()->position()); // where the crate will land
    g.Wait(7.8f);
    EXPECT_FALSE(pack->parent->activeSelf());
    g.Wait(0.4f);
    EXPECT_TRUE(pack->parent->activeSelf());
    EXPECT_EQ(pack->stackCollector->CollectableCount(), RewardedPack::kSampleCount);
    EXPECT_TRUE(pack->isLocked());
    EXPECT_TRUE(pack->collider->enabled());
    g.Wait(1.0f); // landed where it stands
    EXPECT_NEAR(pack->parent->transform()->position().y, pack->transform()->position().y, 1e-3f);
    EXPECT_TRUE(g.WalkTo(pack->transform()->position() + Vector3(0.0f, 0.0f, 3.0f)))
        << "a crate landing on the player does not trap it";
}

// A failed video leaves the crate locked and closed; standing on it again repeats the prompt.
// A watched one opens it; the player takes some samples, and a crate with samples left is
// neither refilled nor locked at the next visit.
TEST(RewardedPack, VideoFailureKeepsItLockedAndALeftoverCrateIsNotRefilled) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(1));
    RewardedPack* pack = Pack();
    g.Wait(8.5f);
    ASSERT_TRUE(pack->parent->activeSelf());

    Ads(g)->answer = SimulatedAdsBridge::Answer::NoReward;
    AskForTheCrate(g);
    WatchTheVideo(g);
    EXPECT_TRUE(pack->isLocked());
    EXPECT_TRUE(pack->rewardMesh->activeSelf());
    EXPECT_TRUE(pack->collider->enabled());
    EXPECT_EQ(g.carried(), 0) << "a locked crate hands nothing out";
    EXPECT_EQ(Events("ArcadeIdleProductionReward"), 0);

    g.Teleport(Vector3(2000.0f, 0.0f, -2.0f)); // off the pad, the prompt goes
    g.Run(3);
    EXPECT_FALSE(ArcadePanel()->rewardPackPanel->activeSelf());
    Ads(g)->answer = SimulatedAdsBridge::Answer::Reward;
    AskForTheCrate(g);
    WatchTheVideo(g);
    EXPECT_FALSE(pack->isLocked());
    EXPECT_FALSE(pack->rewardMesh->activeSelf());
    EXPECT_FALSE(pack->collider->enabled());
    EXPECT_EQ(Events("ArcadeIdleProductionReward"), 1);
    g.host->RunUntil([&] { return g.carried() >= 4; }, 300);
    const int left = pack->stackCollector->CollectableCount();
    EXPECT_LT(left, RewardedPack::kSampleCount);
    EXPECT_GT(left, 0);

    g.Teleport(Vector3(2000.0f, 0.0f, -2.0f));
    g.LeaveVisit();
    ASSERT_TRUE(g.EnterVisit(1));
    EXPECT_FALSE(pack->isDropPending());
    g.Wait(9.0f);
    EXPECT_EQ(pack->stackCollector->CollectableCount(), left);
    EXPECT_FALSE(pack->isLocked());
    EXPECT_TRUE(pack->parent->activeSelf());
}

// The wheel pad reads the wheel's schedule against its clock: a fresh install offers a free
// spin; standing on the pad opens the wheel screen with the spin, which stores the spin's
// time, and the pad rests for 8 s. Half a second after the spin the countdown reads
// "4m 58s" with the rewarded spin offered; a clock moved back brings no free spin, and one
// moved past the period does.
TEST(FortuneWheelPad, FreeSpinThenCountdownAcrossClockChanges) {
    using namespace std::chrono;
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(1));
    FortuneWheelActivateArea* pad = Pad();
    const system_clock::time_point start =
        time_point_cast<seconds>(system_clock::now()); // dates are stored to the second
    system_clock::time_point now = start;
    pad->clock = [&now] { return now; };
    pad->UpdateArea();
    EXPECT_TRUE(pad->isFreeSpinAvailable()) << "a fresh install spun a day ago";
    EXPECT_TRUE(Shown(pad->availableText));
    EXPECT_FALSE(Shown(pad->timeLeftText));
    EXPECT_TRUE(Shown(pad->mesh));

    g.Teleport(pad->transform()->position());
    g.Run(30);
    UI::Panels::FortuneWheelPanel* panel = WheelPanel();
    ASSERT_TRUE(panel->gameObject()->activeSelf()) << "the pad opens the wheel screen";
    EXPECT_TRUE(panel->wheel.IsSpinning());
    EXPECT_EQ(panel->wheel.collectPoint, pad->collectPoint);
    EXPECT_EQ(Events("SpinFortuneWheelFree"), 1);
    EXPECT_EQ(PlayerPrefKeys::GetLastWheelSpinDate(), start);
    EXPECT_TRUE(pad->isPaused());
    EXPECT_FALSE(Shown(pad->mesh));

    now = start + milliseconds(500);
    pad->UpdateArea();
    EXPECT_FALSE(pad->isFreeSpinAvailable());
    EXPECT_EQ(pad->timeLeftText->text(), "4m 58s");
    EXPECT_TRUE(Shown(pad->timeLeftText));
    EXPECT_TRUE(Shown(pad->timeInfoText));
    EXPECT_FALSE(Shown(pad->availableText));
    EXPECT_TRUE(pad->isRewardedSpinAvailable());
    EXPECT_TRUE(Shown(pad->rewardedIcon));

    struct Case {
        const char* what;
        system_clock::duration since;
        bool free;
        const char* left;
    };
    const Case cases[] = {
        {"a period not passed", seconds(200), false, "1m 38s"},
        {"the clock set back an hour", -hours(1), false, "64m 58s"},
        {"back again before the period", seconds(298), false, "0m 0s"},
        {"a period passed", seconds(299), true, nullptr},
        {"set back once more", -minutes(10), false, "14m 58s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        now = start + c.since;
        pad->UpdateArea();
        EXPECT_EQ(pad->isFreeSpinAvailable(), c.free);
        if (c.left) {
            EXPECT_EQ(pad->timeLeftText->text(), c.left);
        }
        EXPECT_EQ(PlayerPrefKeys::GetLastWheelSpinDate(), start) << "checks never move the stored date";
    }

    // The spin ends with the prize card; the pad comes back 8 s (game time) after the spin.
    now = start + seconds(5);
    g.host->RunUntil([&] { return panel->wheel.phase() == FortuneWheelController::Phase::Showing; }, 60 * 12);
    panel->claimButton->onClick.Raise();
    panel->Close();
    g.host->RunUntil([&] { return !pad->isPaused(); }, 60 * 9);
    EXPECT_FALSE(pad->isPaused());
    EXPECT_TRUE(Shown(pad->mesh)) << "the rewarded spin is on offer";
    EXPECT_EQ(pad->timeLeftText->text(), "4m 53s");
}

// After the free spin the pad offers one spin for a video; a video not watched to its end
// changes nothing, a watched one spins and then nothing is offered until the period ends.
// Prizes pay into the factory: gold to its money, samples onto the pad's stack.
TEST(FortuneWheelPad, RewardedSpinOnlyForAWatchedVideoAndPrizesPayIntoTheFactory) {
    using namespace std::chrono;
    FactoryGame g;
    // An earlier session spun for free 10 s ago.
    const system_clock::time_point start =
        time_point_cast<seconds>(system_clock::now()); // dates are stored to the second
    PlayerPrefKeys::SetLastWheelSpinDate(start - seconds(10));
    PlayerPrefKeys::SetRewardedSpinAvailable(true);
    ASSERT_TRUE(g.EnterVisit(1));
    FortuneWheelActivateArea* pad = Pad();
    system_clock::time_point now = start;
    pad->clock = [&now] { return now; };
    pad->UpdateArea();
    ASSERT_TRUE(pad->isRewardedSpinAvailable());
    UI::Panels::FortuneWheelPanel* panel = WheelPanel();

    Ads(g)->answer = SimulatedAdsBridge::Answer::NoReward;
    pad->Activate();
    WatchTheVideo(g);
    EXPECT_FALSE(panel->wheel.IsSpinning());
    EXPECT_TRUE(PlayerPrefKeys::GetRewardedSpinAvailable());
    EXPECT_EQ(Events("SpinFortuneWheelRewarded"), 0);
    EXPECT_FALSE(pad->isPaused());
    panel->Close();

    Ads(g)->answer = SimulatedAdsBridge::Answer::Reward;
    pad->Activate();
    EXPECT_EQ(Ads(g)->overlay(), SimulatedAdsBridge::Overlay::Rewarded);
    WatchTheVideo(g);
    EXPECT_TRUE(panel->wheel.IsSpinning());
    EXPECT_FALSE(PlayerPrefKeys::GetRewardedSpinAvailable());
    EXPECT_EQ(Events("SpinFortuneWheelRewarded"), 1);
    EXPECT_TRUE(pad->isPaused());
    pad->UpdateArea();
    EXPECT_FALSE(pad->isFreeSpinAvailable());
    EXPECT_FALSE(pad->isRewardedSpinAvailable());
    EXPECT_FALSE(Shown(pad->rewardedIcon));

    // Paying: gold into the factory's money, samples onto the pad's stack.
    const int money = ArcadeIdleCurrency::currencyAmount;
    panel->wheel.Pay({FortuneWheelReward::RewardType::Gold, 100});
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, money + 100);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::ArcadeMoney), money + 100);
    panel->wheel.Pay({FortuneWheelReward::RewardType::Sample, 10});
    EXPECT_EQ(pad->collectPoint->CollectableCount(), 10);
    panel->wheel.Pay({FortuneWheelReward::RewardType::Sample, 0});
    EXPECT_EQ(pad->collectPoint->CollectableCount(), 10);
}
