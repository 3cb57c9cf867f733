#pragma once
// Reads assets/fortune_wheel.json into the wheel's data, reporting every
// missing or mistyped field against the file and the field's path.
#include <string>
#include <string_view>

#include "content/ContentDiagnostics.h"
#include "game/progression/FortuneWheelData.h"

namespace Game {

class FortuneWheelLoader {
public:
    static constexpr const char* kFile = "fortune_wheel.json";
    static void Read(std::string_view json, const std::string& file, FortuneWheelData& out,
                     ContentDiagnostics& diagnostics);
};

} // namespace Game
