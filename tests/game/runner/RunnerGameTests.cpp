#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/battle/FollowersController.h"
#include "game/flow/LevelManager.h"
#include "game/progression/CurrencyController.h"
#include "game/progression/GemCurrencyController.h"
#include "game/runner/CameraController.h"
#include "game/runner/InputHandler.h"
#include "game/runner/MysteryGateController.h"
#include "game/runner/PlayerCollisionHandler.h"
#include "game/runner/RunnerTestSupport.h"
#include "persistence/Prefs.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/PanelTestSupport.h"
#include "ui/panels/FinishFailPanel.h"

using namespace Game;
using RunnerTest::RealGame;
using Type = CameraController::CameraType;

namespace {

// The camera holding the active priority, checked against every camera's priority.
Type ActiveCamera(const CameraController& rig) {
    int holders = 0;
    for (int i = 0; i < CameraController::kCameraCount; ++i) {
        const engine::VirtualCamera* cam = rig.GetCamera(static_cast<Type>(i));
        if (cam && cam->priority() == rig.activeCameraPriority) ++holders;
    }
    EXPECT_EQ(holders, 1);
    return rig.activeCameraType;
}

TEST(RunnerGame, TapRunsTheLevelToTheEndOfTheRoadThroughEveryCameraPhase) {
    RealGame game(1);
    ASSERT_TRUE(game.reachedMenu);
    PlayerController* runner = game.runner();
    ASSERT_NE(runner, nullptr);
    CameraController* rig = game.hub()->cameraController;
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(ActiveCamera(*rig), Type::StartCamera);
    const engine::Vector3 start = runner->transform()->position();
    game.Run(60);
    EXPECT_EQ(runner->transform()->position(), start); // waits on the menu

    int entered = 0, finished = 0;
    std::vector<Type> atLastSpline, atRoadEnd;
    auto t1 = PlayerController::OnEnteredLastSpline.Subscribe([&] {
        ++entered;
        atLastSpline.push_back(rig->activeCameraType);
    });
    auto t2 = PlayerController::OnRoadFinished.Subscribe([&] {
        ++finished;
        atRoadEnd.push_back(rig->activeCameraType);
    });
    int cards = 0, gold = 0;
    auto t3 = PlayerCollisionHandler::OnCollectedCard.Subscribe([&] { ++cards; });
    auto t4 = CurrencyController::OnMoneyHeldChanged.Subscribe([&](int v) { gold = std::max(gold, v); });
    game.TapCentre();
    game.Run(3);
    EXPECT_EQ(game.State(), GameState::Gameplay);
    EXPECT_TRUE(game.hub()->IsActive());
    EXPECT_EQ(ActiveCamera(*rig), Type::GameCamera);
    ASSERT_FALSE(Analytics::Events().empty());
    EXPECT_EQ(Analytics::Events().back().status, Analytics::ProgressionStatus::Start);
    EXPECT_EQ(Analytics::Events().back().name, "1");
    game.Run(30);
    EXPECT_GT(runner->roadDistance(), 3.0f);

    // The pilot plays to the end of the road, or until the run ends first.
    ASSERT_TRUE(game.Play([&] { return runner->isRoadFinished() || game.State() == GameState::FinishFail; },
                          60 * 120));
    EXPECT_EQ(entered, 1);
    EXPECT_LE(finished, 1);
    EXPECT_EQ(atLastSpline, std::vector<Type>{Type::StartCamera});
    for (Type t : atRoadEnd)
        EXPECT_EQ(t, Type::PlacementCamera);
    EXPECT_GE(cards, 1); // the pilot paid for a card on the way
    EXPECT_GT(gold, 30); // and picked up money
    // The cards the pilot took make a crowd as big as the level's lanes: the run goes on
    // into the finish.
    ASSERT_TRUE(runner->isRoadFinished());
    EXPECT_GE(runner->GetComponent<FollowersController>()->GetFollowerCount(),
              game.levels()->activeLevelData->finishLaneCount);
    game.Run(120);
    EXPECT_EQ(game.State(), GameState::Gameplay);
    // A lost run keeps the level number.
    game.hub()->FinishGameplay(false);
    ASSERT_TRUE(game.host->RunUntil([&] { return game.State() == GameState::FinishFail; }, 60 * 3));
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
    PlayerController::OnEnteredLastSpline.Unsubscribe(t1);
    PlayerController::OnRoadFinished.Unsubscribe(t2);
    PlayerCollisionHandler::OnCollectedCard.Unsubscribe(t3);
    CurrencyController::OnMoneyHeldChanged.Unsubscribe(t4);

    // The fail screen's retry button leaves for the menu on a fresh runner (once its interstitial is closed).
    if (auto* ads = dynamic_cast<SimulatedAdsBridge*>(&game.hub()->zeltoSDKManager->bridge()))
        ads->CloseOverlay();
    game.Run(2);
    game.Tap(PanelTest::CentreOf(PanelTest::FindUI()->finishFailPanel->retryButton));
    game.Run(45);
    EXPECT_EQ(game.State(), GameState::Menu);
    ASSERT_NE(game.runner(), nullptr);
    EXPECT_NE(game.runner(), runner);
}

TEST(RunnerGame, APressOnAButtonDoesNotStartTheRun) {
    RealGame game(1);
    ASSERT_TRUE(game.reachedMenu);
    engine::Canvas* canvas = engine::Canvas::Create("Menu");
    engine::RectTransform* r = engine::RectTransform::Create("Settings", canvas->transform());
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetSizeDelta({300, 300});
    r->gameObject()->AddComponent<engine::Image>();
    int clicks = 0;
    r->gameObject()->AddComponent<engine::Button>()->onClick.Subscribe([&] { ++clicks; });
    game.TapCentre();
    game.Run(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(game.State(), GameState::Menu);
    game.Tap({100, 1500});
    game.Run(4);
    EXPECT_EQ(game.State(), GameState::Gameplay);
}

} // namespace

namespace {

// A player's run through a challenge level from a fresh data folder: the pilot's finger
// steers past walls and pillars, takes money, keys and the cards it can pay for, and
// runs into the mystery gate, whose prize joins the crowd.
TEST(RunnerGame, AChallengeLevelIsPlayedFromTheTapToTheEndOfTheRoad) {
    RealGame game(32); // the 32nd level of the order: 728, with a mystery gate
    ASSERT_TRUE(game.reachedMenu);
    ASSERT_EQ(game.levels()->currentLevelID, 728);
    int gates = 0, keys = 0, obstacles = 0;
    FollowerType prize = FollowerType::None;
    auto t1 = MysteryGateController::OnPrizeWon.Subscribe([&](FollowerType t, MysteryGateController*) {
        ++gates;
        prize = t;
    });
    auto t2 = PlayerCollisionHandler::OnKeyCollected.Subscribe([&] { ++keys; });
    bool sawGateCamera = false;
    PlayerController* runner = game.runner();
    CameraController* rig = game.hub()->cameraController;
    auto* contacts = runner->GetComponentInChildren<PlayerCollisionHandler>();
    std::vector<MysteryGateController*> gateList;
    game.levels()->activeLevel->gameObject()->GetComponentsInChildren(gateList);
    ASSERT_EQ(gateList.size(), 1u);
    std::set<int> wheelTenths; // tenth-turns the wheel showed while it turned
    game.TapCentre();
    game.Run(3);
    ASSERT_EQ(game.State(), GameState::Gameplay);
    const bool ended = game.Play(
        [&] {
            sawGateCamera = sawGateCamera || rig->activeCameraType == Type::MysteryGateCamera;
            if (gateList[0]->isTurning())
                wheelTenths.insert(static_cast<int>(gateList[0]->wheel->localEulerAngles().z / 36.0f));
            obstacles += contacts->isInObstacle() ? 1 : 0;
            return runner->isRoadFinished() || game.State() != GameState::Gameplay;
        },
        60 * 240);
    ASSERT_TRUE(ended);
    // The whole road was run: onto the finish road, where steering ends (or to its end).
    const int finishRoad = static_cast<int>(game.levels()->roadSplines().size()) - 1;
    EXPECT_GE(runner->splineIndex(), finishRoad) << "stopped at " << runner->roadDistance() << " m";
    EXPECT_EQ(obstacles, 0); // the pilot steered clear of every wall
    EXPECT_TRUE(sawGateCamera);
    EXPECT_EQ(wheelTenths.size(), 10u); // the wheel went all the way round while the camera watched
    EXPECT_EQ(gates, 1);
    EXPECT_NE(prize, FollowerType::None);
    EXPECT_GE(keys, 1);
    // The finish plays the crowd (or fails a crowd too small for its lanes); the gems and
    // keys a player has earned are stored, and the level number only moves on a win.
    game.host->RunUntil([&] { return game.State() != GameState::Gameplay; }, 60 * 30);
    EXPECT_EQ(Prefs::GetInt("KeyCount", 0), keys);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), game.State() == GameState::FinishSuccess ? 33 : 32);
    MysteryGateController::OnPrizeWon.Unsubscribe(t1);
    PlayerCollisionHandler::OnKeyCollected.Unsubscribe(t2);
}

} // namespace

namespace {

TEST(RunnerGame, ALevelWithoutARunnerStaysOnTheMenu) {
    RealGame game(1);
    ASSERT_TRUE(game.reachedMenu);
    engine::Object::Destroy(game.levels()->playerController);
    game.levels()->playerController = nullptr;
    game.Run(2);
    game.TapCentre();
    game.Run(4);
    EXPECT_EQ(game.State(), GameState::Menu);
    EXPECT_FALSE(game.hub()->IsActive());
}

TEST(RunnerGame, AKillMidRunKeepsTheLevelNumberAndTheGemsOfEarlierLevels) {
    {
        RealGame game(5);
        ASSERT_TRUE(game.reachedMenu);
        game.hub()->gemCurrencyController->AddGem(40);
        game.TapCentre();
        game.Play([] { return false; }, 60 * 4);
        ASSERT_EQ(game.State(), GameState::Gameplay);
    } // the process dies mid-run: nothing is finished or flushed by the game
    RealGame again(0, {}, false);
    ASSERT_TRUE(again.reachedMenu);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 5);
    EXPECT_EQ(again.hub()->gemCurrencyController->GetGemHeld(), 40);
}

// Focus lost mid-run: the host cancels the touches; when play resumes the finger that
// goes down again starts afresh, so the runner never jumps sideways.
TEST(RunnerGame, AFingerCancelledByFocusLossDoesNotJumpTheRunnerOnResume) {
    RealGame game(2);
    ASSERT_TRUE(game.reachedMenu);
    game.TapCentre();
    game.Run(4);
    PlayerController* runner = game.runner();
    engine::Input& input = game.host->input();
    input.PointerDown(0, {500, 900});
    game.Run(1);
    input.PointerMove(0, {530, 900});
    game.Run(1);
    const float before = runner->offset();
    input.CancelAll(); // focus lost
    game.Run(1);
    input.PointerDown(0, {900, 900}); // back: the finger lands far to the right
    game.Run(1);
    EXPECT_FLOAT_EQ(runner->offset(), before);
    input.PointerMove(0, {910, 900});
    game.Run(1);
    EXPECT_NEAR(runner->offset() - before, 10.0f / 326.0f * 3.75f, 1e-4f);
}

} // namespace
