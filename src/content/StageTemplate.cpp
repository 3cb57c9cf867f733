/*
 * Converts object kinds to and from their text names and measures a stage's control polygon.
 */
#include "content/StageTemplate.h"

#include <array>

namespace Game {

namespace {

// Must stay in the order of StageObject::Kind, since both conversions use the enum value as the
// index.
constexpr std::array<std::string_view, 9> kKinds = {"Key",           "Obstacle",        "SpeedArea",
                                                    "CardSlot",      "Tutorial",        "MysteryGate",
                                                    "MoneyPlatform", "UpgradableStand", "RoadsideAttacker"};

} // namespace

std::string_view StageObject::KindName(Kind kind) {
    size_t i = static_cast<size_t>(kind);
    return i < kKinds.size() ? kKinds[i] : std::string_view();
}

// The match is exact, including case; on failure out is left untouched.
bool StageObject::TryParseKind(std::string_view name, Kind& out) {
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i] == name) {
            out = static_cast<Kind>(i);
            return true;
        }
    return false;
}

// Points at z 0, 10 and 25 give 10 + 15 = 25; fewer than two points give 0.
float StageTemplate::PolygonLength() const {
    float length = 0.0f;
    for (size_t i = 1; i < splinePoints.size(); ++i)
        length += (splinePoints[i] - splinePoints[i - 1]).magnitude();
    return length;
}

} // namespace Game
