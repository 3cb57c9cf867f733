/*
 * Lets a storage test work on real files and see what was reported: TempDir owns a directory,
 * DatabaseFile names the store in it, the byte helpers read and replace whole files, and ErrorLog
 * collects messages. Declare a TempDir before any Database opened in it, so that the Database
 * closes before the directory is removed.
 */
#pragma once
// Shared fixtures for the storage tests: a scratch directory and an error sink
// that records what the storage layer reported.
#include "platform/storage/StorageErrorSink.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine::storage_test {

// The database file the tests keep in a scratch directory.
inline std::filesystem::path DatabaseFile(const std::filesystem::path& dir) {
    return dir / "store.db";
}

class TempDir {
public:
    TempDir() {
        // mkdtemp fills in the six X's in place and creates the directory; if it fails, _path
        // stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "mp-storage-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~TempDir() {
        // The error_code overloads report failures here instead of throwing out of the destructor.
        std::error_code error;
        // Tests may have made parts of the tree read-only.
        for (auto it = std::filesystem::recursive_directory_iterator(_path, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(_path, error);
    }
    // A copy would remove the same directory a second time.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

struct ErrorLog {
    std::vector<std::string> lines;

    // The sink captures this, so the log must outlive every use of it.
    StorageErrorSink Sink() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
    bool Contains(std::string_view fragment) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }
};

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace engine::storage_test
