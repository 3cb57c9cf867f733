#pragma once
// Reads assets/factory.json into the factory's layout record, reporting every
// missing or mistyped field against the file and the field's path.
#include <string>
#include <string_view>

#include "content/ContentDiagnostics.h"
#include "game/arcade/FactoryLayout.h"

namespace Game {

class FactoryLoader {
public:
    static constexpr const char* kFile = "factory.json";
    static void Read(std::string_view json, const std::string& file, FactoryLayout& out,
                     ContentDiagnostics& diagnostics);
};

} // namespace Game
