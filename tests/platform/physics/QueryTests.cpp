// Raycasts and overlap queries.
#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

// Checks ray and overlap queries against a small row of colliders on the z axis, plus one sphere
// off to the side. SetUp builds that scene before each test, and the tests compare names,
// distances and counts worked out by hand from it. The queries run without any physics step after
// objects are placed or moved. Two tests also create a World of their own, which takes over as the
// current one, so the order of creating, querying and switching back matters there.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        Box("Trigger", {0, 0, 3}, Vector3::one(), true)->gameObject()->SetLayer(4);
        Box("Near", {0, 0, 5})->gameObject()->SetLayer(1);
        Box("Far", {0, 0, 10})->gameObject()->SetLayer(2);
        Sphere("Aside", {3, 0, 5});
    }
    // Runs along +z through Trigger, Near and Far, whose front faces lie at z = 2.5, 4.5 and 9.5.
    // Aside sits at x = 3 and is missed until a test moves it.
    const Ray forward{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(QueryTest, RaycastHitsTheNearestAcceptedCollider) {
    struct Case {
        const char* label;
        float maxDistance;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected; // nullptr: no hit
        float distance;
    };
    // A distance is the box centre minus half an edge, such as 5 - 0.5 = 4.5 for Near. A range of
    // 4 therefore stops short of Near, and with triggers ignored nothing closer is left to hit.
    const Case cases[] = {
        {"triggers by default", Mathf::Infinity, Physics::AllLayers, QueryTriggerInteraction::UseGlobal,
         "Trigger", 2.5f},
        {"triggers ignored", Mathf::Infinity, Physics::AllLayers, QueryTriggerInteraction::Ignore, "Near",
         4.5f},
        {"layer 2 only", Mathf::Infinity, 1u << 2, QueryTriggerInteraction::Collide, "Far", 9.5f},
        {"too short", 4.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore, nullptr, 0},
        {"no layer", Mathf::Infinity, 0u, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast(forward, hit, c.maxDistance, c.mask, c.triggers);
        // Asserted rather than expected, because a wrong result here would let the checks below
        // read hit.collider without a hit.
        ASSERT_EQ(found, c.expected != nullptr) << c.label;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expected) << c.label;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.label;
        // The ray starts at the origin with a unit direction along z, so the z of the hit point
        // equals the distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f) << c.label;
        EXPECT_EQ(hit.normal, Vector3(0, 0, -1)) << c.label;
        EXPECT_EQ(hit.transform(), hit.collider->transform()) << c.label;
    }
    // The global switch decides for UseGlobal.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
}

TEST_F(QueryTest, RaycastSeesObjectsMovedThisFrameAndSkipsDisabledOnes) {
    GameObject* mover = GameObject::Find("Aside");
    mover->transform()->SetPosition({0, 0, 1}); // no physics step since
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.collider->gameObject(), mover);
    // The sphere has radius 0.5, so centred at z = 1 its near side is at 0.5, in front of Trigger.
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
    mover->GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Trigger");
    // A ray starting inside a collider does not hit it.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 5}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
    std::vector<RaycastHit> hits;
    ASSERT_EQ(Physics::RaycastAll(forward, hits), 3);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "Trigger");
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "Near");
    EXPECT_EQ(hits[2].collider->gameObject()->name(), "Far");
    // Ignoring triggers drops Trigger and the range of 6 drops Far at 9.5, which leaves Near.
    EXPECT_EQ(Physics::RaycastAll(forward, hits, 6.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore),
              1);
}

TEST_F(QueryTest, RaycastAgainstEachShape) {
    // A new World becomes the current one, so the objects created below land in it and not in the
    // fixture's scene. The rays are sent to its own PhysicsWorld.
    World w;
    w.AddSystem<PhysicsWorld>(w);
    GameObject* a = GameObject::Create("Ball");
    a->transform()->SetPosition({0, 0, 10});
    a->AddComponent<SphereCollider>()->SetRadius(2.0f);
    GameObject* b = GameObject::Create("Pill");
    b->transform()->SetPosition({5, 0, 10});
    auto* pill = b->AddComponent<CapsuleCollider>();
    pill->SetDirection(2); // along z: the ray meets the end cap
    pill->SetHeight(4.0f);
    GameObject* c = GameObject::Create("Turned");
    c->transform()->SetPositionAndRotation({-5, 0, 10}, Quaternion::Euler(0, 45, 0));
    c->AddComponent<BoxCollider>();
    struct Case {
        Vector3 origin;
        const char* expected;
        float distance;
    };
    // Pill spans z = 8 to 12 with its cap centred at 8.5. A ray 0.49 off the axis meets that cap
    // of radius 0.5 later, at 8.5 - sqrt(0.0099), about 8.40. Turned points an edge at the ray,
    // half a diagonal (0.707) before its centre.
    const Case cases[] = {{{0, 0, 0}, "Ball", 8.0f},
                          {{5, 0, 0}, "Pill", 8.0f},
                          {{5, 0.49f, 0}, "Pill", 8.0f + 0.5f - std::sqrt(0.25f - 0.49f * 0.49f)},
                          {{-5, 0, 0}, "Turned", 10.0f - std::sqrt(0.5f)}};
    for (const Case& k : cases) {
        RaycastHit hit;
        ASSERT_TRUE(w.GetSystem<PhysicsWorld>()->Raycast(Ray(k.origin, {0, 0, 1}), hit)) << k.expected;
        EXPECT_EQ(hit.collider->gameObject()->name(), k.expected);
        EXPECT_NEAR(hit.distance, k.distance, 1e-3f) << k.expected;
    }
}

TEST_F(QueryTest, OverlapQueries) {
    std::vector<Collider*> found;
    // The sphere covers z = 3.4 to 4.6, just past Trigger's back face at 3.5 and Near's front face
    // at 4.5.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 0.6f, found), 2); // Trigger and Near
    EXPECT_EQ(
        Physics::OverlapSphere({0, 0, 4}, 0.6f, found, Physics::AllLayers, QueryTriggerInteraction::Ignore),
        1);
    EXPECT_EQ(found[0]->gameObject()->name(), "Near");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 0.6f, found, 1u << 4), 1);
    // The list is replaced by a query, not appended to: Near from the call before is gone.
    EXPECT_EQ(found[0]->gameObject()->name(), "Trigger");

    // A thin box turned 45 degrees reaches the sphere at x = 3 only when turned.
    EXPECT_EQ(Physics::OverlapBox({1.5f, 0, 6.5f}, {2, 0.1f, 0.1f}, found), 0);
    // The turn swings the long end from (3.5, 6.5) in x and z to about (2.9, 5.1), inside the
    // sphere at (3, 5).
    EXPECT_EQ(Physics::OverlapBox({1.5f, 0, 6.5f}, {2, 0.1f, 0.1f}, found, Quaternion::Euler(0, 45, 0)), 1);
    EXPECT_EQ(found[0]->gameObject()->name(), "Aside");

    EXPECT_TRUE(Physics::CheckSphere({3, 0.9f, 5}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({3, 1.1f, 5}, 0.5f));
    // The size is given as half extents: 7.5 ± 2.1 reaches both Near's back face at 5.5 and Far's
    // front face at 9.5, while ± 1.9 fits between them.
    EXPECT_TRUE(Physics::CheckBox({0, 0, 7.5f}, {0.5f, 0.5f, 2.1f}));
    EXPECT_FALSE(Physics::CheckBox({0, 0, 7.5f}, {0.5f, 0.5f, 1.9f}));
    EXPECT_EQ(Physics::OverlapCapsule({0, 0, 2}, {0, 0, 11}, 0.1f, found), 3);
}

TEST_F(QueryTest, FacadeWithoutAWorldFindsNothing) {
    // Kept because destroying the inner world does not bring the earlier one back. The last lines
    // make it current again and show that its colliders can still be found.
    World* saved = World::Current();
    {
        // A world that has been torn down leaves no current world behind.
        World other;
    }
    EXPECT_EQ(World::Current(), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(forward, hit));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_EQ(PhysicsLayers::NameToLayer("Card"), -1);
    saved->MakeCurrent();
    EXPECT_TRUE(Physics::Raycast(forward, hit));
}

} // namespace
} // namespace physics_test
