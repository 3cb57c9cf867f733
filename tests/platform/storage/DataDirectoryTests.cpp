/*
 * Checks how the data directory is chosen and then created on disk. Resolution is a pure
 * comparison of paths, while the creation tests work inside a TempDir and collect messages in an
 * ErrorLog, so success must leave the log empty and each failure must add a line.
 */
#include "platform/storage/DataDirectory.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;
using storage_test::ErrorLog;
using storage_test::TempDir;

struct ResolveCase {
    const char* overrideDir;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST(DataDirectory, ResolvesOverrideThenXdgThenHome) {
    // An override is used as it stands, even when relative, with no application name appended. A
    // relative xdgDataHome is skipped instead: "xdg/relative" with home "/home/ann" gives
    // "/home/ann/.local/share/some-game".
    const ResolveCase cases[] = {
        {"/games/saves", "/xdg", "/home/ann", "/games/saves"},
        {"relative/dir", "/xdg", "/home/ann", "relative/dir"},
        {"", "/xdg", "/home/ann", "/xdg/some-game"},
        {"", "", "/home/ann", "/home/ann/.local/share/some-game"},
        {"", nullptr, "/home/ann", "/home/ann/.local/share/some-game"},
        {"", "xdg/relative", "/home/ann", "/home/ann/.local/share/some-game"},
        {"", nullptr, nullptr, ""},
    };
    for (const ResolveCase& c : cases) {
        EXPECT_EQ(ResolveDataDirectory("some-game", c.overrideDir, c.xdgDataHome, c.home),
                  fs::path(c.expected))
            << "override '" << c.overrideDir << "' xdg '" << (c.xdgDataHome ? c.xdgDataHome : "(unset)")
            << "'";
    }
}

TEST(DataDirectory, CreatesMissingParentsAndAcceptsAnExistingDirectory) {
    TempDir dir;
    const fs::path nested = dir.Path() / "a" / "b" / "some-game";
    ErrorLog errors;
    EXPECT_TRUE(CreateDataDirectory(nested, errors.Sink()));
    EXPECT_TRUE(fs::is_directory(nested));
    // Repeating the call on a directory that now exists must succeed without logging.
    EXPECT_TRUE(CreateDataDirectory(nested, errors.Sink()));
    EXPECT_TRUE(errors.lines.empty());

    const fs::path prepared =
        PrepareDataDirectory("some-game", (dir.Path() / "override").string(), errors.Sink());
    EXPECT_EQ(prepared, dir.Path() / "override");
    EXPECT_TRUE(fs::is_directory(prepared));
}

TEST(DataDirectory, AFileInTheWayIsReported) {
    TempDir dir;
    storage_test::WriteFileBytes(dir.Path() / "some-game", "x");
    ErrorLog errors;
    EXPECT_FALSE(CreateDataDirectory(dir.Path() / "some-game", errors.Sink()));
    EXPECT_EQ(errors.lines.size(), 1u);
    // The same log keeps accumulating, so this failure on an empty path brings the count from 1 to
    // 2.
    EXPECT_FALSE(CreateDataDirectory({}, errors.Sink()));
    EXPECT_EQ(errors.lines.size(), 2u);
}

} // namespace
} // namespace engine
