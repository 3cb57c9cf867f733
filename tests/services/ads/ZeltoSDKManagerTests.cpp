/*
 * Drives the ads facade frame by frame on a headless host and checks which callbacks run, which
 * overlay or toast appears and whether game time stops and starts again. The fixture installs a
 * simulated bridge, then creates the facade and steps one frame, so its start-up has run before a
 * test body begins. Requests go in through the facade; results are read from the bridge, the
 * global time scale, the log and a counter that the callbacks increment. Two tests put in another
 * bridge later, and the last builds its own host and installs none.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/host/HeadlessHost.h"
#include "services/ads/GameSetting.h"
#include "services/ads/NoAdsBridge.h"
#include "services/ads/SimulatedAdsBridge.h"
#include "services/ads/ZeltoSDKManager.h"
#include "services/analytics/Analytics.h"

using engine::Log;
using engine::Time;
using Game::AdsBridge;
using Game::SimulatedAdsBridge;
using Game::ZeltoSDKManager;
using Answer = SimulatedAdsBridge::Answer;
using Overlay = SimulatedAdsBridge::Overlay;

namespace {

// Counts the three outcomes of rewarded requests.
struct Outcomes {
    int failedToDisplay = 0;
    int reward = 0;
    int noReward = 0;
    // The callback holds a pointer to this object, so the counter must stay at one address for as
    // long as the facade may still call it.
    ZeltoSDKManager::Callback FailedToDisplay() {
        return [this] { ++failedToDisplay; };
    }
    ZeltoSDKManager::Callback Reward() {
        return [this] { ++reward; };
    }
    ZeltoSDKManager::Callback NoReward() {
        return [this] { ++noReward; };
    }
    // Checked beside a single counter to rule out the other outcomes: reward 1 with total 1 leaves
    // 0 for the other two.
    int total() const { return failedToDisplay + reward + noReward; }
};

class AdsTest : public ::testing::Test {
protected:
    // The log is emptied first so that the messages a test finds come from this start. The bridge
    // goes in before the component exists, because the first step already logs in and shows the
    // banner through it.
    void SetUp() override {
        Log::Clear();
        bridge = &AdsBridge::Install(host.world(), std::make_unique<SimulatedAdsBridge>());
        ads = engine::GameObject::Create("Ads")->AddComponent<ZeltoSDKManager>();
        host.Step(); // Start
    }
    void ShowRewarded() {
        ads->ShowRewarded(outcomes.FailedToDisplay(), outcomes.Reward(), outcomes.NoReward());
    }
    // Turns seconds into host frames at 60 per second. The two spare frames make up for the
    // truncation and for rounding in the countdown: 2.5 seconds give 150 + 2 = 152 frames.
    int FramesFor(float seconds) const { return static_cast<int>(seconds * 60.0f) + 2; }

    engine::HeadlessHost host;
    // Borrowed, as Install took the ownership. A test that installs another bridge must point this
    // at the new one before reading it again.
    SimulatedAdsBridge* bridge = nullptr;
    ZeltoSDKManager* ads = nullptr;
    Outcomes outcomes;
};

// Records the order of bridge calls.
class RecordingBridge : public Game::NoAdsBridge {
public:
    std::vector<std::string> calls;
    // Drops both callbacks and keeps the message in the entry, so a banner with the text "0" is
    // recorded as "ShowBanner:0".
    void ShowBanner(std::string_view msg, Callback, Callback) override {
        calls.push_back("ShowBanner:" + std::string(msg));
    }
    void HidenBanner() override { calls.push_back("HidenBanner"); }
    void ShowBigNative(AdCallbacks) override { calls.push_back("ShowBigNative"); }
    void HidenBigNative() override { calls.push_back("HidenBigNative"); }
    void ShowInters(Callback, AdCallbacks) override { calls.push_back("ShowInters"); }
    void Login() override { calls.push_back("Login"); }
};

} // namespace

TEST_F(AdsTest, StartingLogsInShowsTheBannerAndAnnouncesRewarded) {
    EXPECT_TRUE(Log::Contains("SDK initialization sucess!", Log::Level::Error));
    EXPECT_TRUE(Log::Contains("Login successful, enter the game...", Log::Level::Info));
    EXPECT_TRUE(bridge->loggedIn());
    EXPECT_TRUE(bridge->bannerShowing());
    EXPECT_EQ(bridge->bannerMessage(), "0");
    EXPECT_TRUE(Game::Analytics::IsInitialized());

    // OnRewardedLoaded is raised once, at start, for whoever listens by then.
    int loaded = 0;
    // The fixture's component is already past its first frame, so a second one is subscribed to
    // before any step. Running three frames instead of one also shows that the event does not
    // repeat.
    auto* later = engine::GameObject::Create("Ads2")->AddComponent<ZeltoSDKManager>();
    later->OnRewardedLoaded.Subscribe([&] { ++loaded; });
    host.Run(3);
    EXPECT_EQ(loaded, 1);
}

TEST_F(AdsTest, WithoutNetworkTheLogInFails) {
    // The fixture has already logged in through its own bridge, so a fresh bridge and a second
    // component are needed for a start without network. The answer must be set before the step
    // that starts the component.
    bridge = &AdsBridge::Install(host.world(), std::make_unique<SimulatedAdsBridge>());
    bridge->answer = Answer::NoNetwork;
    Log::Clear();
    engine::GameObject::Create("Ads2")->AddComponent<ZeltoSDKManager>();
    host.Step();
    EXPECT_TRUE(Log::Contains("SDK initialization failed!", Log::Level::Error));
    EXPECT_TRUE(Log::Contains("Login failed!", Log::Level::Error));
    EXPECT_FALSE(bridge->bannerShowing());
}

TEST_F(AdsTest, WhileAdvertisingIsOffRewardsAreGrantedAtOnceAndNothingShows) {
    ads->TurnOffAds();
    ShowRewarded();
    EXPECT_EQ(outcomes.reward, 1);
    EXPECT_EQ(outcomes.total(), 1);

    // With no reward callback there is nothing to run: the call must cope with the null and must
    // not fall back to one of the other two.
    ads->ShowRewarded(outcomes.FailedToDisplay(), nullptr, outcomes.NoReward());
    EXPECT_EQ(outcomes.total(), 1);

    int finished = 0;
    ads->ShowInterAd([&] { ++finished; });
    EXPECT_EQ(finished, 1);
    // Unlike a rewarded request, a hidden one grants nothing while advertising is off; neither of
    // its callbacks runs.
    ads->ShowHidden(outcomes.Reward(), outcomes.NoReward());
    EXPECT_EQ(outcomes.total(), 1);

    EXPECT_EQ(bridge->overlay(), Overlay::None);
    // Nothing was counted on the bridge, so the reward above came from the facade and not from a
    // video.
    EXPECT_EQ(bridge->counts().rewarded + bridge->counts().interstitials + bridge->counts().hiddenVideos, 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdsTest, InterstitialWhileActiveNeverRunsTheFacadesCallback) {
    int finished = 0;
    ads->ShowInterAd([&] { ++finished; });
    EXPECT_EQ(bridge->overlay(), Overlay::Interstitial);
    // An interstitial leaves the time scale alone, whereas a rewarded video sets it to 0.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    host.Run(FramesFor(bridge->settings.interstitialSeconds));
    EXPECT_EQ(bridge->overlay(), Overlay::None);
    // The first interstitial ran out by itself and this one is closed by hand, so both ways of
    // ending are covered by the single check that finished is still 0.
    ads->ShowInterAd([&] { ++finished; });
    bridge->CloseOverlay();
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(bridge->counts().interstitials, 2);
}

TEST_F(AdsTest, RewardedVideoPausesTheGameAndRewardsWhenWatchedToTheEnd) {
    // Starts at a value that the check for 1.0 rejects, so a reward callback that never ran cannot
    // pass.
    float scaleWhenRewarded = -1.0f;
    ads->ShowRewarded(
        outcomes.FailedToDisplay(),
        [&] {
            ++outcomes.reward;
            scaleWhenRewarded = Time::timeScale();
        },
        outcomes.NoReward());
    EXPECT_EQ(bridge->overlay(), Overlay::Rewarded);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(bridge->countdownLeft(), bridge->settings.videoSeconds);

    const double gameTime = Time::timeAsDouble();
    host.Run(60);
    // 60 frames are one second; the tolerance of 0.02 leaves room for one frame of about 0.0167
    // seconds.
    EXPECT_NEAR(bridge->countdownLeft(), bridge->settings.videoSeconds - 1.0f, 0.02f);
    EXPECT_EQ(Time::timeAsDouble(), gameTime); // paused: only real time runs
    EXPECT_EQ(outcomes.total(), 0);

    // A second request while one shows is declined and calls nothing.
    Outcomes declined;
    ads->ShowRewarded(declined.FailedToDisplay(), declined.Reward(), declined.NoReward());

    // One second has already been played, so this runs well past the end and would also expose a
    // second outcome from the same video.
    host.Run(FramesFor(bridge->settings.videoSeconds));
    EXPECT_EQ(bridge->overlay(), Overlay::None);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(scaleWhenRewarded, 1.0f); // the game already runs when the reward arrives
    EXPECT_EQ(outcomes.reward, 1);
    EXPECT_EQ(outcomes.total(), 1);
    EXPECT_EQ(declined.total(), 0);
    EXPECT_EQ(bridge->counts().rewarded, 1);
}

TEST_F(AdsTest, ClosingOrAnUnrewardedEndWithholdsTheReward) {
    ShowRewarded();
    host.Run(30);
    bridge->CloseOverlay();
    EXPECT_EQ(outcomes.noReward, 1);
    EXPECT_EQ(outcomes.total(), 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Runs past the moment the closed video would have ended, to show that its countdown does not
    // deliver another outcome later.
    host.Run(FramesFor(bridge->settings.videoSeconds));
    EXPECT_EQ(outcomes.total(), 1);

    // The counters carry on from the first part, so each further request raises the expected
    // noReward by one.
    bridge->answer = Answer::NoReward;
    ShowRewarded();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    host.Run(FramesFor(bridge->settings.videoSeconds));
    EXPECT_EQ(outcomes.noReward, 2);
    EXPECT_EQ(outcomes.total(), 2);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // A failed load is reported as noReward, not failedToDisplay, and within the call itself: no
    // frame runs before the check.
    bridge->answer = Answer::LoadFailed;
    ShowRewarded();
    EXPECT_EQ(outcomes.noReward, 3);
    EXPECT_EQ(bridge->overlay(), Overlay::None);
}

TEST_F(AdsTest, NoNetworkOrNoFillShowsAToastAndCallsNothing) {
    struct Case {
        Answer answer;
        std::string toast;
    };
    for (const Case& c : {Case{Answer::NoNetwork, "请连接网络！"}, Case{Answer::NoFill, "暂时没有广告！"}}) {
        SCOPED_TRACE(c.toast);
        bridge->answer = c.answer;
        ShowRewarded();
        EXPECT_EQ(bridge->toastText(), c.toast);
        EXPECT_GT(bridge->toastTimeLeft(), 0.0f);
        EXPECT_EQ(bridge->overlay(), Overlay::None);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        // The toast has to run out before the next case, which uses the same bridge and expects
        // its own text.
        host.Run(FramesFor(bridge->settings.toastSeconds));
        EXPECT_EQ(bridge->toastText(), "");
        EXPECT_EQ(outcomes.total(), 0);
    }
}

TEST_F(AdsTest, TranslucentNativeShowsOnlyOnItsChannels) {
    // 75421006 lies between two listed channels and is still refused, so the rule is a list of
    // exact values and not a range.
    for (int channel : {0, 75421005, 75421006, 75421007, 75431238, 1}) {
        SCOPED_TRACE(channel);
        // Hidden first, or the native left over from a listed channel would still count as showing
        // on the next one.
        bridge->HideNativeLucency();
        bridge->settings.channelValue = channel;
        ads->ShowNativeLucency(0.16f, 0.01f);
        const bool listed = channel == 75421005 || channel == 75421007 || channel == 75431238;
        EXPECT_EQ(bridge->nativeLucencyShowing(), listed);
        if (listed) {
            EXPECT_EQ(bridge->nativeLucencyPosition(), (engine::Vector2{0.16f, 0.01f}));
        }
    }
}

TEST_F(AdsTest, BigNativeAndBannerTakeTurns) {
    // Installed after start-up, so the login and the first banner are not in the list. The facade
    // was started with the old bridge, which means it has to look up the current one when it is
    // called.
    auto& recorder = AdsBridge::Install(host.world(), std::make_unique<RecordingBridge>());
    ads->ShowBigNative();
    ads->HideBigNativeShowBanner();
    ads->ShowBanner();
    // The order matters: the banner is hidden before the big native shows, and the big native is
    // hidden before the banner returns.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"HidenBanner", "ShowBigNative", "HidenBigNative",
                                                        "ShowBanner:0", "ShowBanner:0", "HidenBigNative"}));
}

TEST_F(AdsTest, RewardedCallbackRunsTheRememberedCallbacks) {
    bridge->answer = Answer::NoFill; // the request itself ends in silence
    ShowRewarded();
    // True runs the reward callback and false runs failedToDisplay, not noReward. The second call
    // works only because the first does not discard the remembered callbacks.
    ads->RewardedCallback(true);
    ads->RewardedCallback(false);
    EXPECT_EQ(outcomes.reward, 1);
    EXPECT_EQ(outcomes.failedToDisplay, 1);
    EXPECT_EQ(outcomes.noReward, 0);
}

TEST(AdsChannelTest, TheNoAdChannelShowsNothingAndGrantsRewards) {
    engine::HeadlessHost host;
    engine::GameObject* root = engine::GameObject::Create("Settings");
    // No bridge is installed here. The setting is added before the first step so that the NoAd
    // channel is known when the facade starts.
    root->AddComponent<Game::GameSetting>(Game::GameSetting::ChannelType::NoAd);
    auto* ads = root->AddComponent<ZeltoSDKManager>();
    host.Step();
    EXPECT_NE(dynamic_cast<Game::NoAdsBridge*>(&AdsBridge::For(host.world())), nullptr);
    int rewards = 0;
    // The two null callbacks must be harmless, since a granted reward uses neither.
    ads->ShowRewarded(
        nullptr, [&] { ++rewards; }, nullptr);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}
