// The character mover: grounding, walls, sliding, steps, slopes, hits and triggers.
#include "PhysicsTestSupport.h"

#include <cmath>

namespace physics_test {
namespace {

// Records the colliders the controller bumped.
struct BumpLog : Component, ControllerColliderHitHandler {
    // Filled together with `hits`: the same index in both is the same bump.
    std::vector<std::string> names;
    std::vector<ControllerColliderHit> hits;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        names.push_back(hit.gameObject->name());
        hits.push_back(hit);
    }
    // The latest hit on the named object.
    ControllerColliderHit Last(const std::string& name) const {
        // Compares before it counts down, so the unsigned index runs from the last entry to 0
        // without wrapping, and an empty list ends at once.
        for (size_t i = hits.size(); i-- > 0;)
            if (hits[i].gameObject->name() == name) return hits[i];
        // With no match the caller gets an empty hit, so tests check its collider for null before
        // they use the rest.
        return {};
    }
};

class ControllerTest : public PhysicsTest {
protected:
    CharacterController* player = nullptr;
    BumpLog* bumps = nullptr;

    void SetUp() override {
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        GameObject* go = Object("Player", {0, 0, 0});
        player = go->AddComponent<CharacterController>();
        player->SetCenter({0, 1, 0}); // feet at the transform
        bumps = go->AddComponent<BumpLog>();
    }
    Vector3 Position() const { return player->transform()->position(); }
    // Moves like the game does: gravity builds up while not grounded.
    void Walk(Vector3 velocity, int frames) {
        float fall = 0.0f;
        for (int i = 0; i < frames; ++i) {
            // Uses the grounded state left by the previous Move. Gravity times the frame time adds
            // speed, and the second kFrame below turns speed into distance. A new call starts with
            // no fall speed.
            fall = player->isGrounded() ? 0.0f : fall + Physics::gravity().y * kFrame;
            player->Move((velocity + Vector3{0, fall, 0}) * kFrame);
            Step();
        }
    }
};

TEST_F(ControllerTest, GroundedOnTheFloor) {
    CollisionFlags f = player->Move({0, -0.1f, 0});
    EXPECT_EQ(f, CollisionFlags::Below);
    EXPECT_TRUE(player->isGrounded());
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
    // A level move stays on the floor.
    f = player->Move({0.1f, 0, 0});
    // This move has no downward part, yet the floor is still reported. Without that, walking with
    // a fall of 0 would lose the ground every other frame.
    EXPECT_EQ(f, CollisionFlags::Below);
    EXPECT_TRUE(player->isGrounded());
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(Position().x, 0.1f, 1e-5f);
    ASSERT_FALSE(bumps->names.empty());
    EXPECT_EQ(bumps->names.front(), "Floor");
}

TEST_F(ControllerTest, FallsUntilGroundedAndStaysOnTheFloor) {
    player->transform()->SetPosition({0, 3, 0});
    Walk({}, 1);
    EXPECT_FALSE(player->isGrounded());
    // A fall of 3 m takes about 0.8 s, so 90 frames are enough to land and settle.
    Walk({}, 90);
    EXPECT_TRUE(player->isGrounded());
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
    // Walking on, grounded every frame: no gravity builds up, no hovering.
    for (int i = 0; i < 30; ++i) {
        // Walking one frame per call allows the state to be checked after each; a single frame off
        // the ground would fail.
        Walk({3, 0, 0}, 1);
        EXPECT_TRUE(player->isGrounded()) << i;
        EXPECT_NEAR(Position().y, 0.0f, 1e-3f) << i;
    }
}

TEST_F(ControllerTest, StopsAtAWallAndSlidesAlongIt) {
    Box("Wall", {2, 2, 0}, {1, 4, 20}); // face at x = 1.5
    bool sides = false;
    for (int i = 0; i < 30; ++i)
        sides |= HasFlag(player->Move({0.1f, 0, 0}), CollisionFlags::Sides);
    EXPECT_TRUE(sides);
    // The moves ask for 3 units, but the capsule's radius of 0.5 stops its centre that far before
    // the face at 1.5.
    EXPECT_NEAR(Position().x, 1.0f, 1e-3f);
    ControllerColliderHit wall = bumps->Last("Wall");
    ASSERT_NE(wall.collider, nullptr);
    EXPECT_EQ(wall.controller, player);
    // The normal points out of the wall, back at the player.
    EXPECT_NEAR(wall.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(wall.point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(wall.moveDirection.x, 1.0f, 1e-5f);

    // Pushing diagonally into it keeps the part along the wall.
    for (int i = 0; i < 20; ++i)
        player->Move({0.1f, 0, 0.1f});
    EXPECT_NEAR(Position().x, 1.0f, 1e-3f);
    // 20 moves of 0.1 give the full 2 along z: the wall takes away only the part that runs into
    // it.
    EXPECT_NEAR(Position().z, 2.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
}

TEST_F(ControllerTest, StopsInACornerWithoutJitter) {
    Box("WallX", {2, 2, 0}, {1, 4, 20});
    Box("WallZ", {0, 2, 2}, {20, 4, 1});
    // Pushes into both walls and the floor at once; sliding off one must not carry the player into
    // another.
    for (int i = 0; i < 40; ++i)
        player->Move({0.1f, -0.05f, 0.1f});
    EXPECT_NEAR(Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Position().z, 1.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
}

TEST_F(ControllerTest, StepsOntoLowLedgesOnly) {
    struct Case {
        float height;
        bool climbs;
    };
    // The two heights lie on either side of what the controller can step onto with its default
    // settings.
    for (Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
        // A world of its own for each case, with its own physics system, keeps the ledge of one
        // case out of the next.
        World w;
        w.AddSystem<PhysicsWorld>(w);
        GameObject::Create("Floor")->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        GameObject::Find("Floor")->transform()->SetPosition({0, -0.5f, 0});
        GameObject* ledge = GameObject::Create("Ledge");
        // Placed at half its height so that it stands on the floor; it spans x from 2 to 4.
        ledge->transform()->SetPosition({3, c.height * 0.5f, 0});
        ledge->AddComponent<BoxCollider>()->SetSize({2, c.height, 4});
        auto* cc = GameObject::Create("Player")->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
        float fall = 0.0f;
        for (int i = 0; i < 30; ++i) {
            fall = cc->isGrounded() ? 0.0f : fall - 9.81f * kFrame;
            cc->Move(Vector3{0.1f, fall * kFrame, 0});
            w.Frame(kFrame);
        }
        Vector3 p = cc->transform()->position();
        if (c.climbs) {
            // The moves add up to 3, so passing 2.5 means the player went up and on without being
            // held at the edge.
            EXPECT_GT(p.x, 2.5f) << c.height;
            EXPECT_NEAR(p.y, c.height, 0.01f) << c.height;
        } else {
            // The ledge begins at x = 2, less the radius of 0.5.
            EXPECT_NEAR(p.x, 1.5f, 1e-3f) << c.height;
            EXPECT_NEAR(p.y, 0.0f, 1e-3f) << c.height;
        }
    }
}

TEST_F(ControllerTest, ClimbsGentleSlopesAndNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{20.0f, true}, Case{60.0f, false}}) {
        World w;
        w.AddSystem<PhysicsWorld>(w);
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        // A ramp rising towards +x from x = 2.
        GameObject* ramp = GameObject::Create("Ramp");
        float a = c.degrees * Mathf::Deg2Rad;
        // Puts the lower edge of the ramp's top face at (2, 0). From there the centre is half the
        // length, 5, up the slope and half the thickness, 0.5, back along the normal (-sin, cos).
        ramp->transform()->SetPositionAndRotation(
            {2 + 5 * std::cos(a) + 0.5f * std::sin(a), 5 * std::sin(a) - 0.5f * std::cos(a), 0},
            Quaternion::Euler(0, 0, c.degrees));
        ramp->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
        auto* cc = GameObject::Create("Player")->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
        float fall = 0.0f;
        // 60 moves of 0.1 ask for 6 units, about 4 of them past the foot of the ramp. At 20
        // degrees that rises about 1.4, so the gentle case must pass 1.
        for (int i = 0; i < 60; ++i) {
            fall = cc->isGrounded() ? 0.0f : fall - 9.81f * kFrame;
            cc->Move(Vector3{0.1f, fall * kFrame, 0});
            w.Frame(kFrame);
        }
        Vector3 p = cc->transform()->position();
        if (c.climbs)
            EXPECT_GT(p.y, 1.0f) << c.degrees;
        else
            EXPECT_LT(p.y, 0.3f) << c.degrees;
    }
}

TEST_F(ControllerTest, TakesPartInTriggersAndPassesThroughThem) {
    // The zone covers z from 2.5 to 3.5, right across the player's path.
    Box("Zone", {0, 1, 3}, {4, 2, 1}, true);
    std::vector<std::string> all;
    for (int i = 0; i < 60; ++i) {
        player->Move({0, -0.01f, 0.1f});
        auto events = Step();
        all.insert(all.end(), events.begin(), events.end());
    }
    // The whole 6 units are covered, so the trigger slowed nothing.
    EXPECT_GT(Position().z, 5.9f);
    // Enter is read from the zone's log and exit from the player's, so both sides are covered.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Zone enter Player"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Player exit Zone"), 1);
    // A trigger is not an obstacle and must not be reported as a bump.
    EXPECT_EQ(std::count(bumps->names.begin(), bumps->names.end(), "Zone"), 0);
}

TEST_F(ControllerTest, DisabledControllerDoesNotMove) {
    player->SetEnabled(false);
    // Not even the floor below is reported while the controller is off.
    EXPECT_EQ(player->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Position(), Vector3(0, 0, 0));
}

TEST_F(ControllerTest, BumpsIntoBodiesAndReportsThem) {
    // A loose item lying on the floor, as in a factory.
    Box("Item", {1.5f, 0.25f, 0}, {0.5f, 0.5f, 0.5f})->gameObject()->AddComponent<Rigidbody>();
    // Gives the loose item time to settle before it is bumped.
    Run(30);
    for (int i = 0; i < 10; ++i)
        player->Move({0.1f, 0, 0});
    ControllerColliderHit item = bumps->Last("Item");
    ASSERT_NE(item.collider, nullptr);
    EXPECT_EQ(item.rigidbody, item.gameObject->GetComponent<Rigidbody>());
    // The item's near face is at 1.25, so the centre stops near 0.75, though the moves ask for 1.
    EXPECT_LT(Position().x, 0.76f);
}

} // namespace
} // namespace physics_test
