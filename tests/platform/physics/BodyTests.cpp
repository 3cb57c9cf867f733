// Rigid bodies: forces, landing and resting, kinematic pushes, constraints, sleep.
#include "PhysicsTestSupport.h"

#include <cmath>

namespace physics_test {
namespace {

// Matches whole entries, so objects that share a name are counted together.
int CountOf(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

class BodyTest : public PhysicsTest {
protected:
    BoxCollider* floor = nullptr;
    std::vector<std::string> all; // every callback since the floor was made

    // The top face lies at y = 0, so a body at rest has its centre at its own half height.
    void SetUp() override { floor = Box("Floor", {0, -0.5f, 0}, {60, 1, 20}); }
    // Step empties the log for each frame, so the events are gathered here. A test that calls Step
    // directly keeps that frame's events out of `all`.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            auto events = Step();
            all.insert(all.end(), events.begin(), events.end());
        }
    }
    Rigidbody* Body(Collider* c) { return c->gameObject()->AddComponent<Rigidbody>(); }
};

// The four amounts come to the same speed: 120 / 2 / 60 for Force, 60 / 60 for Acceleration, which
// ignores mass, 2 / 2 for Impulse, and 1 as it is for VelocityChange.
TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        Vector3 amount;
    };
    // Each gives a body of mass 2 a velocity of 1 m/s along x in one 1/60 s step.
    const Case cases[] = {{ForceMode::Force, {120, 0, 0}},
                          {ForceMode::Acceleration, {60, 0, 0}},
                          {ForceMode::Impulse, {2, 0, 0}},
                          {ForceMode::VelocityChange, {1, 0, 0}}};
    float z = -8.0f;
    for (const Case& c : cases) {
        // Earlier balls stay in the world, so each new one is placed 3 further along z, clear of
        // the others.
        Rigidbody* rb = Body(Sphere("Ball", {0, 5, z += 3.0f}));
        rb->mass = 2.0f;
        rb->useGravity = false;
        rb->AddForce(c.amount, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity.x, 1.0f, 1e-4f) << static_cast<int>(c.mode);
        // The position already moves by the new velocity in the same step: 1 m/s for 1/60 s.
        EXPECT_NEAR(rb->position().x, kFrame, 1e-5f) << static_cast<int>(c.mode);
        Step(); // a force acts for one step only
        EXPECT_NEAR(rb->velocity.x, 1.0f, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(BodyTest, TorqueSpinsByTheInertiaOfTheCollider) {
    Rigidbody* rb = Body(Box("Crate", {0, 5, 0}));
    rb->useGravity = false;
    // Drag would take a little off the spin and spoil the exact figure below.
    rb->angularDrag = 0.0f;
    rb->AddTorque({0, 10, 0}); // unit box of mass 1: I = 1/6
    Step();
    // 10 / (1/6) is 60 rad/s², which over 1/60 s gives 1 rad/s.
    EXPECT_NEAR(rb->angularVelocity.y, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->rotation().eulerAngles().y, kFrame * Mathf::Rad2Deg, 1e-2f);
}

TEST_F(BodyTest, DroppedBodiesLandOnTheFloorAndRest) {
    struct Case {
        const char* name;
        float restY;
    };
    // Paired with `bodies` by index, so both must be filled in the same order.
    const Case cases[] = {{"Crate", 0.5f}, {"Ball", 0.5f}, {"Standing", 1.0f}, {"Lying", 0.5f}};
    std::vector<Rigidbody*> bodies;
    bodies.push_back(Body(Box("Crate", {-9, 3, 0})));
    bodies.push_back(Body(Sphere("Ball", {-3, 3, 0})));
    auto* standing = Object("Standing", {3, 3, 0})->AddComponent<CapsuleCollider>();
    bodies.push_back(Body(standing));
    auto* lying = Object("Lying", {9, 3, 0})->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule on its side, so it rests on its radius of 0.5 and not on its
    // half height of 1.
    lying->SetDirection(0);
    bodies.push_back(Body(lying));
    Frames(180);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_NEAR(bodies[i]->position().y, c.restY, 0.01f) << c.name;
        EXPECT_LT(bodies[i]->velocity.magnitude(), 0.01f) << c.name;
        EXPECT_TRUE(bodies[i]->IsSleeping()) << c.name;
        // Exactly one hit and no part: settling must not break the contact and report it anew.
        EXPECT_EQ(CountOf(all, std::string(c.name) + " hit Floor"), 1) << c.name;
        EXPECT_EQ(CountOf(all, std::string("Floor hit ") + c.name), 1) << c.name;
        EXPECT_EQ(CountOf(all, std::string(c.name) + " part Floor"), 0) << c.name;
    }
    // A sleeping body stays put and keeps touching the floor.
    float y = bodies[0]->position().y;
    auto events = Step();
    // Compared exactly, since a sleeping body must not move at all.
    EXPECT_EQ(bodies[0]->position().y, y);
    EXPECT_EQ(CountOf(events, "Crate touch Floor"), 1);

    // Taking the floor away wakes everything up.
    floor->SetEnabled(false);
    // Half a second of falling at 9.81 m/s² is about 1.2 m, enough to bring even the standing
    // capsule, whose centre was at 1, below 0.
    Frames(30);
    for (Rigidbody* rb : bodies)
        EXPECT_LT(rb->position().y, 0.0f);
    EXPECT_EQ(CountOf(all, "Crate part Floor"), 1);
}

TEST_F(BodyTest, CollisionReportsTheOtherSideAndTheNormal) {
    struct Seen : Component {
        Collision first;
        int count = 0;
        void OnCollisionEnter(const Collision& c) override {
            // Keeps the first collision but counts them all, so the test can also demand that
            // there was just one.
            if (count++ == 0) first = c;
        }
    };
    Rigidbody* rb = Body(Sphere("Ball", {0, 1, 0}));
    rb->velocity = {0, -3, 0};
    auto* seen = rb->gameObject()->AddComponent<Seen>();
    Frames(30);
    // Stops the test here if nothing was hit, before the fields of an empty Collision are read.
    ASSERT_EQ(seen->count, 1);
    EXPECT_EQ(seen->first.collider, floor);
    EXPECT_EQ(seen->first.gameObject, floor->gameObject());
    // The floor has a collider but no body, so this side is null.
    EXPECT_EQ(seen->first.rigidbody, nullptr);
    // The normal points from the other collider towards the one that gets the callback.
    EXPECT_NEAR(seen->first.normal.y, 1.0f, 1e-4f);
    EXPECT_GT(seen->first.relativeVelocity.y, 3.0f); // the floor approaches from below
    EXPECT_NEAR(seen->first.point.y, 0.0f, 0.1f);
}

TEST_F(BodyTest, KinematicBodyMovedIntoADynamicOneCollidesAndPushesIt) {
    Rigidbody* pushed = Body(Box("Crate", {0, 2, 0}));
    pushed->useGravity = false;
    Rigidbody* ram = Body(Box("Ram", {-3, 2, 0}));
    ram->isKinematic = true;
    std::vector<std::string> firstContact;
    // The faces start 2 apart and close by 0.1 a frame, so contact comes after about 20 frames; 60
    // only bounds the loop.
    for (int i = 0; i < 60 && firstContact.empty(); ++i) {
        ram->MovePosition(ram->position() + Vector3{0.1f, 0, 0});
        auto events = Step();
        for (const auto& e : events)
            if (e.find(" hit ") != std::string::npos) firstContact.push_back(e);
    }
    // Step returns its events sorted, which fixes the order of the two sides.
    EXPECT_EQ(firstContact, (V{"Crate hit Ram", "Ram hit Crate"}));
    EXPECT_GT(pushed->velocity.x, 1.0f); // carried along at the ram's speed (6 m/s)
    for (int i = 0; i < 10; ++i) {
        ram->MovePosition(ram->position() + Vector3{0.1f, 0, 0});
        Step();
    }
    // Unit boxes that just touch have centres 1 apart; 0.9 allows for a slight overlap.
    EXPECT_GT(pushed->position().x, ram->position().x + 0.9f); // kept ahead, not overlapped
    EXPECT_NEAR(pushed->position().y, 2.0f, 1e-3f);
}

TEST_F(BodyTest, KinematicBodyMovedIntoAStaticColliderCollides) {
    Box("Wall", {0, 2, 0});
    Rigidbody* ram = Body(Box("Ram", {-3, 2, 0}));
    ram->isKinematic = true;
    int hits = 0;
    for (int i = 0; i < 40; ++i) {
        // Moved through the transform this time, not by MovePosition; the contact must be found
        // all the same.
        ram->transform()->SetPosition(ram->position() + Vector3{0.1f, 0, 0});
        auto events = Step();
        hits += CountOf(events, "Ram hit Wall") + CountOf(events, "Wall hit Ram");
    }
    // One callback for each side, once, although the boxes overlap for many frames.
    EXPECT_EQ(hits, 2);
    // 40 moves of 0.1 from -3 end at 1, straight through the wall.
    EXPECT_NEAR(ram->position().x, 1.0f, 1e-4f); // kinematic: never pushed back
}

TEST_F(BodyTest, TwoKinematicBodiesDoNotCollide) {
    Body(Box("A", {0, 2, 0}))->isKinematic = true;
    // The boxes overlap by half a unit. Both hang clear of the floor, as a kinematic body does
    // collide with static colliders.
    Body(Box("B", {0.5f, 2, 0}))->isKinematic = true;
    EXPECT_EQ(Step(), V{});
}

TEST_F(BodyTest, ConstraintsFreezeAxes) {
    Rigidbody* held = Body(Sphere("Held", {0, 3, 0}));
    held->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    held->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    held->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Frames(30);
    // Gravity is still on, so only the frozen axis holds the height, while x moves freely: 1 m/s
    // for half a second.
    EXPECT_NEAR(held->position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(held->position().x, 0.5f, 1e-3f);
    EXPECT_EQ(held->rotation(), Quaternion::identity());
}

TEST_F(BodyTest, BodiesStandStillWhileTimeIsStopped) {
    Rigidbody* rb = Body(Sphere("Ball", {0, 3, 0}));
    Time::SetTimeScale(0.0f);
    rb->AddForce({0, 0, 60});
    Frames(10);
    // Neither gravity nor the pending force may act in a frame of zero length.
    EXPECT_EQ(rb->position(), Vector3(0, 3, 0));
    Time::SetTimeScale(1.0f);
    Frames(1);
    EXPECT_LT(rb->position().y, 3.0f);
    EXPECT_NEAR(rb->velocity.z, 1.0f, 1e-4f); // the force waited for a step with time in it
}

TEST_F(BodyTest, KnockedAwayBodyFliesAndLandsOnTheGround) {
    // A monster standing on the ground is thrown back and up with a spin.
    GameObject* monster = Object("Monster", {0, 0.5f, 0});
    monster->AddComponent<BoxCollider>();
    Rigidbody* rb = monster->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    // Stands as a kinematic body for a few frames first, so the throw also covers the switch to a
    // dynamic one.
    Frames(5);
    rb->isKinematic = false;
    // For a mass of 1 this is 250 / 60, about 4.2 m/s backwards along -z.
    rb->AddForce(-monster->transform()->forward() * 250.0f, ForceMode::Force);
    // 4 m/s upwards rises about 0.8 m, from 0.5 to roughly 1.3, which is why `highest` must pass
    // 1.
    rb->AddForce(Vector3::up() * 4.0f, ForceMode::VelocityChange);
    rb->AddTorque(Vector3::right() * -100.0f);
    float highest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        highest = Mathf::Max(highest, rb->position().y);
        // Checked in each frame, because a tumbling box could sink a corner into the floor and
        // come out again before the end.
        EXPECT_GT(monster->GetComponent<BoxCollider>()->bounds().min().y, -0.05f) << "frame " << i;
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_LT(rb->position().z, -2.0f);
    EXPECT_NEAR(monster->GetComponent<BoxCollider>()->bounds().min().y, 0.0f, 0.02f);
    EXPECT_LT(rb->velocity.magnitude(), 0.05f);
}

TEST_F(BodyTest, PinTicksAgainstPegsOfATurningWheel) {
    GameObject* wheel = Object("Wheel", {0, 5, 0}, nullptr, false);
    for (int i = 0; i < 4; ++i) {
        // The offset of 0.7 rad, about 40 degrees, keeps the pegs away from the pin at the top of
        // the wheel when the test starts.
        float a = static_cast<float>(i) * 90.0f * Mathf::Deg2Rad + 0.7f;
        GameObject* peg =
            Object("Peg", {2.0f * std::cos(a), 5 + 2.0f * std::sin(a), 0}, wheel->transform(), false);
        peg->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    }
    GameObject* pin = Object("Pin", {0, 7, 0});
    pin->AddComponent<SphereCollider>()->SetRadius(0.2f);
    Rigidbody* rb = pin->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->constraints = RigidbodyConstraints::FreezeAll;
    for (int i = 0; i < 60; ++i) {
        // 60 turns of 6 degrees make one full round, so each of the four pegs passes the pin once
        // and ends where it began.
        wheel->transform()->Rotate({0, 0, 6});
        Frames(1);
    }
    // The pegs share one name and log nothing themselves, so this counts the pin's contacts with
    // all four.
    EXPECT_EQ(CountOf(all, "Pin hit Peg"), 4);
    EXPECT_EQ(CountOf(all, "Pin part Peg"), 4);
    // FreezeAll keeps the pin exactly in place, yet it still reports its contacts.
    EXPECT_EQ(pin->transform()->position(), Vector3(0, 7, 0));
}

} // namespace
} // namespace physics_test
