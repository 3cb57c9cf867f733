/*
 * Runs the game's state flow with real GameManager and GameplayController objects but fake levels
 * and a fake chest. Tests request state changes, finish levels and raise the chest event, then
 * read the recorded state pairs, the stored level and the number of prepared levels. A won level
 * goes from Menu through Gameplay to the finish, then by way of an optional chest and arcade visit
 * back to Menu. Level numbers and preferences live in static stores, so each test begins with a
 * fresh one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/FinishController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "persistence/LevelSaveData.h"
#include "persistence/Prefs.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/host/HeadlessHost.h"
#include "services/analytics/Analytics.h"

using namespace Game;
using engine::HeadlessHost;

namespace {

// A level controller reduced to its level number, as the flow sees it.
struct FakeLevels : LevelFlow {
    // Counts the requests to build a level, which shows whether the flow builds it too early or
    // twice.
    int prepared = 0;
    std::vector<engine::SplineComputer*> splines;
    void PrepareNewLevel() override { ++prepared; }
    // Reads the saved level directly, so the flow and the tests' SetLevel calls agree on the
    // number.
    int levelCount() const override { return Save::LevelSaveData::GetLevel(); }
    void IncreaseLevel(bool) override { Save::LevelSaveData::IncreaseLevel(); }
    void DecreaseLevel() override { Save::LevelSaveData::DecreaseLevel(); }
    void CalculateCurrentLevelIndex() override {}
    const std::vector<engine::SplineComputer*>& roadSplines() const override { return splines; }
};

struct FakeChest : ChestFlow {
    bool due = false;
    void Init() override {}
    bool CheckGiftBoxState() override {
        if (!due) return false;
        // Cleared before the chest opens, so one due chest is reported once and a later check
        // answers false. Returning true tells the flow that the chest has taken over.
        due = false;
        GameManager::Instance->OpenChest();
        return true;
    }
    void OpenGiftBox() override {}
};

class GameFlowTest : public ::testing::Test {
protected:
    // The controllers hold plain pointers to these fakes and to the event, so they must outlive
    // the host; TearDown destroys the host first.
    FakeLevels levels;
    FakeChest chest;
    engine::Event<> chestFinished; // the chest panel's event
    std::unique_ptr<HeadlessHost> host;
    GameManager* gm = nullptr;
    GameplayController* gc = nullptr;
    std::vector<std::pair<GameState, GameState>> changes;

    void SetUp() override {
        Prefs::UseFreshMemoryStore();
        Analytics::Clear();
        host = std::make_unique<HeadlessHost>();
        engine::GameObject* root = engine::GameObject::Create("GameManager");
        gc = root->AddComponent<GameplayController>();
        gc->levelController = &levels;
        engine::World& w = host->world();
        // The manager is created and wired inside one batch, so its links are set by the time the
        // batch ends.
        w.BeginBatch();
        gm = engine::GameObject::Create("Flow", root->transform())->AddComponent<GameManager>();
        gm->gameplayController = gc;
        gm->chest = &chest;
        gm->chestFinished = &chestFinished;
        w.EndBatch();
        // Subscribed before the first step, or the change from None to Loading would be missed.
        gm->OnGameStateChanged.Subscribe([this](GameState a, GameState b) { changes.push_back({a, b}); });
        host->Step(); // Start: enters Loading
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], std::make_pair(GameState::None, GameState::Loading));
        // Tests see only the changes they cause themselves.
        changes.clear();
    }
    void TearDown() override {
        host.reset();
        // These values and the time scale are static, and a test that changes them would otherwise
        // affect the next one.
        RemoteConfigValues::arcadeStart = 4;
        RemoteConfigValues::arcadeRepeat = 1;
        engine::Time::SetTimeScale(1.0f);
    }
    // Plays a won level: finish reports the lanes, the hub finishes, the player leaves the finish screen.
    void WinLevel(int lanes) {
        // A start request is accepted only from Menu, so that state is set first, whatever the
        // last level left. Calling FullyFinishGameplay is up to the caller, which lets a test make
        // a chest due in between.
        gm->ChangeCurrentGameState(GameState::Menu);
        gm->CheckConnectionAndStartGameplay();
        FinishController::OnBattleFinished.Raise(lanes);
        gc->FinishGameplay(true);
    }
};
} // namespace

TEST_F(GameFlowTest, StartEntersLoadingAndRepeatedStatesRaiseNothing) {
    EXPECT_EQ(gm->CurrentGameState(), GameState::Loading);
    gm->ChangeCurrentGameState(GameState::Loading);
    EXPECT_TRUE(changes.empty());
    gm->OpenMenu();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(GameState::Loading, GameState::Menu));
    // Opening the menu is what builds the level; the repeated Loading request built nothing.
    EXPECT_EQ(levels.prepared, 1);
}

// A state pair in the fade list changes the state at once but holds back its announcement until
// the continuation is called.
TEST_F(GameFlowTest, FadedChangeContinuationReportsTheLatestState) {
    gm->fadeTransitionList = {{GameState::Loading, GameState::Menu}};
    GameManager::Continuation pending;
    gm->OnGameStateFaded.Subscribe([&](GameState s, GameManager::Continuation c) {
        EXPECT_EQ(s, GameState::Menu);
        pending = c;
    });
    gm->ChangeCurrentGameState(GameState::Menu);
    EXPECT_EQ(gm->CurrentGameState(), GameState::Menu);
    EXPECT_TRUE(changes.empty());
    gm->ChangeCurrentGameState(GameState::Gameplay); // not a faded pair: announced at once
    ASSERT_TRUE(pending);
    pending();
    ASSERT_EQ(changes.size(), 2u);
    // The continuation remembers the state it came from but reads the current one when called.
    // Gameplay was entered meanwhile, so it reports Loading to Gameplay and not Loading to Menu.
    EXPECT_EQ(changes[1], std::make_pair(GameState::Loading, GameState::Gameplay));
}

// Visits begin at the start level and recur each time the distance from it is a multiple of the
// repeat value: with 3, levels 4, 7 and 10. Zero means a single visit, and -1 behaves like 1.
TEST_F(GameFlowTest, ArcadeVisitsFollowStartAndRepeat) {
    struct Case {
        int repeat;
        std::vector<int> visits; // levels (of 1..11) whose win schedules a visit
    };
    const Case cases[] = {
        {0, {4}}, {1, {4, 5, 6, 7, 8, 9, 10, 11}}, {3, {4, 7, 10}}, {-1, {4, 5, 6, 7, 8, 9, 10, 11}}};
    for (const Case& c : cases) {
        // Each case walks through levels 1 to 11, and the saved level would otherwise carry on
        // from the case before.
        Save::LevelSaveData::SetLevel(1);
        RemoteConfigValues::arcadeStart = 4;
        RemoteConfigValues::arcadeRepeat = c.repeat;
        std::vector<int> visits;
        for (int level = 1; level <= 11; ++level) {
            // Confirms that each win raised the level by exactly one, so the recorded number is
            // the level just won.
            ASSERT_EQ(Save::LevelSaveData::GetLevel(), level);
            WinLevel(2);
            gm->FullyFinishGameplay();
            if (gm->CurrentGameState() == GameState::ArcadeIdle) {
                visits.push_back(level);
                EXPECT_EQ(gm->finishResult, 2);
                // Leaves the arcade and returns to Menu, ready for the next level.
                gm->UnloadArcadeIdle();
            }
        }
        EXPECT_EQ(visits, c.visits) << "arcadeRepeat " << c.repeat;
    }
}

TEST_F(GameFlowTest, ChestComesBeforeTheArcadeVisit) {
    // Level 4 is the arcade start, so chest and visit fall due together and their order can be
    // seen.
    Save::LevelSaveData::SetLevel(4);
    WinLevel(3);
    chest.due = true;
    int preparedBefore = levels.prepared;
    gm->FullyFinishGameplay();
    EXPECT_EQ(gm->CurrentGameState(), GameState::Chest);
    EXPECT_EQ(levels.prepared, preparedBefore); // the chest path builds no level yet
    chestFinished.Raise();
    EXPECT_EQ(gm->CurrentGameState(), GameState::ArcadeIdle);
    EXPECT_EQ(levels.prepared, preparedBefore + 1);
    gm->UnloadArcadeIdle();
    EXPECT_EQ(gm->CurrentGameState(), GameState::Menu);
    EXPECT_EQ(levels.prepared, preparedBefore + 1); // not built twice
}

TEST_F(GameFlowTest, StartRequestOutsideMenuNeedsNoConnectionRule) {
    EXPECT_EQ(gm->CurrentGameState(), GameState::Loading);
    // Still in Loading, so the request is ignored: neither the state nor the gameplay flag
    // changes. The same call works once the menu is open.
    gm->CheckConnectionAndStartGameplay();
    EXPECT_EQ(gm->CurrentGameState(), GameState::Loading);
    EXPECT_FALSE(gc->IsActive());
    gm->OpenMenu();
    gm->CheckConnectionAndStartGameplay();
    EXPECT_EQ(gm->CurrentGameState(), GameState::Gameplay);
    EXPECT_TRUE(gc->IsActive());
}

TEST_F(GameFlowTest, DelayedFinishRunsOnGameTimeAndCardFailComesLast) {
    gm->OpenMenu();
    gm->CheckConnectionAndStartGameplay();
    std::vector<std::string> order;
    gc->OnGameplayFinished.Subscribe(
        [&](bool s) { order.push_back(s ? "finished:true" : "finished:false"); });
    auto token =
        GameplayController::OnFailNotEnoughCards.Subscribe([&] { order.push_back("notEnoughCards"); });
    // At a scale of 0.02 the 2 s delay lasts 100 s of real time. After 99 s at sixty steps a
    // second only 1.98 s of game time have passed, so nothing may have fired; two more seconds
    // bring it to 2.02.
    engine::Time::SetTimeScale(0.02f);
    gc->FinishGameplay(false, 2.0f, nullptr, true);
    EXPECT_FALSE(gc->IsActive()); // cleared at once
    host->Run(60 * 99);
    EXPECT_TRUE(order.empty());
    host->Run(60 * 2);
    // Listeners hear that the level is finished before they hear why, so the card message can
    // build on the finished state.
    EXPECT_EQ(order, (std::vector<std::string>{"finished:false", "notEnoughCards"}));
    EXPECT_EQ(gm->CurrentGameState(), GameState::FinishFail);
    GameplayController::OnFailNotEnoughCards.Unsubscribe(token);
}

TEST_F(GameFlowTest, WonLevelReportsTheLevelPlayedAndGotoLevelLeavesTheNext) {
    Save::LevelSaveData::SetLevel(5);
    gm->OpenMenu();
    gm->CheckConnectionAndStartGameplay();
    gc->FinishGameplay(true, 0.5f);
    // Forty steps are about 0.66 s, enough for the 0.5 s delay to run out.
    host->Run(40);
    ASSERT_FALSE(Analytics::Events().empty());
    const Analytics::Event& last = Analytics::Events().back();
    EXPECT_EQ(last.status, Analytics::ProgressionStatus::Complete);
    // The event names the level that was played, 5, although the saved level has already moved to
    // 6.
    EXPECT_EQ(last.name, "5");
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 6);
    gc->GotoLevel(7);
    // GotoLevel plays the given level through as won, so the saved level ends one higher, 8 for 7.
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 8);
}

TEST_F(GameFlowTest, TimeScaleTweenRunsOnUnscaledTime) {
    gc->ChangeTimeScale(0.1f, 0.0f);
    // With a duration of zero the scale applies immediately, with no step in between.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    gc->ChangeTimeScale(1.0f, 0.5f);
    // If the tween ran on scaled time, it would begin at a tenth of normal speed and fall well
    // short of 1 in these steps.
    host->Run(40); // 0.66 s of real time
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}
