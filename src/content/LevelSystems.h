#pragma once
// Builds the level side of the main scene from the loaded content: the
// collectable, road-mesh and particle pools, the monster catalogue, the level
// assembler and the level controller, wired to each other and, when given, to
// the gameplay hub, and the missions. The component on the root keeps the content and the
// templates alive as long as the scene.
#include <memory>

#include "content/CardTemplates.h"
#include "content/CrowdTemplates.h"
#include "content/GameContent.h"
#include "content/LevelTemplates.h"
#include "platform/core/World.h"

namespace Game {

class CardArt;
class CollectableControllerPool;
class ColorController;
class GameplayController;
class LevelController;
class MissionsController;
class MonsterParticlePools;
class MonstersManager;
class ParticlePoolController;
class RuntimeLevelCreator;
class SplineMeshPool;

class LevelSystems : public engine::Component {
public:
    struct Options {
        int collectablePoolSize = 160;
        // Road meshes made during loading, one per loading frame.
        int splineMeshPoolSize = 14;
        int effectPoolSize = 6;
        // Random play once the order is used up (false repeats the order).
        bool isRandomActive = true;
    };

    std::shared_ptr<const GameContent> content;
    std::unique_ptr<LevelTemplates> templates;
    std::unique_ptr<CrowdTemplates> crowdTemplates;
    std::unique_ptr<CardTemplates> cardTemplates;

    LevelController* levelController = nullptr;
    CardArt* cardArt = nullptr;
    RuntimeLevelCreator* runtimeLevelCreator = nullptr;
    CollectableControllerPool* collectablePool = nullptr;
    SplineMeshPool* splineMeshPool = nullptr;
    MonstersManager* monstersManager = nullptr;
    MonsterParticlePools* monsterParticlePools = nullptr;
    ParticlePoolController* particlePoolController = nullptr;
    MissionsController* missionsController = nullptr;
    ColorController* colorController = nullptr;

    // Creates the systems under parent (at the scene root when null). Safe inside a scene
    // build: the components wake once the whole tree exists. With a hub, it gets the level
    // controller, the monster catalogue and the road colour controller.
    static LevelSystems* Create(std::shared_ptr<const GameContent> content, engine::Transform* parent,
                                GameplayController* gameplayController, const Options& options);
    static LevelSystems* Create(std::shared_ptr<const GameContent> content,
                                engine::Transform* parent = nullptr,
                                GameplayController* gameplayController = nullptr) {
        return Create(std::move(content), parent, gameplayController, Options{});
    }
};

} // namespace Game
