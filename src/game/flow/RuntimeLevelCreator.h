#pragma once
// Assembles a runner level at run time: the stage pieces named by the level's
// stage list are chained end to start, card stages get the level's card
// records in road order, and the finish is placed at the end of the last
// stage, facing along the road.
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/LevelData.h"
#include "persistence/SerializedDictionary.h"
#include "platform/core/World.h"

namespace engine {
class SplineComputer;
}

namespace Game {

class CollectableControllerPool;
class LevelManager;
class SplineMeshPool;

// One entry of the stage table: a stage id and its template's resource name.
struct StageInfo {
    std::string id;
    std::string name;
};

// The stage table "StagesInfo".
struct GameInfo {
    std::vector<StageInfo> stageInfos;

    // Reads the table's JSON; false with a message naming the bad field.
    static bool Parse(std::string_view json, GameInfo& out, std::string& error);
};

class RuntimeLevelCreator : public engine::Component {
public:
    using StageDictionary = SerializedDictionary<std::string, std::string>;

    // Where templates and text resources are loaded from by name.
    class Resources {
    public:
        virtual ~Resources() = default;
        // The template at a resource path such as "Stages/Straight20"; nullptr when absent.
        virtual const engine::Prefab* LoadTemplate(std::string_view path) const = 0;
        // A text resource such as "StagesInfo"; nullptr when absent.
        virtual const std::string* LoadText(std::string_view name) const = 0;
    };

    static constexpr std::string_view CardStage = "CDS";
    static constexpr std::string_view Tutorial2 = "TT2";
    static constexpr std::string_view Tutorial3 = "TT3";
    static constexpr std::string_view Tutorial4 = "TT4";
    static constexpr std::string_view StagesPath = "Stages/";

    // An empty level object carrying a LevelManager.
    engine::Prefab sampleLevel;
    // The finish; its root carries its own road spline and the FinishController.
    engine::Prefab finishTemplate;
    // The level under construction.
    LevelManager* levelController = nullptr;

    const Resources* resources = nullptr;
    // Lent to every stage instance for its piles and road mesh.
    CollectableControllerPool* collectablePool = nullptr;
    SplineMeshPool* splineMeshPool = nullptr;

    // Builds the level object of levelData under this assembler.
    LevelManager* CreateLevel(const LevelData& levelData);
    // The stage template of an id, or nullptr (logged) when the id or its template is unknown.
    const engine::Prefab* FindPart(std::string_view stageID) const;

    // The part of a stage-list entry before its first underscore, trimmed.
    static std::string_view StageIdOf(std::string_view entry);
    static bool IsCardStage(std::string_view stageID);

    // Fills the id table from "StagesInfo" (done when the assembler is created).
    void BuildStageTable();
    const StageDictionary& stageIdTable() const { return _stageIdTable; }

protected:
    void Awake() override;

private:
    void InstantiateRoad(const engine::Prefab& stageTemplate, engine::Transform* parent, bool isCardStage,
                         std::string_view stageID);
    void PlaceFinish(engine::Transform* level);

    engine::SplineComputer* _lastSpline = nullptr;
    StageDictionary _stageIdTable;
    int _cardStageIndex = 0;
    const LevelData* _currentLevelData = nullptr;
};

} // namespace Game
