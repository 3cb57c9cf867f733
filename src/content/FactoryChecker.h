#pragma once
// Checks the factory layout: every machine input has a source, every seller a
// price for what it buys, stacks that do not overlap, everything on the floor.
#include "content/ContentDiagnostics.h"
#include "game/arcade/FactoryLayout.h"

namespace Game {

class FactoryChecker {
public:
    // True when nothing is wrong; problems name factory.json and the field.
    static bool Check(const FactoryLayout& layout, ContentDiagnostics& diagnostics);
    // The floor rectangle (min x, min z, max x, max z) a stack covers, in factory space.
    struct Rect {
        float x0, z0, x1, z1;
    };
    static Rect Footprint(const FactoryLayout& layout, const FactoryStack& stack,
                          Collectables::CollectableType type, engine::Vector3 ownerPosition,
                          float ownerRotation);
};

} // namespace Game
