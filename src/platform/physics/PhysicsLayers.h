#pragma once
// Names of the 32 physics layers of the current world. The engine names none:
// the game sets the names it uses when it builds its world.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
public:
    static constexpr int Count = 32;

    static void SetName(int layer, std::string name);
    // "" when the layer is unnamed or out of range.
    static const std::string& LayerToName(int layer);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Mask with the bits of the named layers (unknown names are skipped).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

} // namespace engine
