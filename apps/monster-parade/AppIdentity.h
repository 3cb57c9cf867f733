#pragma once
// The names the game gives itself on the desktop: the window title, the folder
// of its data under the user's data directory, and its database file there.
// Saves live in <folder>/<database file>: renaming either strands them.
#include <string_view>

namespace AppIdentity {

inline constexpr std::string_view Title = "Monster Parade";
inline constexpr std::string_view DataFolder = "monster-parade";
inline constexpr std::string_view DatabaseFile = "monster-parade.db";

} // namespace AppIdentity
