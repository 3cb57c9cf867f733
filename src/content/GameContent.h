#pragma once
// Everything the designers made, as loaded from the assets folder: the stage
// table and stage templates, the level records, the monster catalogue, the
// environment and the missions. Read-only once loaded; records are referenced by address.
#include <string>
#include <string_view>
#include <vector>

#include "content/CrowdContent.h"
#include "content/EnvironmentContent.h"
#include "content/StageTemplate.h"
#include "game/arcade/FactoryLayout.h"
#include "game/arcade/upgrades/UpgradeData.h"
#include "game/battle/MonstersData.h"
#include "game/flow/LevelData.h"
#include "game/flow/RuntimeLevelCreator.h"
#include "game/progression/FortuneWheelData.h"
#include "game/progression/MissionsData.h"

namespace Game {

struct GameContent {
    std::string assetsDir;
    // "StagesInfo" as text (the assembler reads it itself) and as read by the loader.
    std::string stagesInfoText;
    GameInfo stagesInfo;
    // Every file of Stages/, by resource name.
    std::vector<StageTemplate> stageTemplates;
    std::vector<LevelData> levels;
    MonstersData monsters;
    EnvironmentContent environment;
    MissionsData missions;
    CrowdContent crowd;
    FactoryLayout factory;
    UpgradeData upgrades; // the upgrade panel's rows
    FortuneWheelData fortuneWheel;

    const StageTemplate* FindStageTemplate(std::string_view name) const;
    // The first level record with this id.
    const LevelData* FindLevel(int levelID) const;
    // The template name the table maps a stage id to (first entry wins); nullptr when absent.
    const std::string* StageNameOf(std::string_view stageID) const;
    // Addresses of every level record, in file order.
    std::vector<const LevelData*> LevelPointers() const;
};

} // namespace Game
