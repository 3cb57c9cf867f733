/*
 * Drives the runner's animation controller on a bare animator, without a level, and reads back
 * which state the animator is in. Requests such as collect, walk and idle set parameters, and the
 * tests then advance the animator by hand before looking at the state or at the running events.
 * The number of stored gifts decides how many collect moves can be drawn.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/runner/PlayerAnimationController.h"
#include "game/runner/RunChecker.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/host/HeadlessHost.h"

using namespace Game;

namespace {

// The preferences are replaced in SetUp because the gift count is read from them. The animator is
// handed over before the first frame, so the controller has it when that frame runs.
class RunnerAnimation : public ::testing::Test {
protected:
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Animator* animator = nullptr;
    PlayerAnimationController* controller = nullptr;

    void SetUp() override {
        Prefs::UseFreshMemoryStore();
        host = std::make_unique<engine::HeadlessHost>();
        engine::GameObject* go = engine::GameObject::Create("Runner");
        animator = go->AddComponent<engine::Animator>(PlayerAnimationController::BuildController({}));
        controller = go->AddComponent<PlayerAnimationController>();
        controller->playerAnimator = animator;
        host->Step();
    }
    void TearDown() override { host.reset(); }
};

TEST_F(RunnerAnimation, BlendChoosesTheCollectMoveAndEachGiftWidensTheChoice) {
    for (int blend = 0; blend < PlayerAnimationController::kCollectMoves; ++blend) {
        animator->SetFloat(PlayerAnimationController::Blend, static_cast<float>(blend));
        animator->SetTrigger(PlayerAnimationController::Collect);
        animator->Advance(0.01f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Collect" + std::to_string(blend)))
            << blend;
    }
    struct Case {
        int gifts;
        int moves; // distinct blend values drawn
    };
    // Three moves are open without gifts and each gift adds one, so three gifts give six.
    for (const Case c : {Case{0, 3}, Case{1, 4}, Case{3, 6}}) {
        Prefs::SetInt(PlayerPrefKeys::PlayerAnimationGift, c.gifts);
        std::set<float> seen;
        // 300 draws make it practically impossible to miss one of at most six values by chance.
        for (int i = 0; i < 300; ++i) {
            controller->AnimateCollect();
            seen.insert(animator->GetFloat(PlayerAnimationController::Blend));
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.moves) << c.gifts << " gifts";
        // The highest value is one below the count, so the draws start at blend 0 and leave no
        // gap.
        EXPECT_EQ(*seen.rbegin(), static_cast<float>(c.moves - 1));
    }
}

TEST_F(RunnerAnimation, TheRunStateReportsRunningAndIdleRequestsAreIgnoredWhenInactive) {
    int started = 0, stopped = 0;
    auto a = RunChecker::OnStartedRunning.Subscribe([&] { ++started; });
    auto b = RunChecker::OnStoppedRunning.Subscribe([&] { ++stopped; });
    controller->AnimateWalk();
    animator->Advance(0.05f);
    EXPECT_TRUE(controller->IsWalking());
    EXPECT_EQ(started, 1);
    // While inactive the idle request is dropped, not kept for later: the runner still walks after
    // the advance, and a new request is needed once the controller is active again.
    controller->isActive = false;
    controller->AnimateIdle();
    animator->Advance(0.05f);
    EXPECT_TRUE(controller->IsWalking());
    controller->isActive = true;
    controller->AnimateIdle();
    animator->Advance(0.05f);
    EXPECT_FALSE(controller->IsWalking());
    EXPECT_EQ(stopped, 1);
    RunChecker::OnStartedRunning.Unsubscribe(a);
    RunChecker::OnStoppedRunning.Unsubscribe(b);
}

} // namespace
