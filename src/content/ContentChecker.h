#pragma once
// Validates every cross-reference the game relies on between the stage table,
// the stage templates, the level records, the remote level lists, the monster
// catalogue and the environment, and reports each problem with its file and field.
#include <string>
#include <string_view>

#include "content/ContentDiagnostics.h"
#include "content/GameContent.h"

namespace Game {

class ContentChecker {
public:
    // True when nothing is wrong. levelOrder and repeatingLevels are the remote lists in force.
    static bool Check(const GameContent& content, std::string_view levelOrder,
                      std::string_view repeatingLevels, ContentDiagnostics& diagnostics);
    // Checks against the lists of RemoteConfigValues.
    static bool Check(const GameContent& content, ContentDiagnostics& diagnostics);
    // Loads the assets folder and checks it against the lists in force: what the game does
    // at start-up, refusing to start when this returns false.
    static bool LoadAndCheck(const std::string& assetsDir, GameContent& out, ContentDiagnostics& diagnostics);
};

} // namespace Game
