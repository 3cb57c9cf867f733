#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/render/MeshBuilder.h"
#include "platform/spline/SplineMesh.h"

using namespace engine;

namespace {

// A 1 m piece of road: the surface between two kerbs, 4.4 m wide, 20 vertices.
Mesh RoadPiece() {
    const std::vector<Vector2> profile = {{-2.2f, 0.15f}, {-2, 0.15f}, {-2, 0},
                                          {2, 0},         {2, 0.15f},  {2.2f, 0.15f}};
    return MeshBuilder::Extrude(profile, 1.0f, Color::gray(), false);
}

class SplineMeshTest : public ::testing::Test {
protected:
    World world;
    Mesh piece = RoadPiece();
    GameObject* stage = GameObject::Create("Stage");
    SplineComputer* spline = stage->AddComponent<SplineComputer>();
    GameObject* roadObject = nullptr;
    SplineMesh* road = nullptr;

    // The road object sits under the stage (as a borrowed extruder does) or on its own.
    void MakeRoad(bool underStage) {
        roadObject = GameObject::Create("Road", underStage ? stage->transform() : nullptr);
        road = roadObject->AddComponent<SplineMesh>();
        road->AddChannel(&piece);
        road->SetSpline(spline);
        road->RebuildImmediate();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
    }

    // Every vertex lies within the road's cross-section around the spline.
    void ExpectOnSpline(float halfWidth = 2.2f) {
        const Mesh& m = *road->mesh();
        ASSERT_GT(m.vertexCount(), 0);
        for (int i = 0; i < m.vertexCount(); ++i) {
            Vector3 v = roadObject->transform()->TransformPoint(m.positions()[static_cast<size_t>(i)]);
            SplineSample s;
            spline->Project(v, s);
            Vector3 d = v - s.position;
            ASSERT_LE(std::fabs(Vector3::Dot(d, s.right)), halfWidth + 1e-3f) << "vertex " << i;
            ASSERT_NEAR(Vector3::Dot(d, s.up), 0.075f, 0.076f) << "vertex " << i;
            ASSERT_NEAR(Vector3::Dot(d, s.forward), 0.0f, 1e-3f) << "vertex " << i;
        }
    }
};

} // namespace

TEST_F(SplineMeshTest, RoadHasOnePiecePerMetreAndBendsAlongTheSpline) {
    spline->SetPoints({Vector3(0, 0, 0), Vector3(0, 0, 10), Vector3(6, 0, 20), Vector3(6, 0, 30)});
    MakeRoad(true);
    const int pieces = static_cast<int>(std::lround(spline->CalculateLength()));
    const Mesh& m = *road->mesh();
    EXPECT_EQ(m.vertexCount(), pieces * piece.vertexCount());
    EXPECT_EQ(m.indexCount(), pieces * piece.indexCount());
    ASSERT_TRUE(m.IsValid());
    ASSERT_EQ(m.subMeshCount(), 1);
    EXPECT_EQ(m.GetSubMesh(0).indexCount, static_cast<uint32_t>(m.indexCount()));
    ExpectOnSpline();
    // The driving surface still faces up, and the kerbs' inner walls face the middle.
    for (size_t t = 0; t < m.indices().size(); t += 3) {
        Vector3 a = m.positions()[m.indices()[t]];
        Vector3 face =
            Vector3::Cross(m.positions()[m.indices()[t + 1]] - a, m.positions()[m.indices()[t + 2]] - a);
        Vector3 n = m.normals()[m.indices()[t]];
        ASSERT_GT(Vector3::Dot(face.normalized(), n), 0.99f);
    }
    // The piece joints meet: the first and last rings sit on the spline's ends.
    EXPECT_NEAR(m.bounds().min().z, -0.0f, 1e-3f);
    EXPECT_NEAR(m.bounds().max().z, 30.0f, 1e-3f);
}

TEST_F(SplineMeshTest, RoadFollowsItsSplineAfterTheStageMoves) {
    spline->SetPoints({Vector3(0, 0, 0), Vector3(0, 0, 15), Vector3(0, 0, 30)});
    MakeRoad(true);
    const uint32_t built = road->mesh()->version();
    road->SetEnabled(false); // lent roads are frozen

    // Under the stage: the frozen mesh moves with it.
    stage->transform()->SetPositionAndRotation({5, 0, 40}, Quaternion::Euler(0, 30, 0));
    spline->Rebuild();
    Frames(2);
    EXPECT_EQ(road->mesh()->version(), built);
    ExpectOnSpline();

    // On its own: the mesh stays behind until it is rebuilt.
    MakeRoad(false);
    stage->transform()->SetPositionAndRotation({-20, 0, 0}, Quaternion::Euler(0, -45, 0));
    spline->Rebuild();
    road->SetEnabled(false);
    Frames(2);
    Vector3 first = roadObject->transform()->TransformPoint(road->mesh()->positions()[0]);
    EXPECT_GT(Vector3::Distance(first, spline->Evaluate(0).position), 10.0f);
    road->RebuildImmediate();
    ExpectOnSpline();
}

TEST_F(SplineMeshTest, SwappingTheFirstDefinitionChangesTheRoad) {
    spline->SetPoints({Vector3(0, 0, 0), Vector3(0, 0, 30)});
    MakeRoad(true);
    EXPECT_EQ(road->mesh()->vertexCount(), 30 * 20);
    EXPECT_NEAR(road->mesh()->bounds().size().x, 4.4f, 1e-4f);

    // A plain 6 m wide slab, 2 m per piece.
    Mesh wide = MeshBuilder::Extrude(std::vector<Vector2>{{-3, 0}, {3, 0}}, 2.0f, Color::white(), false);
    road->SetEnabled(false);
    ASSERT_TRUE(road->SetSourceMesh(0, 0, &wide));
    road->RebuildImmediate();
    EXPECT_EQ(road->mesh()->vertexCount(), 15 * 4);
    EXPECT_NEAR(road->mesh()->bounds().size().x, 6.0f, 1e-4f);
    EXPECT_NEAR(road->mesh()->bounds().size().y, 0.0f, 1e-4f);

    EXPECT_FALSE(road->SetSourceMesh(1, 0, &wide));
    EXPECT_FALSE(road->SetSourceMesh(0, 3, &wide));
}

TEST_F(SplineMeshTest, OnlyAnEnabledExtruderRebuildsByItself) {
    spline->SetPoints({Vector3(0, 0, 0), Vector3(0, 0, 10)});
    MakeRoad(false);
    Frames(1);
    uint32_t version = road->mesh()->version();
    Frames(3);
    EXPECT_EQ(road->mesh()->version(), version) << "nothing changed, nothing rebuilt";

    // Enabled: a change of the spline shows on the next frame.
    spline->SetPointPosition(1, {0, 0, 20});
    Frames(1);
    EXPECT_NE(road->mesh()->version(), version);
    EXPECT_NEAR(road->mesh()->bounds().max().z, 20.0f, 1e-3f);

    // Disabled: neither spline changes, moves nor requests rebuild it.
    road->SetEnabled(false);
    version = road->mesh()->version();
    spline->SetPointPosition(1, {0, 0, 12});
    stage->transform()->SetPosition({3, 0, 0});
    roadObject->transform()->SetPosition({0, 1, 0});
    road->Rebuild();
    Frames(3);
    EXPECT_EQ(road->mesh()->version(), version);
    EXPECT_NEAR(road->mesh()->bounds().max().z, 20.0f, 1e-3f);

    // Asked directly, it rebuilds while disabled.
    road->RebuildImmediate();
    EXPECT_NEAR(road->mesh()->bounds().max().z, 12.0f, 1e-3f);
    ExpectOnSpline();

    // Without a live spline the last mesh is kept.
    Object::Destroy(stage);
    Frames(1);
    version = road->mesh()->version();
    const int vertices = road->mesh()->vertexCount();
    road->SetEnabled(true);
    road->RebuildImmediate();
    Frames(1);
    EXPECT_EQ(road->mesh()->version(), version);
    EXPECT_EQ(road->mesh()->vertexCount(), vertices);
}

TEST_F(SplineMeshTest, ClipRangeStretchModeAndBufferReuse) {
    spline->SetPoints({Vector3(0, 0, 0), Vector3(0, 0, 30)});
    MakeRoad(true);
    road->SetClipRange(0.25, 0.75);
    road->RebuildImmediate();
    const Mesh& m = *road->mesh();
    EXPECT_EQ(m.vertexCount(), 15 * 20);
    EXPECT_NEAR(m.bounds().min().z, 7.5f, 1e-3f);
    EXPECT_NEAR(m.bounds().max().z, 22.5f, 1e-3f);

    // Rebuilding to the same size keeps the same storage.
    const Vector3* positions = m.positions().data();
    const uint32_t* indices = m.indices().data();
    road->RebuildImmediate();
    EXPECT_EQ(m.positions().data(), positions);
    EXPECT_EQ(m.indices().data(), indices);

    // A second channel in stretch mode: one copy over the clipped range, its own submesh.
    Mesh rail = MeshBuilder::Box({0.1f, 0.5f, 1.0f}, Color::red());
    SplineMesh::Channel& rails = road->AddChannel(&rail, SplineMesh::Channel::Mode::Stretch);
    rails.meshes[0].offset = {2.5f, 0.25f};
    road->RebuildImmediate();
    ASSERT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.vertexCount(), 15 * 20 + 24);
    EXPECT_EQ(m.GetSubMesh(1).indexCount, 36u);
    EXPECT_NEAR(m.bounds().max().x, 2.55f, 1e-4f);
    EXPECT_NEAR(m.bounds().max().y, 0.5f, 1e-4f);
    Vector3 railEnd = m.positions()[static_cast<size_t>(m.vertexCount() - 1)];
    EXPECT_TRUE(std::fabs(railEnd.z - 7.5f) < 1e-3f || std::fabs(railEnd.z - 22.5f) < 1e-3f);
}
