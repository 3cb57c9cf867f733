/*
 * Checks a pool of road meshes: how it fills, how it lends a mesh and takes it back, and what a
 * returned mesh keeps while idle. The fixture sets up a pool of three and a straight road 20 units
 * long on a headless host. Filling goes through the static LoadingHandler queue, so a test has to
 * execute the jobs itself to get idle meshes; the tests that don't do so borrow from an empty
 * pool.
 */
#include <gtest/gtest.h>

#include "content/ContentTestSupport.h"
#include "content/LevelTemplates.h"
#include "game/flow/LoadingHandler.h"
#include "game/runner/RoadMeshController.h"
#include "game/runner/SplineMeshPool.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Mesh.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineMesh.h"

using namespace Game;

namespace {

class RoadMeshes : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    LevelTemplates templates{*ContentTest::Shipped()};
    SplineMeshPool* pool = nullptr;
    engine::SplineComputer* road = nullptr;

    // The job queue is static and outlives a test, so it is emptied before the pool adds its own
    // jobs. TearDown empties it again because two of the tests end without calling Execute.
    void SetUp() override {
        LoadingHandler::Clear();
        engine::World& w = host.world();
        w.BeginBatch();
        pool = engine::GameObject::Create("SplineMeshPool")->AddComponent<SplineMeshPool>();
        pool->poolSize = 3;
        pool->poolObject = templates.roadExtruder();
        w.EndBatch();
        road = engine::GameObject::Create("Road")->AddComponent<engine::SplineComputer>();
        road->SetPoints(std::vector<engine::SplinePoint>{engine::Vector3::zero(), engine::Vector3(0, 0, 20)});
    }
    void TearDown() override { LoadingHandler::Clear(); }
};

TEST_F(RoadMeshes, ThePoolFillsOneMeshPerLoadingJob) {
    EXPECT_EQ(pool->idleCount(), 0);
    EXPECT_EQ(LoadingHandler::Count(), 3);
    for (int i = 1; i <= 3; ++i) {
        LoadingHandler::Execute();
        EXPECT_EQ(pool->idleCount(), i);
    }
    engine::SplineMesh* m = pool->GetObjectFromPool();
    EXPECT_TRUE(m->gameObject()->activeSelf());
    EXPECT_TRUE(m->enabled());
    EXPECT_EQ(m->transform()->parent(), pool->transform());
}

TEST_F(RoadMeshes, ARunDryPoolMakesMoreThatJoinItOnReturn) {
    engine::Transform* stage = engine::GameObject::Create("Stage")->transform();
    std::vector<engine::SplineMesh*> lent;
    // No loading job has been executed, so both calls meet an empty pool and get newly made
    // meshes. On return these count as idle: 0 before, 2 after.
    for (int i = 0; i < 2; ++i)
        lent.push_back(pool->GetObjectFromPool(stage));
    EXPECT_EQ(lent[0]->transform()->parent(), stage);
    for (engine::SplineMesh* m : lent)
        pool->SendToPool(m, true);
    EXPECT_EQ(pool->idleCount(), 2);
    EXPECT_FALSE(lent[0]->gameObject()->activeSelf());
    EXPECT_EQ(lent[0]->transform()->parent(), pool->transform());
}

TEST_F(RoadMeshes, AReturnedMeshKeepsItsRoadUntilRebuilt) {
    engine::SplineMesh* m = pool->GetObjectFromPool();
    m->SetSpline(road);
    m->RebuildImmediate();
    // Disabled before the return, so the check after UpdateMesh can show that a rebuild does not
    // switch it back on.
    m->SetEnabled(false);
    const int vertices = m->mesh()->vertexCount();
    ASSERT_GT(vertices, 0);
    pool->SendToPool(m, true);
    host.Run(3);
    EXPECT_EQ(m->mesh()->vertexCount(), vertices);

    // A road shape change reaches idle extruders too, and leaves them disabled.
    auto* controller = m->GetComponent<RoadMeshController>();
    ASSERT_NE(controller, nullptr);
    // RoadMesh(1) is the second section, so at least two must exist.
    ASSERT_GE(templates.roadMeshCount(), 2);
    const LevelTemplates::RoadSection kerbed = templates.RoadMesh(1);
    controller->UpdateMesh(kerbed.surface, kerbed.trim);
    EXPECT_FALSE(m->enabled());
    EXPECT_EQ(m->channels[0].meshes[0].mesh, kerbed.surface);
    EXPECT_EQ(m->channels[1].meshes[0].mesh, kerbed.trim);
    EXPECT_NE(m->mesh()->vertexCount(), vertices); // the kerbed section has more vertices
}

} // namespace
