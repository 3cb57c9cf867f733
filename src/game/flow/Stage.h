#pragma once
// One road piece of a level. When an instance is created it borrows its money
// piles and (unless it is a turn, which carries its own road) a road-mesh
// extruder from the scene's pools; it hands both back when the level is
// destroyed.
#include <string>
#include <vector>

#include "game/flow/LevelData.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

namespace engine {
class SplineComputer;
class SplineMesh;
} // namespace engine

namespace Game {

class CollectableController;
class CollectableControllerPool;
class SplineMeshPool;

class Stage : public engine::Component {
public:
    // One money pile of the stage, in the stage's local space.
    struct CollectableData {
        engine::Vector3 position;
        // Euler degrees.
        engine::Vector3 rotation;
        float scale = 1.0f;
        int amount = 0;
    };

    // What the assembler needs of the controller that makes the cards of a card stage.
    class CardStageSetup {
    public:
        virtual ~CardStageSetup() = default;
        virtual void InitializeCardStage(FollowerType leftMonsterType, bool isLeftRewarded,
                                         FollowerType rightMonsterType, bool isRightRewarded) = 0;
    };

    std::string ID;
    bool isTurn = false;
    std::vector<CollectableData> collectableData;

    // The pools the stage borrows from; set before the instance is created.
    CollectableControllerPool* collectablePool = nullptr;
    SplineMeshPool* splineMeshPool = nullptr;

    // Set by the assembler on card stages: the level's record for this stage.
    bool isCardStage = false;
    CardStageData cardStageData;

    // Takes one pile from the pool for every record (run when the instance is created).
    void CreateCollectables();

    // Design-time bake of a template: records every money pile under it (not keys, amount
    // above 0) as collectable data and removes the piles and the template's own road mesh.
    void T();

    engine::SplineComputer* spline() const;
    const std::vector<CollectableController*>& collectables() const { return _collectables; }
    engine::SplineMesh* splineMesh() const { return _splineMesh; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BindRoadMesh();
    void Release();

    std::vector<CollectableController*> _collectables;
    engine::SplineMesh* _splineMesh = nullptr;
    engine::EventToken _destroyedToken;
};

} // namespace Game
