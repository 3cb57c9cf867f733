#pragma once
// The building sites of the factory layout: read from its "sites" section,
// checked against the rest of the floor, and built into the scene (the site
// patches with their boards, the reveal order, the buildings hidden until
// built) and the price boards over the sellers.
#include <nlohmann/json.hpp>

#include "content/ContentDiagnostics.h"
#include "content/ContentReader.h"
#include "game/arcade/FactoryLayout.h"

namespace engine {
class Transform;
}

namespace Game {

class FactorySiteContent {
public:
    static void Read(const nlohmann::json& sites, ContentReader& reader, FactorySites& out);
    // Problems name the file and the field (sites.areas[1].bill[0].amount).
    static void Check(const FactoryLayout& layout, ContentDiagnostics& diagnostics);
    // Call at the end of the factory scene's build: `root` holds the floor's objects.
    static void Build(const FactoryLayout& layout, engine::Transform* root);
};

} // namespace Game
