#pragma once
// The designer's preview of one level: builds the level from the content and
// describes its road (stages, length, piles, keys, obstacles, cards, the
// finish's pose). A windowed build shows it with a camera flying along the
// road and can write an overview of the whole road to a PNG through the
// `present` hook; the camera poses for both are computed here.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "platform/math/Quaternion.h"

namespace engine {
class World;
}

namespace Game {

class LevelManager;
class LevelSystems;

struct LevelPreviewOptions {
    std::string assetsDir;      // empty: the build's assets folder
    std::string screenshotPath; // write an overview of the road to this PNG
    std::FILE* out = stdout;    // where the summary goes
    uint32_t seed = 1;
    // Supplied by a build with a window: shows the built level (and writes the
    // screenshot when a path is given). Returns the process exit code.
    std::function<int(engine::World& world, const LevelManager& level, const LevelPreviewOptions& options)>
        present;
};

class LevelPreview {
public:
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    struct Built {
        LevelSystems* systems = nullptr;
        LevelManager* level = nullptr;
        const LevelData* data = nullptr;
    };

    // Builds level `levelId` in the current world; on failure `error` says why.
    static Built Build(std::shared_ptr<const GameContent> content, int levelId, std::string& error);
    // Lines describing the road.
    static std::string Summary(const Built& built);

    // A camera `distance` metres along the road: above and behind that point, looking ahead.
    static Pose FlyAlong(const LevelManager& level, float distance);
    // A camera that sees the whole road from above (vertical field of view in degrees).
    static Pose Overview(const LevelManager& level, float fieldOfView, float aspect);
    // Length of the whole road, finish included.
    static float RoadLength(const LevelManager& level);
};

// Loads and checks the content, builds the level headless and prints its summary.
// Exit codes: 0 done, 1 no such level or errors while building, 2 content rejected,
// 3 a screenshot was asked for but this build has no window.
int RunLevelPreview(int levelId, const LevelPreviewOptions& options = {});

} // namespace Game
