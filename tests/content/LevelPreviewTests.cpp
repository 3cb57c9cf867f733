/*
 * Runs the level preview as a caller would and checks its exit code and printed description, then
 * checks the camera poses it computes. The text tests go through one helper that redirects the
 * output to a temporary file and reads it back. The camera test instead builds a level under a
 * headless host and measures the poses against the road's splines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "content/ContentTestSupport.h"
#include "content/LevelPreview.h"
#include "content/LevelSystems.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingHandler.h"
#include "platform/host/HeadlessHost.h"
#include "platform/spline/SplineComputer.h"

using namespace Game;
using engine::Vector3;

namespace {

struct Captured {
    int code = 0;
    std::string text;
};

// The options are taken by value, so pointing out at the temporary file leaves the caller's copy
// alone. The rewind is needed because writing leaves the position at the end of the file. Reading
// goes on until fread returns 0: 5000 bytes arrive as 4096 and then 904.
Captured Preview(int levelId, LevelPreviewOptions options = {}) {
    std::FILE* f = std::tmpfile();
    options.out = f;
    Captured c;
    c.code = RunLevelPreview(levelId, options);
    std::rewind(f);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        c.text.append(buffer, n);
    std::fclose(f);
    return c;
}

TEST(LevelPreview, DescribesTheRoadOfALevel) {
    Captured c = Preview(808);
    EXPECT_EQ(c.code, 0) << c.text;
    EXPECT_NE(c.text.find("Level 808 (boss)"), std::string::npos) << c.text;
    EXPECT_NE(c.text.find("boss "), std::string::npos);
    EXPECT_NE(c.text.find("cards "), std::string::npos);
    EXPECT_NE(c.text.find("finish at ("), std::string::npos);
    EXPECT_NE(c.text.find("card stages"), std::string::npos);
}

// Each kind of failure has its own exit code: 1 for an unknown level, 2 for content that cannot be
// loaded, 3 for the screenshot request made here.
TEST(LevelPreview, SaysWhyItCannotPreview) {
    Captured unknown = Preview(12345);
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.text.find("no level record with id 12345"), std::string::npos) << unknown.text;

    LevelPreviewOptions shot;
    shot.screenshotPath = "road.png";
    EXPECT_EQ(Preview(700, shot).code, 3);

    LevelPreviewOptions broken;
    broken.assetsDir = "/nonexistent/assets";
    Captured bad = Preview(700, broken);
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.text.find("levels.json: file not found"), std::string::npos) << bad.text;
}

TEST(LevelPreview, TheCamerasFollowAndOverlookTheRoad) {
    engine::HeadlessHost host;
    std::string error;
    LevelPreview::Built built = LevelPreview::Build(ContentTest::Shipped(), 724, error);
    ASSERT_NE(built.level, nullptr) << error;
    const LevelManager& level = *built.level;

    LevelPreview::Pose start = LevelPreview::FlyAlong(level, 0.0f);
    engine::SplineSample first = level.splineList.front()->Evaluate(0.0);
    EXPECT_GT(start.position.y, first.position.y + 2.0f);
    EXPECT_GT(Vector3::Dot(start.rotation * Vector3::forward(), first.forward), 0.5f);
    // Asking for a point 50 past the road's length must still give a pose within 12 of the last
    // spline point, so the distance may overrun the end.
    LevelPreview::Pose end = LevelPreview::FlyAlong(level, LevelPreview::RoadLength(level) + 50.0f);
    EXPECT_LT((end.position - level.splineList.back()->lastPointPosition()).magnitude(), 12.0f);

    const float fov = 60.0f, aspect = 9.0f / 16.0f;
    LevelPreview::Pose overview = LevelPreview::Overview(level, fov, aspect);
    const float tanHalf = std::tan(fov * 0.5f * engine::Mathf::Deg2Rad);
    for (const engine::SplineComputer* s : level.splineList)
        for (int i = 0; i <= 8; ++i) {
            Vector3 d = s->EvaluatePosition(i / 8.0) - overview.position;
            // Asserted first because the ratios below divide by -d.y, which is a positive depth
            // only when the road point lies under the camera.
            ASSERT_LT(d.y, 0.0f);
            // With a 60 degree view tanHalf is about 0.577, and the 9:16 aspect narrows x to about
            // 0.325. A point 100 below the camera may thus be 57.7 away in z but only 32.5 in x.
            EXPECT_LE(std::abs(d.z) / -d.y, tanHalf);
            EXPECT_LE(std::abs(d.x) / -d.y, tanHalf * aspect);
        }
    LoadingHandler::Clear();
}

} // namespace
