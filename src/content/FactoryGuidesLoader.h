#pragma once
// Reads the factory layout's guide and reward sections: "tutorial" (the
// first-visit steps and the band hint), "rewardedPack" and "wheelPad".
#include <nlohmann/json.hpp>

#include "content/ContentReader.h"
#include "game/arcade/FactoryLayout.h"

namespace Game {

class FactoryGuidesLoader {
public:
    static void Read(const nlohmann::json& doc, ContentReader& r, FactoryLayout& out);
};

} // namespace Game
