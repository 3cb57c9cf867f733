#pragma once
// Every kind of thing the runner can meet on the road must occur in some level
// that is played (the level order or the replay pool): a kind no played level
// uses is dead content or a gap in the game, and the checker says which.
#include <string_view>

#include "content/ContentDiagnostics.h"
#include "content/GameContent.h"

namespace Game {

class ContactCoverage {
public:
    // Reports, under levels.json, each road object kind (and good money piles)
    // that no level named in the two lists puts on its road.
    static void Check(const GameContent& content, std::string_view levelOrder,
                      std::string_view repeatingLevels, ContentDiagnostics& diagnostics);
};

} // namespace Game
