#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/spline/SplineComputer.h"

using namespace engine;

namespace {

void ExpectVector(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Length of the curve between two percents, measured on its evaluated positions.
float MeasuredLength(const SplineComputer& s, double from, double to, int steps = 4000) {
    float sum = 0.0f;
    Vector3 prev = s.EvaluatePosition(from);
    for (int i = 1; i <= steps; ++i) {
        Vector3 p = s.EvaluatePosition(from + (to - from) * i / steps);
        sum += Vector3::Distance(prev, p);
        prev = p;
    }
    return sum;
}

class SplineComputerTest : public ::testing::Test {
protected:
    World world;
    GameObject* go = GameObject::Create("Spline");
    SplineComputer* spline = go->AddComponent<SplineComputer>();

    // A winding road that also climbs a little.
    void MakeCurve() {
        spline->SetPoints({Vector3(0, 0, 0), Vector3(0, 0, 6), Vector3(4, 0, 11), Vector3(4, 1, 17),
                           Vector3(-2, 0, 22), Vector3(-2, 0, 30)});
    }
};

} // namespace

TEST_F(SplineComputerTest, TravelledDistanceIsArcLengthAcrossControlPoints) {
    MakeCurve();
    const float length = spline->CalculateLength();
    EXPECT_NEAR(length, MeasuredLength(*spline, 0, 1), length * 1e-3f);
    // Distances chosen to end on both sides of the joints at the control points.
    for (float d : {1.0f, 5.9f, 6.1f, 12.0f, 18.5f, 25.0f, length - 0.2f}) {
        SCOPED_TRACE(d);
        const double p = spline->Travel(0.0, d);
        EXPECT_NEAR(MeasuredLength(*spline, 0, p), d, 0.01f + d * 1e-3f);
        EXPECT_NEAR(spline->CalculateLength(0, p), d, 1e-3f);
        // Two steps over a joint land where one step of their sum lands.
        const double half = spline->Travel(0.0, d * 0.5f);
        EXPECT_NEAR(spline->Travel(half, d * 0.5f), p, 1e-6);
        EXPECT_NEAR(spline->Travel(p, d * 0.5f, SplineComputer::Direction::Backward), half, 1e-6);
    }
    // Travel stops at the ends and reports how far it really went.
    float moved = 0.0f;
    EXPECT_EQ(spline->Travel(spline->DistanceToPercent(length - 2.0f), 5.0f,
                             SplineComputer::Direction::Forward, moved),
              1.0);
    EXPECT_NEAR(moved, 2.0f, 1e-3f);
    EXPECT_EQ(spline->Travel(0.1, 100.0f, SplineComputer::Direction::Backward, moved), 0.0);
    EXPECT_NEAR(moved, 0.1f * length, 1e-3f);
}

TEST_F(SplineComputerTest, CurvePassesThroughEveryControlPoint) {
    MakeCurve();
    for (int i = 0; i < spline->pointCount(); ++i) {
        SCOPED_TRACE(i);
        Vector3 p = spline->GetPointPosition(i);
        ExpectVector(spline->EvaluatePosition(spline->Project(p)), p, 2e-3f);
    }
    ExpectVector(spline->EvaluatePosition(1.0), spline->lastPointPosition(), 1e-4f);
}

TEST_F(SplineComputerTest, ProjectionClampsToTheEndsAndFindsTheNearestPoint) {
    spline->SetPoints({Vector3(0, 0, 0), Vector3(0, 0, 4), Vector3(0, 0, 10)});
    struct Case {
        Vector3 point;
        double percent;
    };
    for (const Case& c : {Case{{0, 0, -3}, 0.0}, Case{{2, 1, -0.01f}, 0.0}, Case{{0, 0, 0}, 0.0},
                          Case{{0.5f, 0, 2.5f}, 0.25}, Case{{-3, 2, 7.5f}, 0.75}, Case{{0, 0, 10}, 1.0},
                          Case{{1, 0, 10.01f}, 1.0}, Case{{0, 2, 14}, 1.0}}) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        const double p = spline->Project(c.point);
        if (c.percent == 0.0 || c.percent == 1.0)
            EXPECT_EQ(p, c.percent); // exact: callers compare with 1 to move on to the next spline
        else
            EXPECT_NEAR(p, c.percent, 1e-4); // within a millimetre on 10 m
    }
    // A range restricts the search.
    EXPECT_NEAR(spline->Project({0, 0, 9}, 0.0, 0.5), 0.5, 1e-9);

    // On a curve, a point beside the path projects back to where it was taken.
    MakeCurve();
    for (double p = 0.05; p < 1.0; p += 0.1) {
        SCOPED_TRACE(p);
        SplineSample s = spline->Evaluate(p);
        EXPECT_NEAR(spline->Project(s.position + s.right * 0.8f + s.up * 0.3f), p, 2e-4);
        SplineSample projected;
        spline->Project(s.position, projected);
        ExpectVector(projected.position, s.position, 2e-3f);
    }
}

TEST_F(SplineComputerTest, FrameIsOrthonormalAndFollowsTheConventions) {
    // Straight along +Z: the world axes.
    spline->SetPoints({Vector3(0, 0, 0), Vector3(0, 0, 10)});
    SplineSample s = spline->Evaluate(0.5);
    ExpectVector(s.position, {0, 0, 5}, 1e-5f);
    ExpectVector(s.forward, Vector3::forward(), 1e-6f);
    ExpectVector(s.right, Vector3::right(), 1e-6f);
    ExpectVector(s.up, Vector3::up(), 1e-6f);
    EXPECT_EQ(s.percent, 0.5);

    MakeCurve();
    for (double p = 0.0; p <= 1.0; p += 0.05) {
        SCOPED_TRACE(p);
        s = spline->Evaluate(p);
        EXPECT_NEAR(s.forward.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(s.up.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(s.forward, s.up), 0.0f, 1e-5f);
        ExpectVector(s.right, Vector3::Cross(s.up, s.forward), 1e-5f);
        ExpectVector(s.rotation * Vector3::forward(), s.forward, 1e-4f);
        ExpectVector(s.rotation * Vector3::up(), s.up, 1e-4f);
        ExpectVector(s.rotation * Vector3::right(), s.right, 1e-4f);
        // Up stays as close to the world's up as the slope allows; forward is the direction of motion.
        EXPECT_NEAR(s.right.y, 0.0f, 1e-5f);
        EXPECT_GT(s.up.y, 0.9f);
        Vector3 ahead = spline->EvaluatePosition(Mathf::Min(static_cast<float>(p) + 1e-3f, 1.0f));
        Vector3 behind = spline->EvaluatePosition(Mathf::Max(static_cast<float>(p) - 1e-3f, 0.0f));
        EXPECT_GT(Vector3::Dot((ahead - behind).normalized(), s.forward), 0.999f);
    }

    // Points carrying normals bank the frame.
    const Vector3 bank = Vector3(1, 1, 0).normalized();
    spline->SetPoints({SplinePoint({0, 0, 0}, bank), SplinePoint({0, 0, 10}, bank)});
    ExpectVector(spline->Evaluate(0.3).up, bank, 1e-5f);
    ExpectVector(spline->Evaluate(0.3).right, Vector3(1, -1, 0).normalized(), 1e-5f);

    // Straight up: right stays +X.
    spline->SetPoints({Vector3(0, 0, 0), Vector3(0, 5, 0)});
    s = spline->Evaluate(0.5);
    ExpectVector(s.forward, Vector3::up(), 1e-6f);
    ExpectVector(s.right, Vector3::right(), 1e-6f);
}

TEST_F(SplineComputerTest, TwoPointsMakeAStraightLineInEveryType) {
    for (auto type :
         {SplineComputer::Type::Centripetal, SplineComputer::Type::Uniform, SplineComputer::Type::Linear}) {
        spline->SetType(type);
        spline->SetPoints(
            {SplinePoint({1, 0, 0}, {}, 1.0f, Color::black()), SplinePoint({1, 0, 8}, {}, 3.0f)});
        EXPECT_NEAR(spline->CalculateLength(), 8.0f, 1e-4f);
        EXPECT_NEAR(spline->CalculateLength(0.25, 0.75), 4.0f, 1e-4f);
        SplineSample s = spline->Evaluate(0.25);
        ExpectVector(s.position, {1, 0, 2}, 1e-4f);
        EXPECT_NEAR(s.size, 1.5f, 1e-4f);
        EXPECT_NEAR(s.color.r, 0.25f, 1e-4f);
        EXPECT_NEAR(spline->DistanceToPercent(6.0f), 0.75, 1e-6);
        EXPECT_NEAR(spline->PercentToDistance(0.75), 6.0f, 1e-5f);
    }
}

TEST_F(SplineComputerTest, FollowsItsObjectWhenMoved) {
    spline->SetPoints({Vector3(0, 0, 0), Vector3(0, 0, 5), Vector3(0, 0, 10)});
    GameObject* level = GameObject::Create("Level");
    go->transform()->SetParent(level->transform());
    ExpectVector(spline->Evaluate(1).position, {0, 0, 10}, 1e-4f);
    const uint32_t before = spline->version();

    // Re-setting the same pose costs no rebuild.
    go->transform()->SetPosition(go->transform()->position());
    EXPECT_EQ(spline->version(), before);

    // Turning the object a quarter to the right and moving it.
    go->transform()->SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    spline->Rebuild();
    const uint32_t moved = spline->version();
    EXPECT_NE(moved, before);
    SplineSample end = spline->Evaluate(1);
    ExpectVector(end.position, {20, 0, 0}, 1e-4f);
    ExpectVector(end.forward, Vector3::right(), 1e-5f);
    ExpectVector(end.right, Vector3::back(), 1e-5f);
    ExpectVector(spline->lastPointPosition(), {20, 0, 0}, 1e-4f);
    EXPECT_NEAR(spline->Project({15, 3, 1}), 0.5, 1e-4);
    EXPECT_EQ(spline->version(), moved); // queries after Rebuild do no more work

    // Moving a parent moves the spline too, without an explicit Rebuild.
    level->transform()->SetPosition({0, 0, 100});
    ExpectVector(spline->Evaluate(0).position, {10, 0, 100}, 1e-4f);
    EXPECT_NE(spline->version(), moved);

    // Points set in world space land where asked.
    spline->SetPointPosition(2, {10, 0, 90});
    ExpectVector(spline->GetPointPosition(2), {10, 0, 90}, 1e-4f);
    ExpectVector(spline->GetPointPosition(2, Space::Self), {10, 0, 0}, 1e-4f); // local +X is world -Z
    ExpectVector(spline->Evaluate(1).position, {10, 0, 90}, 1e-4f);
}

TEST_F(SplineComputerTest, EmptyAndSinglePointSplinesAnswerSafely) {
    go->transform()->SetPosition({1, 2, 3});
    ExpectVector(spline->Evaluate(0.5).position, {1, 2, 3}, 1e-6f);
    EXPECT_EQ(spline->CalculateLength(), 0.0f);
    EXPECT_EQ(spline->Project({5, 5, 5}), 0.0);
    EXPECT_EQ(spline->Travel(0.0, 3.0f), 0.0);

    spline->AddPoint(Vector3(0, 0, 1));
    SplineSample s = spline->Evaluate(0.7);
    ExpectVector(s.position, {1, 2, 4}, 1e-6f);
    ExpectVector(s.forward, Vector3::forward(), 1e-6f);
    EXPECT_EQ(spline->CalculateLength(), 0.0f);

    spline->AddPoint(Vector3(0, 0, 3));
    EXPECT_NEAR(spline->CalculateLength(), 2.0f, 1e-5f);
}
