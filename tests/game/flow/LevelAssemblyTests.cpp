/*
 * Assembles each shipped level with the real systems, checks its road and finish, then tears it
 * down and compares the pools with their state before the first level. The fixture drains the
 * loading queue before the test takes its idle counts, so the baseline includes whatever the
 * queued jobs set up. One set of systems serves the whole loop, so a pile lost by one level shows
 * up under that level's id.
 */
#include <gtest/gtest.h>

#include "common/CollectableController.h"
#include "common/CollectableControllerPool.h"
#include "content/ContentTestSupport.h"
#include "content/LevelSystems.h"
#include "game/battle/FinishController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingHandler.h"
#include "game/flow/RuntimeLevelCreator.h"
#include "game/flow/Stage.h"
#include "game/runner/SplineMeshPool.h"
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineMesh.h"

using namespace Game;
using engine::Log;
using engine::Vector3;

namespace {

class ShippedLevels : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    LevelSystems* systems = nullptr;

    void SetUp() override {
        LoadingHandler::Clear();
        Log::Clear();
        systems = LevelSystems::Create(ContentTest::Shipped());
        while (!LoadingHandler::IsEmpty())
            LoadingHandler::Execute();
        host.Step();
    }
    void TearDown() override { LoadingHandler::Clear(); }
};

// Commas plus one: "A,B,C" gives 3. An empty string gives 1, and empty pieces count too.
int StageCount(const LevelData& level) {
    int n = 1;
    for (char c : level.stageIDs)
        n += c == ',' ? 1 : 0;
    return n;
}

TEST_F(ShippedLevels, EveryLevelAssemblesWithoutAnErrorAndGivesItsPilesBack) {
    const int idlePiles = systems->collectablePool->idleCount();
    const int idleRoads = systems->splineMeshPool->idleCount();
    ASSERT_GT(idleRoads, 0);
    for (const LevelData& level : systems->content->levels) {
        SCOPED_TRACE(level.levelID);
        Log::Clear();
        LevelManager* built = systems->runtimeLevelCreator->CreateLevel(level);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(Log::Count(Log::Level::Error), 0) << Log::Entries().front().text;
        // The extra spline belongs to the finish, which follows the last stage.
        EXPECT_EQ(static_cast<int>(built->splineList.size()), StageCount(level) + 1);
        ASSERT_NE(built->finishController, nullptr);

        // Stages join end to start.
        for (size_t i = 1; i < built->splineList.size(); ++i) {
            Vector3 end = built->splineList[i - 1]->EvaluatePosition(1.0);
            Vector3 start = built->splineList[i]->EvaluatePosition(0.0);
            EXPECT_LT((end - start).magnitude(), 1e-3f) << "between road pieces " << i - 1 << " and " << i;
        }

        // The event comes before the destruction, because stages hand their piles back on it and a
        // pile still inside the level would be destroyed with it.
        LevelController::OnLevelDestroyed.Raise();
        engine::Object::Destroy(built->gameObject());
        host.Step();
        // A pool that runs short grows, so equality also shows that no level needed more piles
        // than were idle at the start. The road pool may end up larger.
        EXPECT_EQ(systems->collectablePool->idleCount(), idlePiles);
        EXPECT_GE(systems->splineMeshPool->idleCount(), idleRoads);
    }
    // A listener left here would belong to a stage that is already destroyed, and the next raise
    // would call it.
    EXPECT_EQ(LevelController::OnLevelDestroyed.ListenerCount(), 0);
}

} // namespace
