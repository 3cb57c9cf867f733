/*
 * Checks how a chain of parents turns local positions, rotations and scales into world ones, and
 * how a version number tells that a pose has changed. The tests build small hierarchies in the
 * fixture's world, move one transform and read poses back through another, where a stale cached
 * value would show. Order matters most in the version test: its moves add up, and the last checks
 * depend on where they left the chain.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/MathAsserts.h"

#include "platform/core/World.h"

using namespace engine;

namespace {
// Taking Vector3 by value lets the tests pass brace lists such as {12, 0, 0}.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    mp_test::ExpectNear(a, b, eps);
}

class TransformTest : public ::testing::Test {
protected:
    World world;
};
} // namespace

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Transform* p = GameObject::Create("P")->transform();
    Transform* c = GameObject::Create("C", p)->transform();
    p->SetPosition({10, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 90, 0));
    p->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: local (0,0,1) doubles to (0,0,2), the yaw turns that to
    // (2,0,0), and adding (10,0,0) gives (12,0,0).
    ExpectNear(c->position(), {12, 0, 0}); // forward of a 90 degree yaw is +X
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
    ExpectNear(p->TransformPoint({0, 1, 0}), {10, 2, 0});
    // Moving the parent moves the cached child.
    p->SetPosition({0, 0, 0});
    // The child was read before this move, so a cached pose that was not dropped would still say
    // 12.
    ExpectNear(c->position(), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsWorldPose) {
    Transform* p = GameObject::Create("P")->transform();
    p->SetPosition({5, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 45, 0));
    Transform* a = GameObject::Create("A")->transform();
    a->SetPosition({1, 2, 3});
    // With true the world position stays and the local one is recomputed; with false, as for b
    // below, the local numbers stay and the world pose shifts with the new parent.
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 2, 3});
    Transform* b = GameObject::Create("B")->transform();
    b->SetPosition({1, 2, 3});
    b->SetParent(p, false);
    ExpectNear(b->localPosition(), {1, 2, 3});
    ExpectNear(b->position(), p->TransformPoint({1, 2, 3}));
}

TEST_F(TransformTest, SiblingOrderFindAndCycles) {
    Transform* p = GameObject::Create("P")->transform();
    Transform* a = GameObject::Create("A", p)->transform();
    Transform* b = GameObject::Create("B", p)->transform();
    Transform* c = GameObject::Create("C", b)->transform();
    EXPECT_EQ(a->GetSiblingIndex(), 0);
    b->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), b);
    // The path starts below p, so p's own name is not in it. A missing last part gives null, not
    // the deepest match.
    EXPECT_EQ(p->Find("B/C"), c);
    EXPECT_EQ(p->Find("B/X"), nullptr);
    p->SetParent(c); // would make a cycle: ignored
    EXPECT_EQ(p->parent(), nullptr);
    // c is a grandchild of p, so the check has to walk further up than the direct parent.
    EXPECT_TRUE(c->IsChildOf(p));
}

TEST_F(TransformTest, EveryMoveAboveAChangesItsVersionAndPoseEvenUnread) {
    // A chain root > mid > leaf, and a sibling of mid: moves anywhere above a transform
    // change its version and world pose, read or not in between; moves beside or below
    // it leave it alone.
    Transform* root = GameObject::Create("Root")->transform();
    Transform* mid = GameObject::Create("Mid", root)->transform();
    Transform* leaf = GameObject::Create("Leaf", mid)->transform();
    Transform* other = GameObject::Create("Other", root)->transform();
    struct Case {
        const char* what;
        std::function<void()> move;
        bool leafChanges;
        bool readBetween;
    };
    // The cases run in this order on the same objects. The second moves root again while leaf is
    // still unread: an update that stops at transforms already marked stale would miss that
    // version change.
    const Case cases[] = {
        {"root, leaf unread",
         [&] {
             root->SetLocalPosition({1, 0, 0});
         },
         true, false},
        {"root again, leaf still unread",
         [&] {
             root->SetLocalPosition({2, 0, 0});
         },
         true, false},
        {"mid, after a read",
         [&] {
             mid->SetLocalPosition({0, 1, 0});
         },
         true, true},
        {"leaf itself",
         [&] {
             leaf->SetLocalPosition({0, 0, 1});
         },
         true, true},
        {"a sibling of mid",
         [&] {
             // This must leave leaf alone now, but the offset counts later, once leaf hangs under
             // other.
             other->SetLocalPosition({5, 5, 5});
         },
         false, true},
        {"reparented to other", [&] { leaf->SetParent(other, false); }, true, false},
    };
    for (const Case& c : cases) {
        if (c.readBetween) (void)leaf->position();
        uint32_t before = leaf->version();
        c.move();
        EXPECT_EQ(leaf->version() != before, c.leafChanges) << c.what;
    }
    // The world pose follows every move: root (2,0,0) + other (5,5,5) + leaf (0,0,1).
    ExpectNear(leaf->position(), {7, 5, 6});
    // Two moves with no read between them; only the last may count, so x is -1 + 5 = 4.
    root->SetLocalPosition({0, 0, 0});
    root->SetLocalPosition({-1, 0, 0});
    ExpectNear(leaf->position(), {4, 5, 6});
}

TEST_F(TransformTest, LookAtAndVersionBumps) {
    Transform* t = GameObject::Create("T")->transform();
    Transform* child = GameObject::Create("C", t)->transform();
    uint32_t v = child->version();
    t->SetPosition({0, 0, 0});
    t->LookAt(Vector3{0, 0, -5});
    ExpectNear(t->forward(), {0, 0, -1});
    // The child itself was never touched; its version rises because its parent moved and turned.
    EXPECT_GT(child->version(), v);
}

TEST_F(TransformTest, RotationsAreKeptUnitLength) {
    Transform* t = GameObject::Create("T")->transform();
    t->SetLocalRotation(Quaternion(0.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_FLOAT_EQ(t->localRotation().w, 1.0f);
    // The length of (0,3,0,4) is 5, so y becomes 3/5 and w 4/5.
    t->SetLocalPositionAndRotation({1, 2, 3}, Quaternion(0.0f, 3.0f, 0.0f, 4.0f));
    EXPECT_NEAR(t->localRotation().y, 0.6f, 1e-6f);
    EXPECT_NEAR(t->localRotation().w, 0.8f, 1e-6f);
    // Thousands of small turns in a row do not drift away from unit length.
    for (int i = 0; i < 20000; ++i)
        t->Rotate({0.37f, 1.1f, -0.23f});
    // The dot product of a quaternion with itself is its squared length.
    EXPECT_NEAR(Quaternion::Dot(t->localRotation(), t->localRotation()), 1.0f, 1e-5f);
}
