/*
 * Checks three things a runner meets on the road: a platform that is paid off in parts and then
 * releases its monster, a gate whose wheel picks one of four slots, and tutorial hints that slow
 * time until they are dismissed. The platform and the gate stand alone in an empty host, with
 * transforms wired by hand. The hint needs the real game, because its widget, touch input and time
 * scale work together there.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/runner/InGameTutorialController.h"
#include "game/runner/MysteryGateController.h"
#include "game/runner/PlatformController.h"
#include "game/runner/RunnerTestSupport.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "ui/widgets/TutorialHintWidget.h"

using namespace Game;

namespace {

TEST(MoneyPlatform, PartialPaymentsTurnAndSinkItAndTheLastOneReleasesItsMonster) {
    engine::HeadlessHost host;
    engine::GameObject* root = engine::GameObject::Create("Platform");
    engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
    auto cube = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({2.0f, 0.8f, 2.0f}));
    body->AddComponent<engine::MeshRenderer>(cube, nullptr);
    auto* platform = root->AddComponent<PlatformController>();
    platform->meshTransform = body->transform();
    platform->cost = 100;
    // Half a turn for the full price: after the first 30 of 100 the body stands at 0.5 x 360 x 0.3
    // = 54 degrees and 0.24 m lower.
    platform->turnRate = 0.5f;
    platform->followerType = static_cast<FollowerType>(3);
    std::vector<FollowerType> released;
    auto token =
        PlatformController::OnMonsterReleased.Subscribe([&](FollowerType t) { released.push_back(t); });
    host.Step();
    EXPECT_NEAR(platform->platformHeight(), 0.8f, 1e-4f);

    struct Hit {
        int amount;
        float paid; // fraction of the cost paid after it
    };
    const Hit hits[] = {{30, 0.3f}, {30, 0.6f}, {30, 0.9f}, {10, 1.0f}};
    for (const Hit& h : hits) {
        // Checked before each payment, so a release ahead of the last one is caught.
        EXPECT_TRUE(released.empty());
        platform->OnMoneyHit(h.amount);
        // Gives the turn and the sinking time to finish before the pose is read.
        host.Run(20);
        EXPECT_NEAR(body->transform()->localEulerAngles().y, 0.5f * 360.0f * h.paid, 0.05f) << h.amount;
        EXPECT_NEAR(body->transform()->localPosition().y, -0.8f * h.paid, 1e-4f);
    }
    EXPECT_EQ(released, std::vector<FollowerType>{static_cast<FollowerType>(3)});
    EXPECT_EQ(platform->remainingCost(), 0);
    // The platform stays active for a while after the release and is switched off as a whole
    // later.
    host.Run(40);
    EXPECT_FALSE(root->activeSelf());
    PlatformController::OnMonsterReleased.Unsubscribe(token);
}

TEST(MysteryGate, TheWheelStopsOnTenStepsAndTheSlotsWinThreeTwoThreeTwoInTen) {
    // The slot of each possible end angle.
    const std::array<int, 10> slots = {3, 0, 0, 0, 1, 1, 2, 2, 2, 3};
    for (int step = 0; step < 10; ++step)
        EXPECT_EQ(MysteryGateController::SlotOfAngle(36.0f * static_cast<float>(step)),
                  slots[static_cast<size_t>(step)]);

    // The real turn over many seeds: the slot under the pin once the wheel has stopped.
    engine::HeadlessHost host;
    std::array<int, 4> wins{};
    const int kSeeds = 3000;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        // Fixed seeds make the whole count repeatable, so the result does not vary from run to
        // run.
        engine::Random::InitState(static_cast<uint32_t>(seed));
        engine::GameObject* go = engine::GameObject::Create("Gate");
        auto* gate = go->AddComponent<MysteryGateController>();
        gate->wheel = engine::GameObject::Create("Wheel", go->transform())->transform();
        gate->rewards = {FollowerType(1), FollowerType(2), FollowerType(3), FollowerType(4)};
        go->transform()->SetRotation(engine::Quaternion::Euler(0, 30.0f, 0)); // on a turned road
        gate->StopWheel();
        engine::Tweens::Complete(gate->wheel);
        const float end = gate->wheel->localEulerAngles().z;
        // Half a degree is added before the remainder, so an end angle a hair below a multiple of
        // 36 reads about 0.5 and not about 36.
        EXPECT_NEAR(std::fmod(end + 0.5f, 36.0f), 0.5f, 0.01f);
        ++wins[static_cast<size_t>(gate->CheckIndex())];
        // Removed at once, so thousands of gates do not pile up in one world.
        host.world().DestroyImmediate(go);
    }
    const double expected[4] = {0.3, 0.2, 0.3, 0.2};
    for (int slot = 0; slot < 4; ++slot) {
        const double p = expected[slot];
        // Standard deviation of a share over 3000 turns: for p = 0.3 it is about 0.0084, so the
        // tolerance of 4.5 of them is about 0.038.
        const double sd = std::sqrt(p * (1 - p) / kSeeds);
        EXPECT_NEAR(wins[static_cast<size_t>(slot)] / static_cast<double>(kSeeds), p, 4.5 * sd)
            << "slot " << slot;
    }
}

TEST(Tutorial, AHintSlowsTimeUntilATouchOrAWideSwipeAndNegativeMoneyZonesNeverShow) {
    RunnerTest::RealGame game(1);
    ASSERT_TRUE(game.reachedMenu);
    game.gm()->CheckConnectionAndStartGameplay(); // the presses below are on the running road
    game.runner()->StopPlayer(0.0f, false);
    engine::GameObject* hint = engine::GameObject::Find("TutorialHint");
    auto* widget = hint ? hint->GetComponent<UI::Widgets::TutorialHintWidget>() : nullptr;
    ASSERT_NE(widget, nullptr);
    auto* zone = engine::GameObject::Create("Zone")->AddComponent<InGameTutorialController>();
    zone->message = "Swipe to steer";
    auto* money = engine::GameObject::Create("Negative");
    // Created inactive so that the flag is set before the component wakes.
    money->SetActive(false);
    auto* negative = money->AddComponent<InGameTutorialController>();
    negative->negativeMoneyTutorial = true;
    money->SetActive(true); // wakes with the remote settings in: switched off at once
    EXPECT_FALSE(money->activeSelf());

    struct Case {
        float dx; // the dismissing frame's drag, pixels (0: a new touch)
        bool dismisses;
    };
    // The swipe limit lies between 10 and 16 px and counts in both directions.
    const Case cases[] = {{10.0f, false}, {16.0f, true}, {-16.0f, true}, {0.0f, true}};
    float x = 500.0f;
    for (const Case& c : cases) {
        zone->ShowTutorial();
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.02f);
        EXPECT_EQ(widget->activeHint(), zone);
        EXPECT_EQ(widget->tipText->text(), "Swipe to steer");
        if (c.dx == 0.0f) {
            game.host->input().PointerDown(0, {x, 900});
        } else {
            // Dragging needs a finger that is already down, but the press itself dismisses the
            // hint. So the hint is shown again under the held finger, and only the move is judged.
            game.host->input().PointerDown(0, {x, 900});
            game.Run(1);
            EXPECT_EQ(widget->activeHint(), nullptr); // the press itself is a touch
            zone->ShowTutorial();
            x += c.dx;
            game.host->input().PointerMove(0, {x, 900});
        }
        game.Run(1);
        EXPECT_EQ(widget->activeHint() == nullptr, c.dismisses) << c.dx;
        game.host->input().PointerUp(0, {x, 900});
        game.Run(1);
        // The 10 px case leaves the hint open. Closing it here lets all cases go through the same
        // return of the time scale.
        widget->Dismiss();
        game.Run(15); // a quarter of a second of real time: on the way back // a quarter of a second of real
                      // time: on the way back
        EXPECT_GT(engine::Time::timeScale(), 0.2f);
        EXPECT_LT(engine::Time::timeScale(), 1.0f);
        game.Run(30);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

} // namespace
