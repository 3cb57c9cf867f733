/*
 * Pins down the conventions and edge cases of the math types: rotation directions and order, angle
 * wrapping, degenerate ranges, projection depth, curve wrapping and box limits. The tests are
 * independent and need no world. Expected values are worked out by hand or by a second route, such
 * as a product of single-axis turns or a trip through an inverse.
 */
#include <gtest/gtest.h>

#include "support/MathAsserts.h"

#include "platform/math/AnimationCurve.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    mp_test::ExpectNear(a, b, eps);
}
} // namespace

TEST(Quaternion, ConventionsYawPitchRoll) {
    // +yaw turns forward towards right (clockwise from above); +pitch looks down; +roll tips up to the left.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::up(), Vector3::left());
    // Z, then X, then Y.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts on a vector first, so the roll of 50 comes first and the yaw of 40
    // last.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) *
                        Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
    // q and -q are the same rotation, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(q, manual)), 1.0f, 1e-5f);
}

TEST(Quaternion, EulerRoundTrip) {
    // At a pitch of 90, as in the last case, yaw and roll turn about the same axis, so many angle
    // triples describe one rotation.
    const Vector3 cases[] = {{0, 0, 0},    {10, 20, 30},  {80, 200, 350},
                             {300, 45, 0}, {0, 270, 180}, {90, 30, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // Compares the rebuilt rotations, not the angles, which may come back as a different but
        // equal triple.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Quaternion, LookRotationSlerpAndFromTo) {
    Quaternion q = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(q * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    ExpectNear(q * Vector3::up(), Vector3::up());
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::forward()) * Vector3::up(),
               Vector3::forward());
    // Opposite vectors have a zero cross product, so the turn axis cannot come from it.
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down());
}

TEST(Vector3, SignedAngleFollowsYaw) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
}

TEST(Mathf, ScalarHelpers) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // An empty range would divide by zero; the result is 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // A full step would reach 12, so it stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    // Takes the short way round through 0, with the sign giving the direction.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    // 4 is 1 past the peak at 3, so the value is on its way back at 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    // v carries the speed from call to call and must start at 0 with a new motion. The loop covers
    // ten seconds.
    float v = 0.0f, x = 0.0f;
    for (int i = 0; i < 600; ++i)
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(Matrix4x4, TrsInverseAndPerspective) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1, 2};
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
    Matrix4x4 proj = Matrix4x4::Perspective(60, 1, 1, 100);
    // Depth runs from -1 at the near plane to 1 at the far plane, for points at positive z.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
}

TEST(AnimationCurve, HermiteAndWrapModes) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(lin.Evaluate(1), 2.0f, 1e-5f);
    // Past the last key the curve holds its end value by default.
    EXPECT_NEAR(lin.Evaluate(5), 4.0f, 1e-5f);
    lin.postWrapMode = WrapMode::Loop;
    EXPECT_NEAR(lin.Evaluate(3), 2.0f, 1e-5f);
    lin.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(lin.Evaluate(3), 2.0f, 1e-5f);
    // Time 3 folds to 1 in both modes and cannot tell them apart. Time 3.5 folds back to 0.5,
    // giving 1, where Loop would take 1.5 and give 3.
    EXPECT_NEAR(lin.Evaluate(3.5f), 1.0f, 1e-5f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(1), 0.0f);
}

TEST(ColorAndBounds, ParseAndEncapsulate) {
    Color c;
    EXPECT_TRUE(Color::TryParseHex("#FF8000", c));
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-5f);
    EXPECT_FALSE(Color::TryParseHex("#GG0000", c));
    Bounds b({0, 0, 0}, {2, 2, 2});
    // The box starts at -1 to 1 on each axis; only its x side grows, to 3.
    b.Encapsulate(Vector3{3, 0, 0});
    ExpectNear(b.max(), {3, 1, 1});
    // The other box begins at x = 3, so touching faces count as an intersection.
    EXPECT_TRUE(b.Intersects(Bounds({3.5f, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(b.Contains({3.1f, 0, 0}));
}
