/*
 * Covers how the player's level number is turned into a level record, first on small made-up
 * records and then with real levels built from the shipped content. The remote configuration event
 * makes the controller fill an ordered list and a random pool; the saved number then selects an
 * entry from one of them. The first fixture builds no level and looks only at lists, number and
 * index. The second puts the controller under a game manager and checks the built objects, the
 * events and the label. Save data and remote values are process-wide, so the fixtures start from a
 * fresh memory store and the first one restores the remote lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentTestSupport.h"
#include "content/LevelSystems.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTextSetter.h"
#include "game/flow/LoadingHandler.h"
#include "persistence/LevelSaveData.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"
#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Text.h"

using namespace Game;
using engine::Log;
using Save::LevelSaveData;

namespace {

TEST(LevelController, ParseLevelsKeepsExactlyTheNumericPiecesInOrder) {
    struct Case {
        const char* raw;
        std::vector<int32_t> ids;
    };
    // Pieces are trimmed and kept only if the whole piece is a 32-bit integer. "3x" and "4 4" fail
    // for their trailing text, and 2147483648 fails because it is one above the largest int32_t.
    // Signs are accepted and duplicates stay.
    const Case cases[] = {
        {" 700 , 201,abc,, 202 ,", {700, 201, 202}},
        {"", {}},
        {"  ", {}},
        {"1,1,2", {1, 1, 2}},
        {"-5, +7, 3x, 4 4, 2147483647, 2147483648", {-5, 7, 2147483647}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> ids;
        LevelController::ParseLevels(c.raw, ids);
        EXPECT_EQ(ids, c.ids) << '"' << c.raw << '"';
    }
}

// A controller over three small records, prepared from the remote lists; no level is built.
class LevelOrder : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    // The controller keeps pointers into this vector, so it must not be resized once SetUp has
    // handed the addresses out.
    std::vector<LevelData> records;
    LevelController* controller = nullptr;
    // Copied when the fixture is constructed, before a test can change the static values, and put
    // back in TearDown so that later tests see the original lists.
    std::string savedOrder = RemoteConfigValues::levelOrder;
    std::string savedRepeat = RemoteConfigValues::repeatingLevels;

    void SetUp() override {
        Prefs::UseFreshMemoryStore();
        Log::Clear();
        records.resize(6);
        const int ids[] = {10, 20, 30, 40, 50, 60};
        for (size_t i = 0; i < records.size(); ++i)
            records[i].levelID = ids[i];
        records[3].isTutorial = true; // 40
        controller = engine::GameObject::Create("Levels")->AddComponent<LevelController>();
        for (const LevelData& r : records)
            controller->levelData.push_back(&r);
    }
    void TearDown() override {
        RemoteConfigValues::levelOrder = savedOrder;
        RemoteConfigValues::repeatingLevels = savedRepeat;
    }
    // The values must be in place before the event is raised, since the controller builds its
    // lists in response to it.
    void Prepare(const char* order, const char* repeat, bool random) {
        RemoteConfigValues::levelOrder = order;
        RemoteConfigValues::repeatingLevels = repeat;
        controller->isRandomActive = random;
        RemoteConfig::OnRemoteConfigFinished.Raise(true);
    }
    // The record the controller would build now.
    const LevelData* Current() const {
        const auto& list =
            controller->isRandom() ? controller->levelDataRandom : controller->orderedLevelData;
        // at() throws for an index outside the list. A negative index becomes a huge size_t and
        // throws as well, so a bad index fails the test instead of reading stray memory.
        return list.at(static_cast<size_t>(controller->currentLevelIndex));
    }
    bool InPool(const LevelData* l) const {
        for (const LevelData* p : controller->levelDataRandom)
            if (p == l) return true;
        return false;
    }
};

TEST_F(LevelOrder, BuildsTheOrderAndThePoolFromTheRemoteLists) {
    Prepare("10, 20, 10, 99", "40, 50, 50, 60, 20", true);
    // Four ids are named, but 99 matches no record: it is logged and skipped, which leaves 10, 20,
    // 10.
    ASSERT_EQ(controller->orderedLevelData.size(), 3u);
    EXPECT_EQ(controller->orderedLevelData[0]->levelID, 10);
    EXPECT_EQ(controller->orderedLevelData[2]->levelID, 10); // named twice, played twice
    EXPECT_TRUE(Log::Contains("Invalid level id: 99"));
    // Pool in record order, without the tutorial and without duplicates.
    std::vector<int> pool;
    for (const LevelData* l : controller->levelDataRandom)
        pool.push_back(l->levelID);
    EXPECT_EQ(pool, (std::vector<int>{20, 50, 60}));
}

// With three ordered levels the index is (number - 1) modulo 3, so number 4 is back at index 0 and
// number 7 is too. Seven increases from 1 leave 8 in the save data.
TEST_F(LevelOrder, WithoutRandomPlayTheOrderRepeats) {
    Prepare("10,20,30", "50,60", false);
    std::vector<int> played;
    for (int number = 1; number <= 7; ++number) {
        ASSERT_EQ(controller->levelCount(), number);
        EXPECT_FALSE(controller->isRandom());
        played.push_back(controller->currentLevelIndex);
        EXPECT_EQ(controller->GetLevel(number), Current());
        controller->IncreaseLevel(false);
    }
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(LevelSaveData::GetLevel(), 8);
}

TEST_F(LevelOrder, WithRandomPlayThePoolFollowsTheOrder) {
    Prepare("10,20,30", "50,60", true);
    for (int number = 1; number <= 3; ++number) {
        EXPECT_FALSE(controller->isRandom()) << number;
        EXPECT_EQ(Current(), controller->orderedLevelData[static_cast<size_t>(number - 1)]);
        controller->IncreaseLevel(false);
    }
    // Which pool level comes up is not fixed, so these rounds check only that the current record
    // belongs to the pool.
    for (int number = 4; number <= 12; ++number) {
        EXPECT_TRUE(controller->isRandom()) << number;
        EXPECT_TRUE(InPool(Current()));
        controller->IncreaseLevel(false);
    }
    // A game that starts at number N plays a pool level for N.
    LevelSaveData::SetLevel(3);
    // Number 3 was still an ordered level when play reached it through IncreaseLevel.
    // Recalculating from a saved 3, with three ordered levels, already selects the pool.
    controller->CalculateCurrentLevelIndex();
    EXPECT_EQ(controller->levelCount(), 3);
    EXPECT_TRUE(controller->isRandom());
    EXPECT_TRUE(InPool(Current()));
    // GetLevel resolves number 3 to the first pool record, which need not be the one Current()
    // returns.
    EXPECT_EQ(controller->GetLevel(3), controller->levelDataRandom.front());
}

TEST_F(LevelOrder, ATutorialInTheRepeatListNeverEntersThePool) {
    Prepare("10,20,30", "40", true);
    EXPECT_TRUE(controller->levelDataRandom.empty());
}

TEST_F(LevelOrder, SteppingBackStopsAtOneAndPicksFromThePoolAtTheEnd) {
    Prepare("10,20,30", "50,60", true);
    controller->DecreaseLevel();
    EXPECT_EQ(controller->levelCount(), 1);
    EXPECT_EQ(controller->currentLevelIndex, 0);
    EXPECT_FALSE(controller->isRandom());

    // Going from 5 to 4 still leaves the number past the three ordered levels, so the step back
    // has to select a pool record.
    LevelSaveData::SetLevel(5);
    controller->CalculateCurrentLevelIndex();
    controller->DecreaseLevel();
    EXPECT_EQ(controller->levelCount(), 4);
    EXPECT_TRUE(controller->isRandom());
    EXPECT_TRUE(InPool(Current()));
}

TEST_F(LevelOrder, RetryRaisesOnlyTheNumber) {
    Prepare("10,20,30", "50,60", false);
    // With true the number goes from 1 to 2 while the index stays at 0, so the same record is
    // played again under the next number.
    controller->IncreaseLevel(true);
    EXPECT_EQ(controller->levelCount(), 2);
    EXPECT_EQ(controller->currentLevelIndex, 0);
}

// The real systems over the shipped content, inside a game manager and hub.
class LevelRuns : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    GameManager* gm = nullptr;
    GameplayController* gc = nullptr;
    LevelSystems* systems = nullptr;
    LevelController* controller = nullptr;

    void SetUp() override {
        Prefs::UseFreshMemoryStore();
        LoadingHandler::Clear();
        Log::Clear();
        engine::World& w = host.world();
        // The whole hierarchy is created and linked inside one batch, so gameplayController and
        // the level systems are set by the time the batch ends.
        w.BeginBatch();
        engine::GameObject* root = engine::GameObject::Create("GameManager");
        gm = root->AddComponent<GameManager>();
        gc = engine::GameObject::Create("GameplayController", root->transform())
                 ->AddComponent<GameplayController>();
        gm->gameplayController = gc;
        systems = LevelSystems::Create(ContentTest::Shipped(), root->transform(), gc);
        controller = systems->levelController;
        w.EndBatch();
        while (!LoadingHandler::IsEmpty())
            LoadingHandler::Execute();
        // Raised once the loading jobs are done, so the controller prepares its order from
        // complete content. The frame after it lets the systems settle before a test starts.
        RemoteConfig::OnRemoteConfigFinished.Raise(true);
        host.Step();
    }
    void TearDown() override { LoadingHandler::Clear(); }

    // Counts live objects by name prefix, leaving out destroyed ones that are still listed. The
    // trailing space in "Level " matters: it matches a built level such as "Level 700" but not
    // "LevelText" or "LevelController".
    int Count(std::string_view prefix) {
        int n = 0;
        for (engine::GameObject* go : host.world().objects())
            if (go->IsAlive() && go->name().starts_with(prefix)) ++n;
        return n;
    }
};

TEST_F(LevelRuns, EachRebuildLeavesExactlyOneLevelAndOneRunner) {
    std::vector<int> loaded;
    controller->OnLevelLoaded.Subscribe([&](int number) { loaded.push_back(number); });
    int destroyed = 0;
    auto token = LevelController::OnLevelDestroyed.Subscribe([&] { ++destroyed; });
    for (int i = 0; i < 3; ++i) {
        controller->PrepareNewLevel();
        host.Step();
        EXPECT_EQ(Count("Level "), 1);
        EXPECT_EQ(Count("PlayerController"), 1);
    }
    // One raise for each call, the first included. The loaded number stays 1 because rebuilding
    // does not advance the level.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(loaded, (std::vector<int>{1, 1, 1}));
    // This is the id of the record, not the player's level number, which is still 1.
    EXPECT_EQ(controller->currentLevelID, 700);
    EXPECT_EQ(gc->levelController, controller);
    EXPECT_FALSE(controller->roadSplines().empty());
    EXPECT_EQ(Log::Count(Log::Level::Error), 0);
    // The event is static and outlives the test, while the listener refers to a local counter, so
    // it has to be removed here.
    LevelController::OnLevelDestroyed.Unsubscribe(token);
}

// A damaged or edited store holding a level number out of range still gets a level built.
TEST_F(LevelRuns, AnOutOfRangeStoredLevelStillBuildsALevel) {
    // 1099511627776 is 2 to the power of 40, too large for 32 bits, and -5 is below the first
    // level. The first is expected to load as MaxLevel and the second as 1.
    for (const int64_t stored : {int64_t{1099511627776}, int64_t{-5}}) {
        SCOPED_TRACE(stored);
        engine::Database db(engine::Database::InMemory);
        engine::PreferenceStore store(db);
        // Written straight to the database, so the out-of-range number reaches the store without
        // going through the level save code.
        ASSERT_TRUE(db.WriteInteger(engine::Database::Store::Preferences, "Level",
                                    engine::Database::ValueType::Int, stored));
        Prefs::SetStore(&store);
        Log::Clear();
        std::vector<int> loaded;
        auto token = controller->OnLevelLoaded.Subscribe([&](int number) { loaded.push_back(number); });
        // The index is worked out again from the number in this store; SetUp prepared the levels
        // from a different one.
        controller->PrepareLevels();
        controller->PrepareNewLevel();
        host.Step();
        EXPECT_FALSE(controller->roadSplines().empty());
        EXPECT_EQ(Count("Level "), 1);
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0], stored < 1 ? 1 : PlayerPrefKeys::MaxLevel);
        // One warning is expected for the prepare and the build together, however often the number
        // is read in between.
        EXPECT_EQ(Log::Count(Log::Level::Warning), 1);
        EXPECT_EQ(Log::Count(Log::Level::Error), 0);
        controller->OnLevelLoaded.Unsubscribe(token);
        controller->DestroyLevel();
        // The store and its database are local to this round, so Prefs must let go of them before
        // they are destroyed.
        Prefs::SetStore(nullptr);
    }
}

TEST_F(LevelRuns, TheLabelShowsTheNewNumberAfterAWin) {
    engine::World& w = host.world();
    w.BeginBatch();
    engine::GameObject* label = engine::GameObject::Create("LevelText");
    auto* text = label->AddComponent<engine::Text>();
    label->AddComponent<LevelTextSetter>()->text = text;
    w.EndBatch();
    host.Step();
    gm->OpenMenu();
    EXPECT_EQ(text->text(), "1");
    gm->CheckConnectionAndStartGameplay();
    // No frame runs between the win and the checks, so the saved number and the label must both
    // change within this call.
    gc->FinishGameplay(true);
    EXPECT_EQ(gm->CurrentGameState(), GameState::FinishSuccess);
    EXPECT_EQ(text->text(), "2");
    EXPECT_EQ(controller->levelCount(), 2);
}

} // namespace
