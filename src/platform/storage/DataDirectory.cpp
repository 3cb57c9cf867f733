/*
 * Turns an override, environment values or the user's password entry into one per-user directory
 * path, and creates it on request. The four-argument resolver only picks among the values it is
 * given; the two-argument one feeds it the environment, then retries with the password database if
 * that gave nothing. An empty path means no location was found, and creation reports it as an
 * error.
 */
#include "platform/storage/DataDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// HOME from the password database, for processes started without one.
std::string HomeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no fixed limit, so 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        IsSet(result->pw_dir)) {
        // pw_dir points into buffer, so it is copied into the returned string before buffer is
        // destroyed.
        return result->pw_dir;
    }
    return {};
}

} // namespace

std::filesystem::path ResolveDataDirectory(std::string_view appName, std::string_view overrideDir,
                                           const char* xdgDataHome, const char* home) {
    // The override is taken whole, without appName: "/tmp/x" stays "/tmp/x", while home "/home/u"
    // with "demo" gives "/home/u/.local/share/demo".
    if (!overrideDir.empty()) return std::filesystem::path(overrideDir);
    // XDG asks to ignore relative values.
    if (IsSet(xdgDataHome) && xdgDataHome[0] == '/') return std::filesystem::path(xdgDataHome) / appName;
    if (IsSet(home)) return std::filesystem::path(home) / ".local" / "share" / appName;
    return {};
}

std::filesystem::path ResolveDataDirectory(std::string_view appName, std::string_view overrideDir) {
    std::filesystem::path dir =
        ResolveDataDirectory(appName, overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir.empty()) {
        std::string home = HomeFromPasswordDatabase();
        dir = ResolveDataDirectory(appName, {}, nullptr, home.c_str());
    }
    return dir;
}

bool CreateDataDirectory(const std::filesystem::path& dir, const StorageErrorSink& onError) {
    if (dir.empty()) {
        ReportStorageError(onError, "Storage: no data directory (HOME is not set)");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // Tested instead of create_directories' result, which is false for a directory that already
    // existed.
    if (std::filesystem::is_directory(dir)) return true;
    std::string message = "Storage: cannot create data directory " + dir.string();
    message += error ? ": " + error.message() : ": a file of that name is in the way";
    ReportStorageError(onError, message);
    return false;
}

std::filesystem::path PrepareDataDirectory(std::string_view appName, std::string_view overrideDir,
                                           const StorageErrorSink& onError) {
    std::filesystem::path dir = ResolveDataDirectory(appName, overrideDir);
    CreateDataDirectory(dir, onError);
    return dir;
}

} // namespace engine
