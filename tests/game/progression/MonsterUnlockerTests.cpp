/*
 * Exercises the unlock order end to end: a comma-separated setting of kind and count is parsed
 * into a shared static list, a stored level decides what is open at start-up, and wins fill a
 * progress bar that announces a kind when it is full. The fixture stores the level first, then
 * builds hub and unlocker, and a win is played by storing the next level and raising the hub's
 * finish event. Setting, list and event are static, so each test has to put them back or let go of
 * them afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GameplayController.h"
#include "game/progression/MonsterUnlocker.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"

using namespace Game;

namespace {

// Copied before a test runs, so the setting can be restored after tests that overwrite it.
const std::string kDefaultOrder = RemoteConfigValues::monsterUnlockOrder;

class MonsterUnlockerTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    GameplayController* hub = nullptr;
    MonsterUnlocker* unlocker = nullptr;
    std::vector<FollowerType> announced;
    engine::EventToken token;

    void SetUp() override {
        Prefs::UseFreshMemoryStore();
        RemoteConfigValues::monsterUnlockOrder = kDefaultOrder;
        // The event is static and the callback captures this fixture, so the subscription has to
        // end in TearDown, before the fixture goes.
        token = MonsterUnlocker::OnMonsterUnlock.Subscribe(
            [this](const UnlockableMonster& m) { announced.push_back(m.type); });
    }
    void TearDown() override {
        MonsterUnlocker::OnMonsterUnlock.Unsubscribe(token);
        RemoteConfigValues::monsterUnlockOrder = kDefaultOrder;
        MonsterUnlocker::unlockableMonsters.clear();
    }
    void Create(int storedLevel) {
        // The level is stored before the unlocker exists because start-up unlocks are worked out
        // from it. The hub is assigned before the batch closes, so the unlocker already has its
        // controller by then.
        Save::LevelSaveData::SetLevel(storedLevel);
        engine::World& w = host.world();
        w.BeginBatch();
        engine::GameObject* root = engine::GameObject::Create("Hub");
        hub = root->AddComponent<GameplayController>();
        unlocker = engine::GameObject::Create("Unlocker", root->transform())->AddComponent<MonsterUnlocker>();
        unlocker->gameplayController = hub;
        w.EndBatch();
    }
    std::vector<FollowerType> Unlocked() const {
        std::vector<FollowerType> out;
        for (const UnlockableMonster& m : MonsterUnlocker::unlockableMonsters)
            if (m.isUnlocked) out.push_back(m.type);
        return out;
    }
    // The hub raises this after raising the level number.
    void Win(int newLevel) {
        Save::LevelSaveData::SetLevel(newLevel);
        hub->OnGameplayFinished.Raise(true);
    }
};

TEST_F(MonsterUnlockerTest, StartUpUnlocksFollowTheStoredLevel) {
    struct Case {
        int level;
        std::vector<FollowerType> unlocked;
    };
    // Start-up opens a kind one level later than the win that fills its bar: stored level 6 still
    // gives an empty list, although a win reaching 6 shows Gearbot as full in the next test. The
    // cases share one world and one static list, so the exact comparison also shows that the list
    // is rebuilt and not appended to.
    const Case cases[] = {
        {1, {}},
        {6, {}},
        {7, {FollowerType::Gearbot}},
        {11, {FollowerType::Gearbot}},
        {12, {FollowerType::Gearbot, FollowerType::Stitcher}},
    };
    for (const Case& c : cases) {
        Create(c.level);
        EXPECT_EQ(Unlocked(), c.unlocked) << "level " << c.level;
        EXPECT_EQ(MonsterUnlocker::IsUnlocked(FollowerType::Gearbot), c.level >= 7) << "level " << c.level;
        EXPECT_TRUE(MonsterUnlocker::IsUnlocked(FollowerType::Muffy)) << "kinds outside the order are open";
    }
}

TEST_F(MonsterUnlockerTest, BarAdvancesOnWinsAndAnnouncesTheUnlock) {
    struct Step {
        int newLevel;
        float from, percent;
        FollowerType filling;
        const char* label; // after the 2 s fill
    };
    // Under the default order Gearbot takes four wins counted from level 2, so level 4 gives (4 -
    // 2) / 4 = 0.5. Stitcher takes the next five, so level 7 gives 1 / 5 = 0.2. The bar starts one
    // win's share below its target, which is why the first row begins at -0.25.
    const Step steps[] = {
        {2, -0.25f, 0.0f, FollowerType::Gearbot, "0%"},
        {4, 0.25f, 0.5f, FollowerType::Gearbot, "50%"},
        {6, 0.75f, 1.0f, FollowerType::Gearbot, "已解锁"},
        {7, 0.0f, 0.2f, FollowerType::Stitcher, "20%"},
    };
    Create(1);
    for (const Step& s : steps) {
        Win(s.newLevel);
        EXPECT_TRUE(unlocker->isShown());
        EXPECT_NEAR(unlocker->percent(), s.percent, 1e-5f) << s.newLevel;
        EXPECT_EQ(unlocker->currentType(), s.filling) << s.newLevel;
        EXPECT_NEAR(unlocker->shownValue(), s.from, 1e-5f) << s.newLevel;
        // 130 frames at 60 a second are about 2.2 s, just past the 2 s fill.
        host.Run(130);
        EXPECT_EQ(MonsterUnlocker::ProgressLabel(unlocker->shownValue()), s.label) << s.newLevel;
    }
    EXPECT_EQ(announced, std::vector<FollowerType>{FollowerType::Gearbot});
    EXPECT_TRUE(MonsterUnlocker::IsUnlocked(FollowerType::Gearbot));
    // A loss changes nothing.
    hub->OnGameplayFinished.Raise(false);
    EXPECT_NEAR(unlocker->percent(), 0.2f, 1e-5f);
}

TEST_F(MonsterUnlockerTest, EveryKindOpenHidesTheWidget) {
    RemoteConfigValues::monsterUnlockOrder = "Gearbot_1,Stitcher_1";
    Create(1);
    Win(4); // index 1: Stitcher's bar fills
    EXPECT_TRUE(unlocker->isShown());
    // The jump from level 1 to 4 passes the win that would have filled Gearbot's bar, and just the
    // kind whose bar this win fills is announced.
    EXPECT_EQ(announced, std::vector<FollowerType>{FollowerType::Stitcher});
    Win(5);
    EXPECT_FALSE(unlocker->isShown());
}

TEST_F(MonsterUnlockerTest, MalformedOrdersSkipEntriesAndEmptyOrdersOpenEverything) {
    struct Case {
        const char* order;
        std::vector<FollowerType> kinds;
        int skipped;
    };
    // Four entries of the third order are dropped: an unknown kind, an empty entry, one with no
    // count and one whose count is no digit. An order that is blank as a whole logs nothing.
    const Case cases[] = {
        {"Gearbot_10,Stitcher_5", {FollowerType::Stitcher}, 1}, // two digits keep the underscore in the name
        {"gearBOT_4", {FollowerType::Gearbot}, 0},
        {"Nobody_3,,x,Grinner_x,Volter_2", {FollowerType::Volter}, 4},
        {" Gearbot_4 , Stitcher_5 ", {FollowerType::Gearbot, FollowerType::Stitcher}, 0},
        {"", {}, 0},
        {"   ", {}, 0},
    };
    for (const Case& c : cases) {
        // Emptied for each case, since the skipped entries are counted from the log lines.
        engine::Log::Clear();
        std::vector<UnlockableMonster> list = MonsterUnlocker::ParseUnlockOrder(c.order);
        std::vector<FollowerType> kinds;
        for (const UnlockableMonster& m : list)
            kinds.push_back(m.type);
        EXPECT_EQ(kinds, c.kinds) << c.order;
        int skipped = 0;
        for (const auto& line : engine::Log::Entries())
            skipped += line.text.find("Skipped monster unlock entry") != std::string::npos ? 1 : 0;
        EXPECT_EQ(skipped, c.skipped) << c.order;
    }
    RemoteConfigValues::monsterUnlockOrder = "";
    Create(1);
    EXPECT_FALSE(unlocker->isWidgetOn());
    EXPECT_TRUE(MonsterUnlocker::IsUnlocked(FollowerType::Gearbot));
    Win(6);
    EXPECT_FALSE(unlocker->isShown());
}

} // namespace
