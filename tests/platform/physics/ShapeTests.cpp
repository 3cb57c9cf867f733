// Exact overlap and penetration tests between world shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/WorldShape.h"

namespace {

using namespace engine;

const WorldShape kUnitBox = WorldShape::Box({}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});

TEST(ShapeTest, OrientedBoxesOverlapOnlyWhereTheyReallyTouch) {
    struct Case {
        const char* label;
        Vector3 center;
        Quaternion rotation;
        bool overlap;
    };
    const float s2 = std::sqrt(2.0f);
    const Case cases[] = {
        {"side by side", {0.99f, 0, 0}, Quaternion::identity(), true},
        {"apart", {1.01f, 0, 0}, Quaternion::identity(), false},
        // Turned 45 degrees about z and placed on the diagonal: the bounding boxes overlap,
        // the boxes touch only when the centres are closer than 0.5 + sqrt(0.5) along it.
        {"diagonal, bounds only", {1.0f, 1.0f, 0}, Quaternion::Euler(0, 0, 45), false},
        {"diagonal, touching", {0.8f, 0.8f, 0}, Quaternion::Euler(0, 0, 45), true},
        // Turned about x it offers an edge along x to A's face: touch below y = 0.5 + sqrt(0.5).
        {"edge on face, apart", {0, 1.23f, 0}, Quaternion::Euler(45, 0, 0), false},
        {"edge on face, touching", {0, 1.19f, 0}, Quaternion::Euler(45, 0, 0), true},
    };
    for (const Case& c : cases) {
        WorldShape b = WorldShape::Box(c.center, c.rotation, {0.5f, 0.5f, 0.5f});
        EXPECT_EQ(shapes::Overlap(kUnitBox, b), c.overlap) << c.label;
        EXPECT_EQ(shapes::Overlap(b, kUnitBox), c.overlap) << c.label;
    }
    // Two edges crossing: only the cross product of the edges separates these two.
    WorldShape a = WorldShape::Box({}, Quaternion::Euler(0, 0, 45), {0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(shapes::Overlap(
        a, WorldShape::Box({0, s2 + 0.05f, 0}, Quaternion::Euler(45, 0, 0), {0.5f, 0.5f, 0.5f})));
    EXPECT_TRUE(shapes::Overlap(
        a, WorldShape::Box({0, s2 - 0.05f, 0}, Quaternion::Euler(45, 0, 0), {0.5f, 0.5f, 0.5f})));
}

TEST(ShapeTest, BoxOnBoxContactPushesAlongTheFaceNormal) {
    WorldShape floor = WorldShape::Box({0, -0.5f, 0}, Quaternion::identity(), {10, 0.5f, 10});
    WorldShape crate = WorldShape::Box({2, 0.45f, 1}, Quaternion::Euler(0, 30, 0), {0.5f, 0.5f, 0.5f});
    ShapeContact c;
    ASSERT_TRUE(shapes::Collide(crate, floor, c));
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(c.depth, 0.05f, 1e-5f);
    EXPECT_NEAR(c.point.x, 2.0f, 1e-4f);
    EXPECT_NEAR(c.point.z, 1.0f, 1e-4f);
    EXPECT_NEAR(c.point.y, -0.025f, 1e-4f);
    ASSERT_TRUE(shapes::Collide(floor, crate, c));
    EXPECT_NEAR(c.normal.y, -1.0f, 1e-5f);
}

TEST(ShapeTest, SpheresAndCapsulesAgainstBoxes) {
    struct Case {
        const char* label;
        WorldShape shape;
        bool overlap;
        float depth; // checked when overlapping
        Vector3 normal;
    };
    const Case cases[] = {
        {"sphere beside a face", WorldShape::Sphere({0.9f, 0, 0}, 0.5f), true, 0.1f, {1, 0, 0}},
        {"sphere off a corner", WorldShape::Sphere({0.85f, 0.85f, 0.85f}, 0.5f), false, 0, {}},
        {"sphere centre inside", WorldShape::Sphere({0, 0.4f, 0}, 0.2f), true, 0.3f, {0, 1, 0}},
        // A capsule along z passing a box edge: only its middle comes near; the end points do not.
        {"capsule past an edge", WorldShape::Capsule({0.8f, 0.8f, -1}, {0.8f, 0.8f, 1}, 0.4f), false, 0, {}},
        {"capsule grazing an edge", WorldShape::Capsule({0.8f, 0.8f, -1}, {0.8f, 0.8f, 1}, 0.45f), true,
         0.45f - std::sqrt(0.18f), Vector3(1, 1, 0).normalized()},
        {"capsule through the box",
         WorldShape::Capsule({-2, 0.3f, 0}, {2, 0.3f, 0}, 0.1f),
         true,
         0.3f,
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        ShapeContact contact;
        ASSERT_EQ(shapes::Collide(c.shape, kUnitBox, contact), c.overlap) << c.label;
        EXPECT_EQ(shapes::Overlap(kUnitBox, c.shape), c.overlap) << c.label;
        if (!c.overlap) continue;
        EXPECT_NEAR(contact.depth, c.depth, 1e-4f) << c.label;
        EXPECT_NEAR(Vector3::Dot(contact.normal, c.normal), 1.0f, 1e-4f) << c.label;
    }
}

TEST(ShapeTest, CapsulesAndSpheres) {
    WorldShape upright = WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f);
    ShapeContact c;
    // Crossing capsules at right angles, 0.9 apart.
    ASSERT_TRUE(shapes::Collide(WorldShape::Capsule({-1, 0.3f, 0.9f}, {1, 0.3f, 0.9f}, 0.5f), upright, c));
    EXPECT_NEAR(c.depth, 0.1f, 1e-5f);
    EXPECT_NEAR(c.normal.z, 1.0f, 1e-5f);
    EXPECT_FALSE(shapes::Overlap(WorldShape::Capsule({-1, 0.3f, 1.1f}, {1, 0.3f, 1.1f}, 0.5f), upright));
    // A sphere above the top cap.
    EXPECT_TRUE(shapes::Overlap(WorldShape::Sphere({0, 1.9f, 0}, 0.5f), upright));
    EXPECT_FALSE(shapes::Overlap(WorldShape::Sphere({0, 2.1f, 0}, 0.5f), upright));
    // Parallel and coincident segments still give a usable normal.
    ASSERT_TRUE(shapes::Collide(upright, upright, c));
    EXPECT_NEAR(c.normal.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(c.depth, 1.0f, 1e-5f);
}

TEST(ShapeTest, ClosestPointsAndBounds) {
    WorldShape box = WorldShape::Box({1, 0, 0}, Quaternion::Euler(0, 0, 90), {2, 0.5f, 0.5f});
    Vector3 mn, mx;
    box.Aabb(mn, mx);
    EXPECT_NEAR(mn.y, -2.0f, 1e-5f);
    EXPECT_NEAR(mx.x, 1.5f, 1e-5f);
    Vector3 p = shapes::ClosestPoint(box, {5, 0, 0});
    EXPECT_NEAR(p.x, 1.5f, 1e-5f);
    EXPECT_EQ(shapes::ClosestPoint(box, {1, 0.2f, 0}), Vector3(1, 0.2f, 0));
    WorldShape pill = WorldShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f);
    EXPECT_NEAR(shapes::ClosestPoint(pill, {0, 5, 0}).y, 2.5f, 1e-5f);
    EXPECT_NEAR(shapes::ClosestPoint(pill, {3, 1, 0}).x, 0.5f, 1e-5f);
}

} // namespace
