#pragma once
// Checks the factory's guide and reward sections: every step watches an
// object the floor has, of the kind its step needs, with a short label; the
// reward pads stand on the floor, clear of the machines and sellers.
#include "content/ContentDiagnostics.h"
#include "game/arcade/FactoryLayout.h"

namespace Game {

class FactoryGuidesChecker {
public:
    static constexpr size_t kMaxLabel = 24; // characters a hint's label may have

    // True when nothing is wrong; problems name the layout's file and the field.
    static bool Check(const FactoryLayout& layout, ContentDiagnostics& diagnostics);
};

} // namespace Game
