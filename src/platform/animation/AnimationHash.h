#pragma once
// Stable 32-bit ids for animator parameter, state, tag and event names, so hot
// paths compare integers instead of strings. constexpr, so callers can keep
// ids in static constants.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr int AnimatorStringToHash(std::string_view text) {
    uint32_t h = 2166136261u; // FNV-1a
    for (char c : text) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

} // namespace engine
