#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Receives one human-readable line per problem found while loading or opening audio.
// The audio module never throws; it reports here and carries on.
using AudioErrorSink = std::function<void(std::string_view)>;

} // namespace engine
