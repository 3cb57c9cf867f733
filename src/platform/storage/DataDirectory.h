#pragma once
// The per-user directory that holds an application's database and other files.
//
// Resolution order: an explicit override (the executable's --data-dir), else
// $XDG_DATA_HOME/<appName> (when set to an absolute path), else
// $HOME/.local/share/<appName> (HOME falling back to the password database).
// The application names its folder (`appName`, one path component).
#include "platform/storage/StorageErrorSink.h"

#include <filesystem>
#include <string_view>

namespace engine {

// Pure resolution from the given values; null or empty environment values count as unset.
// Returns an empty path when none of them yields a directory.
std::filesystem::path ResolveDataDirectory(std::string_view appName, std::string_view overrideDir,
                                           const char* xdgDataHome, const char* home);

// Resolution from this process's environment.
std::filesystem::path ResolveDataDirectory(std::string_view appName, std::string_view overrideDir = {});

// Creates the directory and its missing parents. Returns true when it exists afterwards;
// otherwise reports why to onError.
bool CreateDataDirectory(const std::filesystem::path& dir, const StorageErrorSink& onError = {});

// Resolves from the environment and creates the directory. The path is returned even when
// it could not be created (the database then falls back to memory and says so).
std::filesystem::path PrepareDataDirectory(std::string_view appName, std::string_view overrideDir = {},
                                           const StorageErrorSink& onError = {});

} // namespace engine
