/*
 * Looks up loaded records by linear search, returning the first match or nullptr. The pointers
 * lead into the content's own vectors, so they hold only while the content lives and those vectors
 * are not resized or reordered.
 */
#include "content/GameContent.h"

namespace Game {

const StageTemplate* GameContent::FindStageTemplate(std::string_view name) const {
    for (const StageTemplate& t : stageTemplates)
        if (t.name == name) return &t;
    return nullptr;
}

const LevelData* GameContent::FindLevel(int levelID) const {
    for (const LevelData& l : levels)
        if (l.levelID == levelID) return &l;
    return nullptr;
}

const std::string* GameContent::StageNameOf(std::string_view stageID) const {
    for (const StageInfo& s : stagesInfo.stageInfos)
        if (s.id == stageID) return &s.name;
    return nullptr;
}

std::vector<const LevelData*> GameContent::LevelPointers() const {
    std::vector<const LevelData*> out;
    out.reserve(levels.size());
    for (const LevelData& l : levels)
        out.push_back(&l);
    return out;
}

} // namespace Game
