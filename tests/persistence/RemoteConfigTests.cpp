/*
 * These tests drive the RemoteConfig loader through a headless host and watch its static flags,
 * its finished event and the settings in RemoteConfigValues. A scripted fetcher keeps the loader's
 * reply callback, so each test decides when the fetch ends, how it ends, or that it never does.
 * Flags, event, fetcher and settings are class-wide and outlive a test, so the fixture resets them
 * before and after each one. A test that wants a fetch must set the fetcher before creating the
 * loader, because a loader without one is ready at creation.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"

using engine::Log;
using Game::ConfigMap;
using Game::ConfigValue;
using Game::RemoteConfig;
using Game::RemoteConfigValues;

namespace {

// Answers when the test says so, or never.
class ScriptedFetcher : public Game::RemoteConfigFetcher {
public:
    void Fetch(const ConfigMap& defaults, Reply reply) override {
        // The reply is kept and not called, so the fetch stays open until Answer runs. A second
        // Fetch would replace the first reply, which is why tests also check the fetch count.
        ++fetches;
        defaultCount = defaults.Count();
        _reply = std::move(reply);
    }
    void Answer(bool success, const ConfigMap& values = {}) {
        // A failed ASSERT leaves only this function; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(_reply);
        _reply(success, values);
    }
    int fetches = 0;
    int defaultCount = 0;

private:
    Reply _reply;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        RemoteConfig::ResetFlags();
        RemoteConfig::SetFetcher(nullptr);
        RemoteConfigValues::RestoreDefaults();
        Log::Clear();
        // The listener captures the fixture, while the event is static and lives on after it. The
        // token must therefore be given back in TearDown, or the next test's announcement would
        // call into a dead object.
        _token = RemoteConfig::OnRemoteConfigFinished.Subscribe(
            [this](bool success) { heard.push_back(success); });
    }
    void TearDown() override {
        RemoteConfig::OnRemoteConfigFinished.Unsubscribe(_token);
        // The fetchers are locals of the test bodies and already destroyed here, so the static
        // pointer must be cleared before anything can use it again.
        RemoteConfig::SetFetcher(nullptr);
        RemoteConfig::ResetFlags();
        RemoteConfigValues::RestoreDefaults();
    }

    RemoteConfig* CreateLoader() {
        return engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
    }
    // The time-out flag comes first, so a load that finished normally reads as one false followed
    // by three trues.
    static std::vector<bool> Flags() {
        return {RemoteConfig::isTimeOut, RemoteConfig::isRemoteReady, RemoteConfig::isServiceReady,
                RemoteConfig::isInit};
    }

    // Members are destroyed in reverse order, so the host and its loaders outlive `heard`.
    // TearDown unsubscribes before that happens.
    engine::HeadlessHost host;
    std::vector<bool> heard;

private:
    engine::EventToken _token;
};

const std::vector<bool> kAllReady = {false, true, true, true};
const std::vector<bool> kNoneReady = {false, false, false, false};

} // namespace

TEST_F(RemoteConfigTest, DefaultsAreTheFortySevenSettingsInDeclarationOrder) {
    using S = std::string;
    // Each literal fixes the type as well as the value: 5.0f is a float setting and 10 an integer
    // one, so writing 5 for moveSpeed would fail the comparison below.
    const std::vector<std::pair<std::string, ConfigValue>> expected = {
        {"levelOrder",
         S("700,201,202,703,204,205,206,707,808,208,709,210,711,212,213,214,715,816,216,717,218,"
           "719,220,721,222,223,824,724,725,226,227,728,729,730,731,832,732,233,734,735,736,737,"
           "238,739,840,740,741,742,743,744,745,746,247,848,748,249,750,751,752,253,754,755,856,"
           "756,757,758,759,760,761,762")},
        {"repeatingLevels",
         S("720,721,722,723,724,725,726,727,728,729,730,731,732,733,734,735,736,737,738,739,"
           "740,741,742,743,744,745,746,747,748,749,750,751,752,753,754,755,756,757,758,759,"
           "760,761,762")},
        {"monsterUnlockOrder",
         S("Gearbot_4,Stitcher_5,Grinner_4,Volter_5,Bruton_4,Brawlo_5,Scalder_4,MrClown_5,"
           "Wolfie_4,TrollDeer_5,Webber_4,Rivetor_5,Jadessa_4,Emberox_5,Mushmon_4")},
        {"IOSlevelOrder", S("501,502,505,509,510,512")},
        {"IOSrepeatingLevels", S("501,502,505,509,510,512")},
        {"IOSmonsterUnlockOrder", S("")},
        {"moveSpeed", 5.0f},
        {"collectableMultiplier", 1.0f},
        {"audioEnabled", true},
        {"isEnvironmentEnabled", true},
        {"isObstacleEnabled", true},
        {"isCardMaterialChangeOnCostEnabled", false},
        {"requireConnectionToPlay", true},
        {"spawnInFrontOfPlayer", false},
        {"gemsEarnedPerLanesWon", 10},
        {"gemsRewardedForAd", 200},
        {"hoursBetweenWheelSpins", 0.083f},
        {"isArcadeEnabled", true},
        {"arcadeRepeat", 1},
        {"arcadeStart", 4},
        {"fpsFailThreshold", 20},
        {"defaultGraphicQuality", 1},
        {"isPerformanceTestEnabled", false},
        {"isShowInterOnFinish", true},
        {"interCooldown", 0},
        {"arcadeInterCooldown", 15},
        {"showSuccessInterAfterLevel", 0},
        {"showFailInterAfterLevel", 3},
        {"missionsButtonUnlockLevel", 3},
        {"monsterButtonUnlockLevel", 3},
        {"skinButtonUnlockLevel", 4},
        {"cardFrameButtonUnlockLevel", 5},
        {"reviewLevel", 3},
        {"showInAppReview", true},
        {"notificationTitle", S("Your monsters missed you!")},
        {"notificationText", S("Turn back and create your team.")},
        {"notificationIntervalDays", 2},
        {"customNotificationEnabled", false},
        {"customNotificationTitle", S("Your monsters missed you!")},
        {"customNotificationText", S("Turn back and create your team.")},
        {"customNotificationHour", 6},
        {"customNotificationID", 0},
        {"cameraBaseOffsetY", 4.2f},
        {"cameraBaseOffsetZ", -5.5f},
        {"cameraMinOffsetY", 4.0f},
        {"cameraPerItemOffsetY", 0.1f},
        {"cameraPerItemOffsetZ", -0.3f},
    };
    // Both sizes are asserted before the loop because it indexes the two lists side by side; a
    // shorter map would be read past its end.
    ASSERT_EQ(expected.size(), 47u);

    RemoteConfig* loader = CreateLoader();
    ConfigMap map;
    loader->GetDefaultValues(map);
    ASSERT_EQ(map.Count(), 47);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(map.entries()[i].first, expected[i].first);
        EXPECT_EQ(map.entries()[i].second, expected[i].second); // same type and value
    }
    // The loader's own map is built the same way.
    ASSERT_EQ(loader->defaults().Count(), 0); // no fetcher: AddDefaults has not run
    loader->AddDefaults();
    EXPECT_EQ(loader->defaults().entries(), map.entries());
}

TEST_F(RemoteConfigTest, WithoutAFetcherConfigurationIsFinalAtCreationAndAnnouncedOnceAtStart) {
    CreateLoader();
    EXPECT_EQ(Flags(), kAllReady);
    EXPECT_TRUE(heard.empty());
    // Three frames, not one, so an announcement repeated every frame would leave extra entries in
    // `heard`.
    host.Run(3);
    EXPECT_EQ(heard, std::vector<bool>{true});

    // The loading screen never needs to time out; if it did, nothing would change.
    RemoteConfig::SetTimeOut();
    EXPECT_EQ(Flags(), kAllReady);
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_FALSE(Log::Contains("Timeout", Log::Level::Info));
}

TEST_F(RemoteConfigTest, SuccessfulFetchWritesItsValuesBeforeAnnouncingTrue) {
    ScriptedFetcher fetcher;
    RemoteConfig::SetFetcher(&fetcher);
    CreateLoader();
    // Two frames pass with the reply outstanding: the fetch must not be started again on the
    // second, and no flag may be set early.
    host.Run(2);
    ASSERT_EQ(fetcher.fetches, 1);
    EXPECT_EQ(fetcher.defaultCount, 47);
    EXPECT_EQ(Flags(), kNoneReady);
    EXPECT_TRUE(heard.empty());

    // The probe reads the setting from inside the event. Reading it after Answer would give 9 even
    // if the values had been written after the announcement; the probe would then have seen the
    // default, 4.
    int arcadeStartWhenHeard = 0;
    engine::EventToken probe = RemoteConfig::OnRemoteConfigFinished.Subscribe(
        [&](bool) { arcadeStartWhenHeard = RemoteConfigValues::arcadeStart; });
    ConfigMap values;
    values.Add("arcadeStart", 9);
    values.Add("moveSpeed", 7);        // an integer fits a float setting
    values.Add("levelOrder", 3);       // wrong type: skipped
    values.Add("noSuchSetting", true); // unknown: skipped
    fetcher.Answer(true, values);
    // The probe captures locals by reference, so it has to leave the static event before this test
    // returns.
    RemoteConfig::OnRemoteConfigFinished.Unsubscribe(probe);

    EXPECT_EQ(Flags(), kAllReady);
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(arcadeStartWhenHeard, 9);
    EXPECT_EQ(RemoteConfigValues::moveSpeed, 7.0f);
    // The text still starts with its default, so the integer 3 was not converted or written over
    // it.
    EXPECT_EQ(RemoteConfigValues::levelOrder.substr(0, 4), "700,");
    EXPECT_TRUE(Log::Contains("levelOrder", Log::Level::Warning));
    EXPECT_TRUE(Log::Contains("noSuchSetting", Log::Level::Warning));

    RemoteConfigValues::RestoreDefaults();
    EXPECT_EQ(RemoteConfigValues::arcadeStart, 4);
    EXPECT_EQ(RemoteConfigValues::moveSpeed, 5.0f);
}

TEST_F(RemoteConfigTest, FailedFetchKeepsTheDefaultsAndAnnouncesFalse) {
    ScriptedFetcher fetcher;
    RemoteConfig::SetFetcher(&fetcher);
    RemoteConfig* loader = CreateLoader();
    host.Step();
    ConfigMap values;
    values.Add("arcadeStart", 9);
    // The failed reply carries a value on purpose: arcadeStart must stay 4 and not become 9, which
    // shows that the map is ignored when success is false. The flags still end as ready, since the
    // defaults are then final.
    fetcher.Answer(false, values);

    EXPECT_EQ(Flags(), kAllReady);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(loader->isForced());
    EXPECT_EQ(RemoteConfigValues::arcadeStart, 4);
    // Final: a time-out afterwards is ignored.
    RemoteConfig::SetTimeOut();
    EXPECT_FALSE(RemoteConfig::isTimeOut);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(RemoteConfigTest, UnansweredFetchEndsInTheTimeOutAndALateAnswerChangesNoSetting) {
    ScriptedFetcher fetcher;
    RemoteConfig::SetFetcher(&fetcher);
    CreateLoader();
    // Waiting alone ends nothing, even after 180 frames; the time-out happens only when SetTimeOut
    // is called.
    host.Run(180);
    EXPECT_EQ(Flags(), kNoneReady);

    RemoteConfig::SetTimeOut();
    EXPECT_TRUE(RemoteConfig::isTimeOut);
    EXPECT_TRUE(RemoteConfig::isInit);
    EXPECT_FALSE(RemoteConfig::isRemoteReady);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(Log::Contains("Timeout", Log::Level::Info));

    RemoteConfig::SetTimeOut();
    EXPECT_EQ(heard.size(), 1u);

    // A late success still marks the remote side ready, but arcadeStart stays 4 instead of 9 and
    // no second announcement is made, because listeners have already acted on the first.
    ConfigMap values;
    values.Add("arcadeStart", 9);
    fetcher.Answer(true, values);
    EXPECT_EQ(RemoteConfigValues::arcadeStart, 4);
    EXPECT_EQ(heard.size(), 1u);
    // The service is there now: the connection check may reload.
    EXPECT_TRUE(RemoteConfig::isTimeOut && RemoteConfig::isRemoteReady);
}

TEST_F(RemoteConfigTest, NoConnectionLoadOnAReadyLoaderOnlyRebuildsTheDefaults) {
    RemoteConfig* loader = CreateLoader();
    host.Step();
    // Drops what the first frame announced, so that the final check sees only announcements caused
    // by the no-connection load.
    heard.clear();
    ASSERT_FALSE(loader->isForced());
    loader->LoadForNoConnection();
    EXPECT_TRUE(loader->isForced());
    EXPECT_EQ(loader->defaults().Count(), 47);
    EXPECT_EQ(Flags(), kAllReady);
    EXPECT_TRUE(heard.empty());
}

TEST_F(RemoteConfigTest, NoConnectionLoadBeforeTheServiceIsReadySetsTheFlags) {
    RemoteConfig* loader = CreateLoader();
    // Creation without a fetcher has already set the flags. Clearing them puts the loader back
    // before readiness, where the no-connection load sets the flags and leaves its map empty,
    // instead of filling it with 47 entries as on a ready loader.
    RemoteConfig::ResetFlags();
    loader->LoadForNoConnection();
    EXPECT_TRUE(loader->isForced());
    EXPECT_EQ(loader->defaults().Count(), 0);
    EXPECT_EQ(Flags(), kAllReady);
}

TEST_F(RemoteConfigTest, DestroyedLoaderLeavesNoListenerAndIgnoresItsFetch) {
    ScriptedFetcher fetcher;
    RemoteConfig::SetFetcher(&fetcher);
    RemoteConfig* loader = CreateLoader();
    // Taken after creation, so the count includes the loader's own subscription, and exactly one
    // must disappear with it.
    const int listeners = RemoteConfig::OnRemoteConfigFinished.ListenerCount();
    host.Step();
    engine::Object::Destroy(loader->gameObject());
    host.Step();
    EXPECT_EQ(RemoteConfig::OnRemoteConfigFinished.ListenerCount(), listeners - 1);
    // The fetcher still holds the reply of a destroyed loader. The fixture is still subscribed, so
    // an announcement caused by this call would show in `heard`.
    fetcher.Answer(true);
    EXPECT_EQ(Flags(), kNoneReady);
    EXPECT_TRUE(heard.empty());
}
