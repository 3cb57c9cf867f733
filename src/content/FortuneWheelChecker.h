#pragma once
// Checks the fortune wheel's slices: enough of them to draw a wheel, weights
// that are not negative and can land somewhere, prizes worth something.
#include "content/ContentDiagnostics.h"
#include "game/progression/FortuneWheelData.h"

namespace Game {

class FortuneWheelChecker {
public:
    static constexpr int kMinSlices = 2;
    static constexpr int kMaxSlices = 12;
    // True when nothing is wrong; problems name fortune_wheel.json and the field.
    static bool Check(const FortuneWheelData& wheel, ContentDiagnostics& diagnostics);
};

} // namespace Game
