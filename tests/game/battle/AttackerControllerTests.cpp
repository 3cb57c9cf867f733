#include <gtest/gtest.h>

#include "game/battle/AttackerController.h"
#include "game/battle/CrowdTestSupport.h"
#include "game/flow/RuntimeLevelCreator.h"
#include "game/runner/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

using namespace Game;
using T = FollowerType;

namespace {

class Attackers : public CrowdTest::MainScene {
protected:
    int Level() const override { return 5; } // no road tutorial slowing the run
    // The roadside-attacker stage laid on the road just ahead of the runner, with its
    // attacker of `type`.
    AttackerController* Roadside(T type) {
        const engine::Prefab* stage =
            levels()->runtimeLevelCreator->resources->LoadTemplate("Stages/RoadsideAttacker");
        EXPECT_NE(stage, nullptr);
        if (!stage) return nullptr;
        engine::World& w = host->world();
        w.BeginBatch();
        engine::GameObject* go = (*stage)(nullptr);
        go->transform()->SetPosition(levels()->playerController->transform()->position() +
                                     engine::Vector3(0, 0, 2));
        auto* attacker = go->GetComponentInChildren<AttackerController>(true);
        attacker->type = type;
        w.EndBatch();
        return attacker;
    }
};

TEST_F(Attackers, OnlyTheFirstFollowerFightsAndTheRestPass) {
    struct Case {
        T type;
        bool fights;
    };
    const Case cases[] = {{T::Stickman, true}, {T::Scalder, true}, {T::Gearbot, false}};
    bool first = true;
    for (const Case& c : cases) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        AttackerController* attacker = Roadside(c.type);
        ASSERT_NE(attacker, nullptr);
        for (int i = 0; i < 5; ++i)
            crowd()->AddFollower(T::Stickman);
        Run(1.0f);
        EXPECT_EQ(attacker->gameObject()->activeInHierarchy(), c.fights);
        TapCentre();
        int fighters = 0;
        FollowerController* fighter = nullptr;
        for (int frame = 0; frame < 60 * 5; ++frame) {
            host->Step();
            if (attacker->fighter() && attacker->fighter() != fighter) {
                fighter = attacker->fighter();
                ++fighters;
                EXPECT_NE(fighter->transform()->parent(), crowd()->followerAnchor); // left the crowd to fight
            }
        }
        EXPECT_EQ(fighters, c.fights ? 1 : 0) << static_cast<int>(c.type);
        EXPECT_EQ(crowd()->GetFollowerCount(), 5);
        if (!c.fights) continue;
        // The winner is back in its place and the attacker was knocked away.
        EXPECT_EQ(fighter->transform()->parent(), crowd()->followerAnchor);
        EXPECT_FALSE(attacker->attacker()->body->isKinematic);
    }
}

// One follower behind a fast runner on long frames: no frame's pose of it meets the
// attacker's reach, and it still stops to fight.
class AttackersOnLongFrames : public Attackers {
protected:
    engine::HeadlessHost::Options HostOptions() const override {
        engine::HeadlessHost::Options o;
        o.frameTime = 0.25f;
        return o;
    }
};

TEST_F(AttackersOnLongFrames, AFollowerRunningPastTheReachBetweenFramesStillFights) {
    AttackerController* attacker = Roadside(T::Stickman);
    ASSERT_NE(attacker, nullptr);
    crowd()->AddFollower(T::Stickman);
    Run(2.0f);
    ASSERT_EQ(crowd()->GetFollowerCount(), 1);
    auto* runner = levels()->playerController->GetComponent<PlayerController>();
    runner->moveSpeed = 14.0f; // 3.5 m a frame
    TapCentre();
    for (int frame = 0; frame < 12 && !attacker->fighter(); ++frame)
        host->Step();
    EXPECT_NE(attacker->fighter(), nullptr);
}

} // namespace
