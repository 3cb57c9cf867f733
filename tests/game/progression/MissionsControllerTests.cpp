/*
 * Exercises the missions controller on a made-up set of twelve missions, then the reader of the
 * missions JSON. Progress is kept in the preference store under each mission's id; a full mission
 * can be claimed, the number of claimed missions opens the reward slots in order, and the fifth
 * claimed reward turns the page. The tests follow that path through the controller's public calls
 * and check the store, the events and the indicator after each stage. Because the page comes from
 * stored counters, the store is emptied before each controller test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentLoader.h"
#include "content/ContentTestSupport.h"
#include "game/progression/MissionsController.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/host/HeadlessHost.h"
#include "services/analytics/Analytics.h"

using namespace Game;

namespace {

// Twelve missions: two full pages and two missions that never make a page.
MissionsData TwelveMissions() {
    const MissionType types[] = {MissionType::CollectCards, MissionType::BeatEnemyMonsters,
                                 MissionType::OpenChests, MissionType::DefeatBosses,
                                 MissionType::SpinFortuneWheel};
    MissionsData data;
    for (int i = 0; i < 12; ++i) {
        Mission m;
        // Five types in rotation, so each full page holds each type once and a report by type
        // moves exactly one row.
        m.missionType = types[i % 5];
        m.amount = 3 + i / 5; // page 1 targets 3, page 2 targets 4: ids differ per page
        m.title = "M" + std::to_string(i);
        // Type and amount together form the id, such as "OpenChests3" on page 1 and "OpenChests4"
        // on page 2. Equal ids would share stored progress.
        m.id = Mission::MakeId(m.missionType, m.amount);
        data.missions.push_back(m);
        MissionReward r;
        // Rewards run 10, 20, 30 and so on. The fifth keeps its amount of 50 although it is a
        // character, so a test can tell if it were paid out as gems.
        r.amount = 10 * (i + 1);
        if (i == 4) {
            r.type = MissionReward::RewardType::Character;
            r.characterName = "Boy01";
        }
        data.rewards.push_back(r);
    }
    return data;
}

class MissionsTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    MissionsData data = TwelveMissions();
    MissionsController* missions = nullptr;

    void SetUp() override {
        // Must come before Create, since a new controller takes its page from the stored counters.
        Prefs::UseFreshMemoryStore();
        Analytics::Clear();
        Create();
    }
    // Sets the data pointer inside the batch, so it is in place when the batch ends. A second call
    // adds a new controller over the same store, which is how a restart is played out.
    void Create() {
        engine::World& w = host.world();
        w.BeginBatch();
        missions = engine::GameObject::Create("Missions")->AddComponent<MissionsController>();
        missions->missionsData = &data;
        w.EndBatch();
    }
    // Completes and claims the mission on row `row` of the current page.
    void Finish(int row) {
        const Mission* m = missions->activeMissions()[static_cast<size_t>(row)];
        // Reporting the full amount at once completes the mission. A failed assertion in this
        // helper leaves only the helper, not the calling test.
        missions->ProgressOnMission(m->missionType, m->amount);
        ASSERT_TRUE(missions->ClaimMission(row));
    }
};

TEST_F(MissionsTest, FreshInstallShowsTheFirstPageWithNothingClaimable) {
    ASSERT_EQ(missions->activeMissions().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Compares addresses: the page points into the data itself and holds no copies.
        EXPECT_EQ(missions->activeMissions()[static_cast<size_t>(i)], &data.missions[static_cast<size_t>(i)]);
        EXPECT_EQ(missions->RewardAt(i), &data.rewards[static_cast<size_t>(i)]);
        EXPECT_FALSE(missions->IsRewardClaimable(i));
    }
    EXPECT_FALSE(missions->IsIndicatorVisible());
    EXPECT_FALSE(missions->AllMissionsCompleted());
}

TEST_F(MissionsTest, ProgressIsCappedStoredUnderTheIdAndReportedOnce) {
    std::vector<std::string> updated;
    std::vector<MissionType> progressed;
    auto t1 = Mission::OnMissionDataUpdated.Subscribe([&](const std::string& id) { updated.push_back(id); });
    auto t2 =
        MissionsController::OnMissionProgress.Subscribe([&](MissionType t) { progressed.push_back(t); });
    // Amount 3: a third per report, full after three, unchanged by a fourth.
    const float expected[] = {1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 1.0f};
    for (float e : expected) {
        missions->ProgressOnMission(MissionType::OpenChests, 1);
        EXPECT_NEAR(PlayerPrefKeys::GetMissionCompletionPercent("OpenChests3"), e, 1e-5f);
    }
    // Four reports but three events: the fourth finds the mission full and raises nothing.
    EXPECT_EQ(updated, std::vector<std::string>(3, "OpenChests3"));
    EXPECT_EQ(progressed, std::vector<MissionType>(3, MissionType::OpenChests));
    EXPECT_TRUE(missions->IsIndicatorVisible());
    EXPECT_EQ(data.missions[2].Description(), "Mission Completed");

    // A type with no mission on the page changes and raises nothing.
    updated.clear();
    missions->ProgressOnMission(MissionType::MakeCardsInFactory, 1);
    EXPECT_TRUE(updated.empty());
    EXPECT_FALSE(Prefs::HasKey("MakeCardsInFactory3Completion"));
    // Progress is never negative.
    missions->ProgressOnMission(MissionType::CollectCards, -5);
    EXPECT_FALSE(Prefs::HasKey("CollectCards3Completion"));
    Mission::OnMissionDataUpdated.Unsubscribe(t1);
    MissionsController::OnMissionProgress.Unsubscribe(t2);
}

TEST_F(MissionsTest, RewardsFollowTheCountOfClaimedMissionsNotTheirPositions) {
    EXPECT_FALSE(missions->ClaimMission(3)); // not finished
    Finish(3);
    EXPECT_TRUE(PlayerPrefKeys::GetMissionCompleted("DefeatBosses3"));
    EXPECT_FALSE(missions->ClaimMission(3)); // once only
    EXPECT_EQ(PlayerPrefKeys::GetMissionsCompletedCount(), 1);
    // One claimed mission opens slot 0, although the mission sat on row 3. Slot 3 would need four
    // claimed missions.
    EXPECT_TRUE(missions->IsRewardClaimable(0));
    EXPECT_FALSE(missions->IsRewardClaimable(3));
    EXPECT_FALSE(missions->ClaimReward(3));
    // The indicator stays on for a reward waiting to be claimed, even with no finished mission
    // left to claim.
    EXPECT_TRUE(missions->IsIndicatorVisible());

    const int gems = PlayerPrefKeys::GetGemHeld();
    EXPECT_TRUE(missions->ClaimReward(0));
    // A second claim of the same slot is refused, so the gems below grow by 10 once and not twice.
    EXPECT_FALSE(missions->ClaimReward(0));
    EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), gems + 10);
    EXPECT_TRUE(PlayerPrefKeys::GetRewardClaimed(0));
    EXPECT_EQ(PlayerPrefKeys::GetRewardsClaimedCount(), 1);
    EXPECT_TRUE(Analytics::Contains("MissionRewardClaimedGem"));
    EXPECT_FALSE(missions->IsIndicatorVisible());
}

TEST_F(MissionsTest, SkinRewardIsAnnouncedByName) {
    std::string skin;
    auto t = MissionsController::OnClaimedCharacterReward.Subscribe([&](const std::string& s) { skin = s; });
    // Slot 4 opens only with five claimed missions, so the whole page is finished first.
    for (int row = 0; row < 5; ++row)
        Finish(row);
    for (int slot = 0; slot < 4; ++slot)
        ASSERT_TRUE(missions->ClaimReward(slot));
    // Read after the four gem rewards, so the equality below shows that the character reward pays
    // no gems.
    const int gems = PlayerPrefKeys::GetGemHeld();
    ASSERT_TRUE(missions->ClaimReward(4));
    EXPECT_EQ(skin, "Boy01");
    EXPECT_EQ(PlayerPrefKeys::GetGemHeld(), gems);
    EXPECT_TRUE(Analytics::Contains("MissionRewardClaimedPlayerSkinBoy01"));
    MissionsController::OnClaimedCharacterReward.Unsubscribe(t);
}

TEST_F(MissionsTest, PagesTurnAfterFiveRewardsAndTwelveMissionsEndAfterTheTenth) {
    for (int page = 0; page < 2; ++page) {
        // On the second pass this also shows that one turned page is not the end: missions 5 to 9
        // are still to come.
        ASSERT_FALSE(missions->AllMissionsCompleted());
        EXPECT_EQ(missions->missionDisplayIndex, page * 5);
        EXPECT_EQ(missions->activeMissions()[0], &data.missions[static_cast<size_t>(page * 5)]);
        for (int row = 0; row < 5; ++row)
            Finish(row);
        for (int slot = 0; slot < 5; ++slot) {
            ASSERT_TRUE(missions->ClaimReward(slot)) << "page " << page << " slot " << slot;
            // Not checked after the fifth claim, because the page has turned by then.
            if (slot < 4) {
                EXPECT_EQ(missions->missionDisplayIndex, page * 5) << "a page stays until its fifth reward";
            }
        }
    }
    // Missions 10 and 11 remain in the data, but two missions cannot fill a page of five, so the
    // list counts as finished.
    EXPECT_TRUE(missions->AllMissionsCompleted());
    EXPECT_TRUE(missions->activeMissions().empty());
    EXPECT_FALSE(missions->IsIndicatorVisible());
    missions->ProgressOnMission(MissionType::CollectCards, 1); // nothing to advance, nothing breaks
    // The stored counters bring a new controller (a restart) to the same place.
    Create();
    EXPECT_TRUE(missions->AllMissionsCompleted());
}

TEST(MissionsContent, ShippedMissionsFillThreePagesAndBadFilesNameTheField) {
    const MissionsData& shipped = ContentTest::Shipped()->missions;
    // Three pages of five missions; the next line asks for at least one reward per mission.
    EXPECT_GE(shipped.missions.size(), 15u);
    EXPECT_GE(shipped.rewards.size(), shipped.missions.size());
    EXPECT_EQ(shipped.missions[0].id, "CollectCards10");

    struct Case {
        const char* json;
        const char* expected; // part of the one problem reported
    };
    // Five valid missions, so the cases built on them fail in the rewards alone.
    const std::string five = R"([{"missionType":"CollectCards","title":"a","amount":1},
        {"missionType":"OpenChests","title":"b","amount":1},{"missionType":"DefeatBosses","title":"c","amount":1},
        {"missionType":"SpinFortuneWheel","title":"d","amount":1},{"missionType":"BeatEnemyMonsters","title":"e","amount":2}])";
    const std::string gems4 =
        R"([{"type":"Gem","amount":1},{"type":"Gem","amount":1},{"type":"Gem","amount":1},{"type":"Gem","amount":1}])";
    // Left open after a comma on purpose: each case that uses it appends its own fifth reward and
    // closes the array, so the fault lands at rewards[4]. The four-entry list above is complete
    // and serves the count check.
    const std::string gems5 =
        R"([{"type":"Gem","amount":1},{"type":"Gem","amount":1},{"type":"Gem","amount":1},{"type":"Gem","amount":1},)";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"missions":)" + five + R"(,"rewards":)" + gems4 + "}",
         "missions.json: rewards: has 4 entries for 5 missions"},
        {R"({"missions":)" + five + R"(,"rewards":)" + gems5 + R"({"type":"Skin"}]})", "rewards[4].type"},
        {R"({"missions":)" + five + R"(,"rewards":)" + gems5 + R"({"type":"Character"}]})",
         "rewards[4].characterName"},
        {R"({"missions":[{"missionType":"OpenChest","title":"x","amount":1}],"rewards":[]})",
         "missions[0].missionType"},
    };
    for (const auto& [json, expected] : cases) {
        ContentDiagnostics d;
        MissionsData out;
        ContentLoader::ReadMissions(json, "missions.json", out, d);
        // Stops at a case that reports nothing and prints its JSON; the next check then looks for
        // the expected place in the report.
        ASSERT_GE(d.count(), 1) << json;
        EXPECT_TRUE(d.Contains(expected)) << expected << " in\n" << d.Report();
    }
}

} // namespace
