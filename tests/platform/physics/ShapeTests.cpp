// Exact overlap and penetration tests between world shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/WorldShape.h"

namespace {

using namespace engine;

// Tests the geometry functions on WorldShape values alone, with no world or game objects involved.
// Most cases place two shapes a little inside or outside the distance at which they touch, so a
// small error in a formula flips the result. Overlap gives yes or no, Collide adds normal, depth
// and point, and the two are checked against each other where both apply. The last test has no
// hand-worked answers: it compares SweepOverlap with many Overlap calls along the same path.
const WorldShape kUnitBox = WorldShape::Box({}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});

TEST(ShapeTest, OrientedBoxesOverlapOnlyWhereTheyReallyTouch) {
    struct Case {
        const char* label;
        Vector3 center;
        Quaternion rotation;
        bool overlap;
    };
    const float s2 = std::sqrt(2.0f);
    // The first two rows straddle the touching distance 0.5 + 0.5 = 1. On the diagonal the limit
    // is about 1.207: centres at (1, 1) are 1.414 apart and miss, at (0.8, 0.8) they are 1.131
    // apart and touch.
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
        // Swapping the arguments must not change the answer, whichever box supplies the separating
        // axis.
        EXPECT_EQ(shapes::Overlap(b, kUnitBox), c.overlap) << c.label;
    }
    // Two edges crossing: only the cross product of the edges separates these two.
    WorldShape a = WorldShape::Box({}, Quaternion::Euler(0, 0, 45), {0.5f, 0.5f, 0.5f});
    // Box a has its top edge along z at y = 0.707 and the other its bottom edge along x, 0.707
    // below its centre. They meet at a centre height of sqrt(2), so 0.05 either way decides.
    EXPECT_FALSE(shapes::Overlap(
        a, WorldShape::Box({0, s2 + 0.05f, 0}, Quaternion::Euler(45, 0, 0), {0.5f, 0.5f, 0.5f})));
    EXPECT_TRUE(shapes::Overlap(
        a, WorldShape::Box({0, s2 - 0.05f, 0}, Quaternion::Euler(45, 0, 0), {0.5f, 0.5f, 0.5f})));
}

TEST(ShapeTest, BoxOnBoxContactPushesAlongTheFaceNormal) {
    WorldShape floor = WorldShape::Box({0, -0.5f, 0}, Quaternion::identity(), {10, 0.5f, 10});
    WorldShape crate = WorldShape::Box({2, 0.45f, 1}, Quaternion::Euler(0, 30, 0), {0.5f, 0.5f, 0.5f});
    ShapeContact c;
    // The crate's underside is at 0.45 - 0.5 = -0.05 and the floor's top at 0, giving a depth of
    // 0.05 and a contact point halfway, at -0.025. The normal points from the second shape towards
    // the first, so swapping the arguments below turns it over.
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
    // Depth is the radius minus the distance to the box, as in 0.5 - 0.4 = 0.1. With the centre
    // inside, the way out to the nearest face is added instead: 0.1 + 0.2 = 0.3. The edge rows lie
    // sqrt(0.18), about 0.424, from the edge, between the radii 0.4 and 0.45. Rows without overlap
    // leave depth and normal at zero, and those are not compared.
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
        // For two unit vectors a dot product of 1 means the same direction, so this checks the
        // sign of the normal as well.
        EXPECT_NEAR(Vector3::Dot(contact.normal, c.normal), 1.0f, 1e-4f) << c.label;
    }
}

TEST(ShapeTest, CapsulesAndSpheres) {
    WorldShape upright = WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f);
    ShapeContact c;
    // Crossing capsules at right angles, 0.9 apart.
    ASSERT_TRUE(shapes::Collide(WorldShape::Capsule({-1, 0.3f, 0.9f}, {1, 0.3f, 0.9f}, 0.5f), upright, c));
    // The segments are 0.9 apart and the radii add up to 1.0, which leaves 0.1. At a distance of
    // 1.1 the same pair is clear.
    EXPECT_NEAR(c.depth, 0.1f, 1e-5f);
    EXPECT_NEAR(c.normal.z, 1.0f, 1e-5f);
    EXPECT_FALSE(shapes::Overlap(WorldShape::Capsule({-1, 0.3f, 1.1f}, {1, 0.3f, 1.1f}, 0.5f), upright));
    // A sphere above the top cap.
    EXPECT_TRUE(shapes::Overlap(WorldShape::Sphere({0, 1.9f, 0}, 0.5f), upright));
    // The upper segment end is at y = 1, so the centre is 1.1 away, beyond the radii's sum of 1.0;
    // at 1.9 it was 0.9.
    EXPECT_FALSE(shapes::Overlap(WorldShape::Sphere({0, 2.1f, 0}, 0.5f), upright));
    // Parallel and coincident segments still give a usable normal.
    ASSERT_TRUE(shapes::Collide(upright, upright, c));
    // Identical segments are at distance zero, so no direction follows from their difference, yet
    // the normal must have unit length. The depth is the full sum of the radii.
    EXPECT_NEAR(c.normal.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(c.depth, 1.0f, 1e-5f);
}

TEST(ShapeTest, ClosestPointsAndBounds) {
    // The quarter turn puts the half length 2 along y, so the box covers x = 0.5 to 1.5 and y = -2
    // to 2.
    WorldShape box = WorldShape::Box({1, 0, 0}, Quaternion::Euler(0, 0, 90), {2, 0.5f, 0.5f});
    Vector3 mn, mx;
    box.Aabb(mn, mx);
    EXPECT_NEAR(mn.y, -2.0f, 1e-5f);
    EXPECT_NEAR(mx.x, 1.5f, 1e-5f);
    Vector3 p = shapes::ClosestPoint(box, {5, 0, 0});
    EXPECT_NEAR(p.x, 1.5f, 1e-5f);
    // A point already inside is returned as it is, not moved to the surface.
    EXPECT_EQ(shapes::ClosestPoint(box, {1, 0.2f, 0}), Vector3(1, 0.2f, 0));
    WorldShape pill = WorldShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f);
    EXPECT_NEAR(shapes::ClosestPoint(pill, {0, 5, 0}).y, 2.5f, 1e-5f);
    EXPECT_NEAR(shapes::ClosestPoint(pill, {3, 1, 0}).x, 0.5f, 1e-5f);
}

// Random shapes, one moving past the other: the sweep must agree with a dense
// sampling of the way wherever a hundredth of a metre of size decides nothing.
TEST(ShapeTest, SweepAgreesWithADenseSamplingOfTheWay) {
    // The fixed seed gives the same 400 cases on each run. An added or reordered draw shifts those
    // that follow, so a case number from a failure then means another case.
    uint32_t seed = 7;
    auto random = [&](float lo, float hi) {
        // Unsigned arithmetic wraps by definition, so the sequence does not depend on the
        // platform. The upper 24 bits are used below, which a float holds exactly.
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Builds the same shape at any place from four numbers, and grow pads or shrinks it on all
    // sides. The numbers are at least 0.05, so shrinking by 0.01 still leaves positive radii and
    // extents.
    auto make = [&](int type, Vector3 at, float grow, float s[4]) {
        if (type == 0) return WorldShape::Sphere(at, s[0] + grow);
        if (type == 1) {
            Vector3 axis = Quaternion::Euler(s[1] * 90, s[2] * 90, 0) * Vector3::up();
            return WorldShape::Capsule(at - axis * s[3], at + axis * s[3], s[0] + grow);
        }
        return WorldShape::Box(at, Quaternion::Euler(s[1] * 90, s[2] * 90, s[3] * 90),
                               Vector3{s[0], s[3], s[1] + 0.05f} * 0.5f + Vector3::one() * grow);
    };
    int hits = 0, misses = 0;
    for (int i = 0; i < 400; ++i) {
        // Nine cases in a row go through all nine pairings of sphere, capsule and box.
        int typeA = i % 3, typeB = (i / 3) % 3;
        float sa[4], sb[4];
        for (int k = 0; k < 4; ++k) {
            sa[k] = random(0.05f, 0.5f);
            sb[k] = random(0.05f, 0.5f);
        }
        // Braces evaluate their elements from left to right, which keeps the draws in a fixed
        // order; call parentheses would not promise that.
        Vector3 start{random(-2, 2), random(-1, 1), random(-3, -1)};
        Vector3 aim{random(-0.8f, 0.8f), random(-0.8f, 0.8f), random(-0.8f, 0.8f)};
        // The factor is above 1, so the path runs past the aim point near b instead of ending
        // there.
        Vector3 motion = (aim - start) * random(1.2f, 2.5f);
        WorldShape b = make(typeB, {}, 0.0f, sb);
        auto sampled = [&](float grow) {
            WorldShape bg = make(typeB, {}, grow, sb);
            // A path is at most about 12.6 m long, so samples are less than 3.2 mm apart, finer
            // than the 10 mm by which the shapes are grown or shrunk.
            for (int k = 0; k <= 4000; ++k)
                if (shapes::Overlap(make(typeA, start + motion * (static_cast<float>(k) / 4000.0f), grow, sa),
                                    bg))
                    return true;
            return false;
        };
        bool swept = shapes::SweepOverlap(make(typeA, start, 0.0f, sa), motion, b);
        // If even the shrunken shapes meet, the sweep must hit; if even the grown ones stay apart,
        // it must miss. Cases in between are too close to call and count for neither.
        if (sampled(-0.01f)) {
            EXPECT_TRUE(swept) << "case " << i;
            ++hits;
        } else if (!sampled(0.01f)) {
            EXPECT_FALSE(swept) << "case " << i;
            ++misses;
        }
    }
    // Without these totals the test could pass while nearly all cases fell in the undecided band.
    EXPECT_GT(hits, 80);
    EXPECT_GT(misses, 80);
}

} // namespace
