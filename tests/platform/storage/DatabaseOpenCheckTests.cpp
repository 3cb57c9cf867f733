// A store larger than the always-checked size gets its full page check on open only
// when the last run did not close it cleanly or the file changed since.
#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;
using storage_test::ErrorLog;
using storage_test::ReadFileBytes;
using storage_test::TempDir;
using storage_test::WriteFileBytes;

fs::path DbFile(const fs::path& dir) {
    return storage_test::DatabaseFile(dir);
}

// Every file counts as large.
constexpr DatabaseOptions Large{.alwaysCheckBytes = 0};

// Leaving the function destroys the Database, which is what counts as a clean close in the cases
// below.
void WriteLevel(const fs::path& dir, int level) {
    Database db(DbFile(dir), {}, Large);
    PreferenceStore(db).SetInt("Level", level);
}

// Writes as a process that dies without closing the store.
void WriteLevelAndDie(const fs::path& dir, int level) {
    pid_t child = fork();
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Never deleted, and _exit runs no destructors, so the store is not closed. _exit also
        // keeps the child from returning into the test runner it inherited through fork.
        auto* db = new Database(DbFile(dir), {}, Large);
        PreferenceStore(*db).SetInt("Level", level);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
}

TEST(DatabaseOpenCheck, PagesAreCheckedUnlessTheLastRunClosedTheUnchangedFile) {
    // before runs on a store that already holds Level 7; checked is what the next open with Large
    // must report.
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> before;
        bool checked;
    };
    const Case cases[] = {
        {"first open of an existing file", [](const fs::path&) {}, true},
        {"closed cleanly", [](const fs::path& dir) { WriteLevel(dir, 7); }, false},
        {"closed cleanly twice",
         [](const fs::path& dir) {
             WriteLevel(dir, 7);
             WriteLevel(dir, 7);
         },
         false},
        {"the last run died", [](const fs::path& dir) { WriteLevelAndDie(dir, 7); }, true},
        {"closed cleanly, then the file was changed",
         [](const fs::path& dir) {
             WriteLevel(dir, 7);
             // Only the timestamp changes, not the contents, and it moves backwards: a file time
             // older than the one left at the close must trigger the check too.
             const fs::file_time_type old = fs::last_write_time(DbFile(dir));
             fs::last_write_time(DbFile(dir), old - std::chrono::seconds(5));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            // An existing store, not opened by this version before.
            Database db(DbFile(dir.Path()));
            PreferenceStore(db).SetInt("Level", 7);
        }
        c.before(dir.Path());
        ErrorLog errors;
        Database db(DbFile(dir.Path()), errors.Sink(), Large);
        EXPECT_EQ(db.CheckedPagesOnOpen(), c.checked);
        // The message is evaluated only when the expectation fails, so lines[0] is read only if a
        // line exists.
        EXPECT_TRUE(errors.lines.empty()) << errors.lines[0];
        EXPECT_EQ(PreferenceStore(db).GetInt("Level"), 7);
    }
}

TEST(DatabaseOpenCheck, SmallFilesAreAlwaysChecked) {
    TempDir dir;
    // The second run follows a clean close, yet the default options still check the pages because
    // the file is small.
    for (int run = 0; run < 2; ++run) {
        Database db(DbFile(dir.Path()));
        EXPECT_TRUE(db.CheckedPagesOnOpen()) << run;
        PreferenceStore(db).SetInt("Level", run);
    }
}

TEST(DatabaseOpenCheck, ALargeFileDamagedAfterACleanCloseIsStillMovedAside) {
    TempDir dir;
    {
        Database db(DbFile(dir.Path()), {}, Large);
        PreferenceStore prefs(db);
        // 400 values of 200 characters make at least 80,000 bytes, so the middle of the file lies
        // well past its header and has room for the damage below. The enclosing block closes the
        // store before the bytes are read.
        for (int i = 0; i < 400; ++i)
            prefs.SetString("key" + std::to_string(i), std::string(200, 'x'));
    }
    std::string bytes = ReadFileBytes(DbFile(dir.Path()));
    // Replaces 4096 bytes with as many others, so the file keeps its length and only its contents
    // and time can give the damage away.
    bytes.replace(bytes.size() / 2, 4096, std::string(4096, '\x5a'));
    const fs::file_time_type closed = fs::last_write_time(DbFile(dir.Path()));
    WriteFileBytes(DbFile(dir.Path()), bytes);
    // Damage comes later than the close (a same-tick write would keep the time).
    fs::last_write_time(DbFile(dir.Path()), closed + std::chrono::seconds(1));
    ErrorLog errors;
    Database db(DbFile(dir.Path()), errors.Sink(), Large);
    // The changed file time forces the page check despite the clean close, and that check finds
    // the damage and leads to the move.
    EXPECT_TRUE(db.CheckedPagesOnOpen());
    EXPECT_FALSE(db.MovedAsidePath().empty());
    EXPECT_TRUE(errors.Contains("moved it aside"));
}

} // namespace
} // namespace engine
