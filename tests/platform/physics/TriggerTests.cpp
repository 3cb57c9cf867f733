// Trigger enter/stay/exit for colliders moved by code, layer filtering,
// disabling, destruction and changes made from inside callbacks.
#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

// A sphere of radius 0.5 passing through a unit box at the origin, one position per frame.
struct PassStep {
    float x;
    V expected;
};
const std::vector<PassStep> kPass = {
    {-3.0f, {}},
    {-1.2f, {}}, // 0.2 apart
    {-0.8f, {"Box enter Mover", "Mover enter Box"}},
    {0.0f, {"Box stay Mover", "Mover stay Box"}},
    {0.5f, {"Box stay Mover", "Mover stay Box"}},
    {0.9f, {"Box stay Mover", "Mover stay Box"}},
    {1.2f, {"Box exit Mover", "Mover exit Box"}},
    {3.0f, {}},
};

TEST_F(PhysicsTest, TriggerSequenceForAColliderMovedByCode) {
    Box("Box", {}, Vector3::one(), true);
    SphereCollider* mover = Sphere("Mover", {-3, 0, 0});
    for (const PassStep& s : kPass) {
        mover->transform()->SetPosition({s.x, 0, 0});
        EXPECT_EQ(Step(), s.expected) << "at x = " << s.x;
    }
}

TEST_F(PhysicsTest, TriggerSequenceWhenOnlyTheParentMoves) {
    // The collider sits on a child; the parent is moved, possibly rotated and scaled.
    Box("Box", {}, Vector3::one(), true);
    GameObject* parent = Object("Parent", {-3, 0, 0}, nullptr, false);
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = Object("Mover", {-3, 0, 0}, parent->transform());
    child->AddComponent<SphereCollider>()->SetRadius(0.25f); // 0.5 in the world
    for (const PassStep& s : kPass) {
        parent->transform()->SetPosition({s.x, 0, 0});
        parent->transform()->Rotate({0, 17, 0});
        EXPECT_EQ(Step(), s.expected) << "at x = " << s.x;
    }
}

TEST_F(PhysicsTest, PairKindsThatReportTriggers) {
    struct Case {
        bool triggerA, triggerB, bodyA;
        bool events;
    };
    const Case cases[] = {
        {true, false, false, true},  // one trigger, no rigidbody anywhere
        {false, true, false, true},  // the other one the trigger
        {true, true, false, true},   // two triggers
        {true, false, true, true},   // with a rigidbody
        {false, false, false, false} // two plain colliders without bodies touch silently
    };
    for (const Case& c : cases) {
        World w;
        w.AddSystem<PhysicsWorld>(w);
        std::vector<std::string> events;
        GameObject* a = GameObject::Create("A");
        a->AddComponent<ContactLog>(&events);
        a->AddComponent<BoxCollider>()->SetTrigger(c.triggerA);
        if (c.bodyA) a->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* b = GameObject::Create("B");
        b->transform()->SetPosition({0.5f, 0, 0});
        b->AddComponent<ContactLog>(&events);
        b->AddComponent<SphereCollider>()->SetTrigger(c.triggerB);
        w.Frame(kFrame);
        EXPECT_EQ(!events.empty(), c.events) << c.triggerA << c.triggerB << c.bodyA;
        if (c.events) {
            EXPECT_EQ(Sorted(events), (V{"A enter B", "B enter A"}));
        }
    }
}

TEST_F(PhysicsTest, StaysNeedABodyAControllerOrMovement) {
    // A trigger zone and, overlapping it, one object of each kind, all standing still.
    Box("Zone", {}, {10, 1, 1}, true);
    Sphere("Scenery", {-4, 0, 0});
    Sphere("Body", {-2, 0, 0})->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    Object("Walker", {0, -1, 0})->AddComponent<CharacterController>();
    SphereCollider* mover = Sphere("Mover", {2, 0, 0});
    EXPECT_EQ(Step().size(), 8u); // four enters on each side
    const V stays = {"Body stay Zone", "Walker stay Zone", "Zone stay Body", "Zone stay Walker"};
    EXPECT_EQ(Step(), stays);
    mover->transform()->SetPosition({2.1f, 0, 0});
    V withMover = stays;
    withMover.insert(withMover.end(), {"Mover stay Zone", "Zone stay Mover"});
    EXPECT_EQ(Step(), Sorted(withMover));
    EXPECT_EQ(Step(), stays);
}

TEST_F(PhysicsTest, LayerNamesAndMask) {
    PhysicsLayers::SetName(8, "Card");
    PhysicsLayers::SetName(18, "Zone");
    EXPECT_EQ(PhysicsLayers::NameToLayer("Card"), 8);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Zone"), 18);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Nothing"), -1);
    EXPECT_EQ(PhysicsLayers::LayerToName(8), "Card");
    EXPECT_EQ(PhysicsLayers::LayerToName(3), "");
    EXPECT_EQ(PhysicsLayers::LayerToName(40), "");
    EXPECT_EQ(PhysicsLayers::GetMask({"Card", "Zone", "Nothing"}), (1u << 8) | (1u << 18));
}

TEST_F(PhysicsTest, LayerMatrixFiltersTriggers) {
    BoxCollider* box = Box("Box", {}, Vector3::one(), true);
    SphereCollider* mover = Sphere("Mover", {0.5f, 0, 0});
    box->gameObject()->SetLayer(8);
    mover->gameObject()->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_EQ(Step(), V{});
    EXPECT_EQ(Step(), V{});

    // Allowed again while overlapping: enter on the next step.
    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_EQ(Step(), (V{"Box enter Mover", "Mover enter Box"}));
    EXPECT_EQ(Step(), V{}); // both rest: no stays

    // Moving the mover to an ignored layer ends the contact.
    mover->gameObject()->SetLayer(10);
    Physics::IgnoreLayerCollision(8, 10);
    EXPECT_EQ(Step(), (V{"Box exit Mover", "Mover exit Box"}));
    EXPECT_EQ(Step(), V{});
}

TEST_F(PhysicsTest, DisabledColliderExitsOnceAndEntersOnlyWhenEnabledAgain) {
    Box("Box", {}, Vector3::one(), true);
    SphereCollider* mover = Sphere("Mover", {0.5f, 0, 0});
    EXPECT_EQ(Step(), (V{"Box enter Mover", "Mover enter Box"}));

    mover->SetEnabled(false);
    EXPECT_EQ(Step(), (V{"Box exit Mover", "Mover exit Box"}));
    mover->transform()->SetPosition({0.3f, 0, 0}); // moving while disabled changes nothing
    EXPECT_EQ(Step(), V{});
    EXPECT_EQ(Step(), V{});

    mover->SetEnabled(true);
    EXPECT_EQ(Step(), (V{"Box enter Mover", "Mover enter Box"}));

    // Off and on again within one frame: the contact restarts in that step.
    mover->SetEnabled(false);
    mover->SetEnabled(true);
    EXPECT_EQ(Step(), (V{"Box enter Mover", "Box exit Mover", "Mover enter Box", "Mover exit Box"}));
    EXPECT_EQ(Step(), V{});

    // Re-enabled far away: nothing until it overlaps anew.
    mover->SetEnabled(false);
    mover->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(Step(), (V{"Box exit Mover", "Mover exit Box"}));
    mover->SetEnabled(true);
    EXPECT_EQ(Step(), V{});
    mover->transform()->SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Step(), (V{"Box enter Mover", "Mover enter Box"}));
}

TEST_F(PhysicsTest, DeactivatedObjectEndsItsContactsWithoutHearingOfIt) {
    Box("Box", {}, Vector3::one(), true);
    SphereCollider* mover = Sphere("Mover", {0.5f, 0, 0});
    Step();
    mover->gameObject()->SetActive(false);
    EXPECT_EQ(Step(), V{"Box exit Mover"});
    EXPECT_EQ(Step(), V{});
    mover->gameObject()->SetActive(true);
    EXPECT_EQ(Step(), (V{"Box enter Mover", "Mover enter Box"}));
}

// Destroys its own object in Update, before the frame's physics step.
struct SelfDestruct : Component {
    bool armed = false;
    void Update() override {
        if (armed) Object::Destroy(gameObject());
    }
};

TEST_F(PhysicsTest, ObjectDestroyedMidContactEndsItsContactsSilently) {
    Box("Box", {}, Vector3::one(), true);
    SphereCollider* mover = Sphere("Mover", {0.5f, 0, 0});
    auto* fuse = mover->gameObject()->AddComponent<SelfDestruct>();
    Step();
    fuse->armed = true;
    EXPECT_EQ(Step(), V{});
    EXPECT_EQ(physics.contactCount(), 0);
    EXPECT_EQ(Step(), V{});
}

// Destroys the other object from inside its own callback.
struct DestroyOther : Component {
    int enters = 0;
    void OnTriggerEnter(Collider* other) override {
        ++enters;
        Object::Destroy(other->gameObject());
    }
};

TEST_F(PhysicsTest, ObjectDestroyedInsideACallbackHearsNothingMore) {
    // The box is created first, so it hears the contact first and destroys the mover.
    BoxCollider* box = Box("Box", {}, Vector3::one(), true);
    auto* killer = box->gameObject()->AddComponent<DestroyOther>();
    SphereCollider* mover = Sphere("Mover", {0.5f, 0, 0});
    Ref<GameObject> moverRef = mover->gameObject();
    EXPECT_EQ(Step(), V{"Box enter Mover"});
    EXPECT_FALSE(moverRef);
    EXPECT_EQ(killer->enters, 1);
    // Freed at the end of that frame; its contact ended silently and nothing refers to it.
    EXPECT_EQ(physics.contactCount(), 0);
    EXPECT_EQ(Step(), V{});
}

TEST_F(PhysicsTest, ObjectDestroyedAfterTheStepLeavesNoDanglingContact) {
    BoxCollider* box = Box("Box", {}, Vector3::one(), true);
    SphereCollider* mover = Sphere("Mover", {0.5f, 0, 0});
    Step();
    // Destroyed and freed outside any frame: teardown-style immediate destruction.
    world.DestroyImmediate(mover->gameObject());
    EXPECT_EQ(physics.contactCount(), 0);
    EXPECT_EQ(Step(), V{});
    Sphere("Second", {0.4f, 0, 0});
    EXPECT_EQ(Step(), (V{"Box enter Second", "Second enter Box"}));
    EXPECT_EQ(box->gameObject()->name(), "Box");
}

// Reacts to its first contact by disabling its own collider and creating a new
// trigger on top of the other collider.
struct Rearranger : Component {
    std::vector<std::string>* log = nullptr;
    bool done = false;
    void OnTriggerEnter(Collider* other) override {
        if (done) return;
        done = true;
        GetComponent<Collider>()->SetEnabled(false);
        GameObject* go = GameObject::Create("Spawned");
        go->transform()->SetPosition(other->transform()->position());
        go->AddComponent<ContactLog>(log);
        go->AddComponent<SphereCollider>()->SetTrigger(true);
    }
};

TEST_F(PhysicsTest, CallbacksMayDisableAndAddColliders) {
    Box("Box", {}, Vector3::one(), true);
    SphereCollider* mover = Sphere("Mover", {0.5f, 0, 0});
    mover->gameObject()->AddComponent<Rearranger>()->log = &log;
    EXPECT_EQ(Step(), (V{"Box enter Mover", "Mover enter Box"}));
    // The disabled mover leaves; the new trigger enters on the next step.
    EXPECT_EQ(Step(), (V{"Box enter Spawned", "Box exit Mover", "Mover exit Box", "Spawned enter Box"}));
}

TEST_F(PhysicsTest, CallbacksReachTheRigidbodyOnAParent) {
    Box("Box", {}, Vector3::one(), true);
    GameObject* body = Object("Body", {0.5f, 0, 0});
    body->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* part = Object("Part", {0.5f, 0, 0}, body->transform());
    part->AddComponent<SphereCollider>();
    // Without a rigidbody the parent hears nothing.
    GameObject* plainParent = Object("Plain", {-0.4f, 0, 0});
    Object("Leaf", {-0.4f, 0, 0}, plainParent->transform())->AddComponent<SphereCollider>()->SetRadius(0.2f);

    EXPECT_EQ(Step(),
              (V{"Body enter Box", "Box enter Leaf", "Box enter Part", "Leaf enter Box", "Part enter Box"}));
    body->transform()->SetPosition({4, 0, 0});
    EXPECT_EQ(Step(), (V{"Body exit Box", "Box exit Part", "Part exit Box"}));
}

TEST_F(PhysicsTest, TriggersStillUpdateWithTimeStopped) {
    Box("Box", {}, Vector3::one(), true);
    SphereCollider* mover = Sphere("Mover", {-3, 0, 0});
    Time::SetTimeScale(0.0f);
    mover->transform()->SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Step(), (V{"Box enter Mover", "Mover enter Box"}));
    mover->transform()->SetPosition({0.4f, 0, 0});
    EXPECT_EQ(Step(), (V{"Box stay Mover", "Mover stay Box"}));
    mover->transform()->SetPosition({3, 0, 0});
    EXPECT_EQ(Step(), (V{"Box exit Mover", "Mover exit Box"}));
}

TEST_F(PhysicsTest, ResizedColliderIsSeenWithoutMoving) {
    BoxCollider* box = Box("Box", {}, Vector3::one(), true);
    Sphere("Mover", {1.5f, 0, 0});
    EXPECT_EQ(Step(), V{});
    box->SetSize({3, 1, 1});
    EXPECT_EQ(Step(), (V{"Box enter Mover", "Mover enter Box"}));
    box->SetCenter({0, 5, 0});
    EXPECT_EQ(Step(), (V{"Box exit Mover", "Mover exit Box"}));
}

TEST_F(PhysicsTest, ManyMoversAmongStaticCollidersMatchABruteForceCount) {
    // A crowd crossing a field of static triggers, including some too large for the
    // grid; every other mover is continuous.
    physics.SetCellSize(2.0f);
    std::vector<SphereCollider*> movers;
    for (int i = 0; i < 30; ++i) {
        auto* s = Sphere("M", {static_cast<float>(i % 6) - 3.0f, 0, static_cast<float>(i / 6) - 36.0f}, 0.4f);
        s->SetContinuous(i % 2 == 0);
        movers.push_back(s);
    }
    std::vector<Collider*> statics;
    for (int i = 0; i < 200; ++i) {
        float x = static_cast<float>((i * 37) % 9) - 4.0f, z = static_cast<float>((i * 53) % 70) - 35.0f;
        statics.push_back(Box("S", {x, 0, z}, {0.8f, 1, 0.8f}, true));
    }
    statics.push_back(Box("Long", {2.5f, 0, 0}, {1, 1, 300}, true));
    log.clear();
    int expectedEnters = 0;
    std::vector<std::vector<bool>> inside(movers.size(), std::vector<bool>(statics.size(), false));
    std::vector<Vector3> before(movers.size());
    for (int frame = 0; frame < 120; ++frame) {
        for (size_t m = 0; m < movers.size(); ++m) {
            before[m] = movers[m]->worldShape().center;
            Vector3 p = movers[m]->transform()->position();
            movers[m]->transform()->SetPosition(p + Vector3{frame % 40 < 20 ? 0.05f : -0.05f, 0, 0.6f});
        }
        std::vector<WorldShape> staticShapes;
        for (Collider* s : statics)
            staticShapes.push_back(s->worldShape());
        for (size_t m = 0; m < movers.size(); ++m)
            for (size_t s = 0; s < statics.size(); ++s) {
                WorldShape shape = movers[m]->worldShape();
                bool now = shapes::Overlap(shape, staticShapes[s]);
                // A continuous one apart before and after, but met on the way: entered (and left).
                Vector3 motion = shape.center - before[m];
                shape.Translate(-motion);
                bool passed = movers[m]->isContinuous() && !now && !inside[m][s] &&
                              shapes::SweepOverlap(shape, motion, staticShapes[s]);
                if ((now && !inside[m][s]) || passed) ++expectedEnters;
                inside[m][s] = now;
            }
        world.Frame(kFrame);
    }
    int enters = 0;
    for (const std::string& e : log)
        enters += e.rfind("M enter", 0) == 0 ? 1 : 0;
    EXPECT_GT(expectedEnters, 100);
    EXPECT_EQ(enters, expectedEnters);
}

} // namespace
} // namespace physics_test
