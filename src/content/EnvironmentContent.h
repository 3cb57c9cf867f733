#pragma once
// The surroundings of the runner levels as designed data: which level starts
// which arena, the arenas (colours and scenery of the finish set piece) and
// the road cross-sections the road meshes are extruded from.
#include <memory>
#include <string>
#include <vector>

#include "persistence/SerializedDictionary.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
struct Sprite;
}

namespace Game {

struct ArenaProp {
    enum class Shape { Box, Cylinder, Cone, Sphere };
    Shape shape = Shape::Box;
    engine::Vector3 position;
    engine::Vector3 size{1.0f, 1.0f, 1.0f};
    engine::Color color = engine::Color::white();
};

struct ArenaRecord {
    std::string name;
    // The boss shown in the versus display of this arena: the name of a monster form.
    std::string bossName;
    // That form's portrait (set once the monsters are loaded).
    std::shared_ptr<engine::Sprite> bossSprite;
    engine::Color sky = engine::Color::white();
    engine::Color fog = engine::Color::white();
    engine::Color ground = engine::Color::white();
    engine::Color road = engine::Color::white();
    engine::Color obstacle = engine::Color::white();
    std::vector<ArenaProp> props;
};

struct RoadProfile {
    std::string name;
    float width = 6.0f;
    float thickness = 0.3f;
    // Length of one extruded piece along the road.
    float pieceLength = 2.0f;
    // Height of the kerbs at both edges (0: none).
    float curbHeight = 0.0f;
    engine::Color color = engine::Color::gray();
};

struct EnvironmentContent {
    using LevelArenaUnlockDictionary = SerializedDictionary<int, int>;

    LevelArenaUnlockDictionary levelsToUnlockArenas;
    std::vector<ArenaRecord> arenas;
    std::vector<RoadProfile> roadMeshes;
    // Length of the finish's own straight road.
    float finishRoadLength = 24.0f;
};

} // namespace Game
