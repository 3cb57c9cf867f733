#pragma once
// Loads the designers' JSON files from the assets folder into GameContent:
//   StagesInfo.json   the stage table (stage id -> template name)
//   Stages/*.json     the stage templates, one per file, named by the file
//   levels.json       the level records
//   monsters.json     the monster catalogue and follower templates
//   environment.json  arenas, the level-to-arena table and road cross-sections
//   missions.json     the missions and the reward track beside them
//   crowd.json        the slots of the runner's crowd
//   audio/sounds.json  the sound recipes, audio/effects.json which sound each effect plays
//                      (only checked here: the sound player reads them itself)
// Bad or missing data is reported field by field; what can be read is kept.
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentDiagnostics.h"
#include "content/GameContent.h"

namespace Game {

class ContentLoader {
public:
    // The assets folder of this build.
    static std::string DefaultAssetsDir();

    // True when every file was read without a problem.
    static bool Load(const std::string& assetsDir, GameContent& out, ContentDiagnostics& diagnostics);

    // The single files, from text; `file` names them in messages.
    static void ReadStageTemplate(std::string_view json, const std::string& name, const std::string& file,
                                  StageTemplate& out, ContentDiagnostics& diagnostics);
    static void ReadLevels(std::string_view json, const std::string& file, std::vector<LevelData>& out,
                           ContentDiagnostics& diagnostics);
    static void ReadMonsters(std::string_view json, const std::string& file, MonstersData& out,
                             ContentDiagnostics& diagnostics);
    static void ReadEnvironment(std::string_view json, const std::string& file, EnvironmentContent& out,
                                ContentDiagnostics& diagnostics);
    static void ReadMissions(std::string_view json, const std::string& file, MissionsData& out,
                             ContentDiagnostics& diagnostics);
    static void ReadCrowd(std::string_view json, const std::string& file, CrowdContent& out,
                          ContentDiagnostics& diagnostics);
    // False when the file cannot be read at all; sounds gets the names of the good recipes.
    static bool ReadSounds(std::string_view json, const std::string& file, std::vector<std::string>& sounds,
                           ContentDiagnostics& diagnostics);
    // Checks the effect settings; sounds (when given) are the names they may play.
    static void ReadAudioEffects(std::string_view json, const std::string& file,
                                 const std::vector<std::string>* sounds, ContentDiagnostics& diagnostics);
};

} // namespace Game
