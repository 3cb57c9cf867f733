/*
 * Opens databases over damaged, foreign, locked, unwritable or uncreatable storage and checks what
 * the caller is left with: a fresh file with the bad one kept beside it, the same file left in
 * place, or a store that goes on in memory. The tests prepare files in their own scratch
 * directory, open a Database with an ErrorLog as its sink, and look at the reports, the
 * persistence flags and the bytes on disk. Inner scopes close one Database before the next opens
 * the same file, so later reads come from disk. Checks that depend on file permissions run in a
 * forked child without root.
 */
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFileStore.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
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

// Appends to the file name without a separator, so store.db becomes store.db-wal, the name SQLite
// gives its write-ahead log. The path is taken by value, which leaves the caller's unchanged.
fs::path WithSuffix(fs::path path, const char* suffix) {
    return path += suffix;
}

// The same seed gives the same bytes on every call, so a test can rebuild the expected content
// later instead of keeping a copy.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// A real database with enough rows to span many pages, cleanly closed.
void WriteRealDatabase(const fs::path& dir) {
    Database db(storage_test::DatabaseFile(dir));
    SaveFileStore save(db);
    for (int i = 0; i < 400; ++i)
        save.Set("record" + std::to_string(i), std::vector<int>(20, i));
}

// Goes to SQLite directly, so the change bypasses Database altogether. A failed ASSERT returns
// from this function only; the calling test carries on.
void RawExec(const fs::path& file, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// One way to spoil a store. damage gets an empty scratch directory and must leave a file at
// DbFile(dir); hasWal says that it also leaves a -wal whose bytes have to survive the move.
struct CorruptCase {
    const char* name;
    std::function<void(const fs::path& dir)> damage;
    bool hasWal = false;
};

// The last entry is a valid SQLite file with a table named entries, the name the store itself
// uses, yet it must be moved aside like the damaged ones.
const CorruptCase CorruptCases[] = {
    {"garbage bytes with a garbage -wal",
     [](const fs::path& dir) {
         WriteFileBytes(DbFile(dir), RandomBytes(8192, 1));
         // A different seed and length from the main file, so mixing up the two files would show
         // in the byte comparison.
         WriteFileBytes(WithSuffix(DbFile(dir), "-wal"), RandomBytes(5000, 2));
     },
     true},
    {"truncated to half",
     [](const fs::path& dir) {
         WriteRealDatabase(dir);
         // The start of the file survives, so it still begins like a database while its later
         // pages are missing.
         fs::resize_file(DbFile(dir), fs::file_size(DbFile(dir)) / 2);
     }},
    {"truncated inside the header",
     [](const fs::path& dir) {
         WriteRealDatabase(dir);
         // SQLite's header takes 100 bytes, so a length of 50 cuts it in the middle.
         fs::resize_file(DbFile(dir), 50);
     }},
    {"page overwritten with garbage",
     [](const fs::path& dir) {
         WriteRealDatabase(dir);
         std::string bytes = ReadFileBytes(DbFile(dir));
         // Removes as many bytes as it inserts, so only the content changes and not the size. That
         // needs a file of at least 8192 bytes, whose second half holds the full 4096.
         bytes.replace(bytes.size() / 2, 4096, RandomBytes(4096, 3));
         WriteFileBytes(DbFile(dir), bytes);
     }},
    {"another program's database",
     [](const fs::path& dir) { RawExec(DbFile(dir), "CREATE TABLE entries (name TEXT, score REAL)"); }},
};

TEST(DatabaseRecovery, BadFilesAreMovedAsideAndReplacedByAFreshDatabase) {
    for (const CorruptCase& c : CorruptCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.damage(dir.Path());
        // Both reads come before the Database opens, because opening replaces the file at this
        // path. A case without a -wal gives an empty string here, and hasWal keeps it out of the
        // comparison.
        const std::string badBytes = ReadFileBytes(DbFile(dir.Path()));
        const std::string badWal = ReadFileBytes(WithSuffix(DbFile(dir.Path()), "-wal"));

        ErrorLog errors;
        {
            Database db(storage_test::DatabaseFile(dir.Path()), errors.Sink());
            EXPECT_TRUE(db.IsPersistent());
            EXPECT_TRUE(errors.Contains("moved it aside")) << (errors.lines.empty() ? "" : errors.lines[0]);
            ASSERT_FALSE(db.MovedAsidePath().empty());
            EXPECT_EQ(db.MovedAsidePath().parent_path(), dir.Path());
            // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing thousands of raw
            // bytes.
            EXPECT_TRUE(ReadFileBytes(db.MovedAsidePath()) == badBytes) << "the moved-aside file was changed";
            if (c.hasWal) {
                EXPECT_TRUE(ReadFileBytes(WithSuffix(db.MovedAsidePath(), "-wal")) == badWal)
                    << "the moved-aside -wal was changed";
            }

            SaveFileStore save(db);
            PreferenceStore prefs(db);
            // No old rows are carried over, even in the cases that started from a real database
            // with 400 records.
            EXPECT_TRUE(save.Keys().empty());
            EXPECT_TRUE(prefs.SetInt("Level", 3));
        }
        // The fresh file is a good one.
        ErrorLog reopenErrors;
        Database db(storage_test::DatabaseFile(dir.Path()), reopenErrors.Sink());
        EXPECT_TRUE(reopenErrors.lines.empty());
        EXPECT_TRUE(db.MovedAsidePath().empty());
        EXPECT_EQ(PreferenceStore(db).GetInt("Level"), 3);
    }
}

// Three bad files take the same path in turn, and each round's Database closes before the next
// file is written. If two moves chose the same name, an earlier entry in aside would hold a later
// round's bytes and fail the comparison with its own seed.
TEST(DatabaseRecovery, EveryBadFileIsKept) {
    TempDir dir;
    std::vector<fs::path> aside;
    for (unsigned round = 0; round < 3; ++round) {
        WriteFileBytes(DbFile(dir.Path()), RandomBytes(4096, round));
        ErrorLog errors;
        Database db(storage_test::DatabaseFile(dir.Path()), errors.Sink());
        aside.push_back(db.MovedAsidePath());
    }
    for (unsigned round = 0; round < 3; ++round)
        EXPECT_TRUE(ReadFileBytes(aside[round]) == RandomBytes(4096, round)) << round;
}

// A lock held elsewhere says nothing about damage, so the file must not be moved. A second raw
// connection plays the other process.
TEST(DatabaseRecovery, AFileLockedByAnotherProcessIsLeftAlone) {
    TempDir dir;
    {
        Database db(storage_test::DatabaseFile(dir.Path()));
        PreferenceStore(db).SetInt("Level", 9);
    }
    // Exclusive locking mode keeps every other connection out, readers included.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(DbFile(dir.Path()).c_str(), &holder), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first
    // statement that touches the database.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        ErrorLog errors;
        Database db(storage_test::DatabaseFile(dir.Path()), errors.Sink());
        EXPECT_FALSE(db.IsPersistent());
        EXPECT_TRUE(errors.Contains("locked"));
        EXPECT_TRUE(db.MovedAsidePath().empty());
        // The 1 written here must stay in memory: the reopening at the end still expects 9.
        PreferenceStore prefs(db);
        EXPECT_TRUE(prefs.SetInt("Level", 1)); // still works, in memory
    }
    // The lock has to go before the reopening below. COMMIT alone is not enough, since exclusive
    // locking mode keeps the lock until the connection closes.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    Database db(storage_test::DatabaseFile(dir.Path()));
    EXPECT_EQ(PreferenceStore(db).GetInt("Level"), 9);
}

// The directory cannot hold a database at all: the store keeps working from memory.
void ExpectInMemoryFallback(const fs::path& dir, ErrorLog& errors) {
    Database db(storage_test::DatabaseFile(dir), errors.Sink());
    EXPECT_FALSE(db.IsPersistent());
    // errors may already hold lines from the caller; Contains searches all of them, so earlier
    // reports do no harm.
    EXPECT_TRUE(errors.Contains("in memory"));
    PreferenceStore prefs(db);
    SaveFileStore save(db);
    EXPECT_TRUE(prefs.SetInt("Level", 4));
    EXPECT_TRUE(save.Set("ChestunlockList", std::vector<int>{1}));
    EXPECT_EQ(prefs.GetInt("Level"), 4);
    EXPECT_TRUE(save.HasKey("ChestunlockList"));
}

// A regular file in the place of a parent directory stops creation even for root, so no child
// process is needed here.
TEST(DatabaseRecovery, UncreatableDirectoryFallsBackToMemory) {
    TempDir dir;
    WriteFileBytes(dir.Path() / "file", "not a directory");
    const fs::path blocked = dir.Path() / "file" / "data";
    ErrorLog errors;
    EXPECT_FALSE(CreateDataDirectory(blocked, errors.Sink()));
    EXPECT_TRUE(errors.Contains("cannot create data directory"));
    ExpectInMemoryFallback(blocked, errors);
}

// Runs check in a child process without root's privileges, which ignore file permissions.
// Returns false when the child cannot give root up (the caller skips).
bool RunUnprivileged(const std::function<void()>& check) {
    pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        // True means "do not skip": the failure is already recorded, and false would make the
        // caller skip the test.
        return true;
    }
    if (child == 0) {
        // The groups go first and the user last, because after setuid the process no longer has
        // the right to change its groups. A process that is not root skips the chain and runs
        // check as it is.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        check();
        // Failures recorded in the child stay in its copy of memory, so the exit status carries
        // the outcome to the parent. _exit ends the child here, before the TempDir destructor
        // could remove the directory the parent still uses.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    // WIFEXITED is false for a child killed by a signal, which has no exit code to read.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "the child died";
        return true;
    }
    if (WEXITSTATUS(status) == 2) return false;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's failures above";
    return true;
}

TEST(DatabaseRecovery, ReadOnlyDirectoryFallsBackToMemory) {
    TempDir dir;
    // Read and search without write, which binds the child whether it is the directory's owner or
    // another user.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    if (!RunUnprivileged([&] {
            ErrorLog errors;
            ExpectInMemoryFallback(dir.Path(), errors);
        }))
        GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// An intact store that cannot be written is read and kept: the run plays on its values in
// memory, says once that progress cannot be saved, and leaves every file as it was.
TEST(DatabaseRecovery, AnIntactStoreThatCannotBeWrittenIsReadAndKept) {
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t dirMode;
    };
    // The modes grant the same rights to others as to the owner, because a child that gave up root
    // is no longer the owner. File and directory vary separately, as SQLite writes to the file and
    // also creates companion files beside it.
    const Case cases[] = {
        {"read-only file in a writable folder", 0444, 0777},
        {"writable file in a read-only folder", 0666, 0555},
        {"read-only file in a read-only folder", 0444, 0555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            Database db(DbFile(dir.Path()));
            PreferenceStore(db).SetInt("Level", 57);
            SaveFileStore(db).Set("ChestunlockList", std::vector<int>{3, 4});
        }
        const fs::path file = DbFile(dir.Path());
        // Taken after the block above has closed the store, so it is the final content.
        const std::string bytes = ReadFileBytes(file);
        ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(dir.Path().c_str(), c.dirMode), 0);
        if (!RunUnprivileged([&] {
                ErrorLog errors;
                Database db(DbFile(dir.Path()), errors.Sink());
                EXPECT_TRUE(db.IsReadOnly());
                EXPECT_FALSE(db.IsPersistent());
                EXPECT_TRUE(db.MovedAsidePath().empty());
                // An ASSERT, because the messages below index lines[0]. It leaves only the lambda;
                // the child then exits with 1.
                ASSERT_EQ(errors.lines.size(), 1u);
                EXPECT_TRUE(errors.Contains("read-only")) << errors.lines[0];
                EXPECT_TRUE(errors.Contains("progress cannot be saved")) << errors.lines[0];
                PreferenceStore prefs(db);
                SaveFileStore save(db);
                EXPECT_EQ(prefs.GetInt("Level"), 57);
                EXPECT_EQ(save.GetOr("ChestunlockList", std::vector<int>{}), (std::vector<int>{3, 4}));
                // The run goes on in memory.
                EXPECT_TRUE(prefs.SetInt("Level", 58));
                EXPECT_EQ(prefs.GetInt("Level"), 58);
                // Writing in memory must not add a second report.
                EXPECT_EQ(errors.lines.size(), 1u);
            }))
            GTEST_SKIP() << "cannot drop root privileges here";
        EXPECT_TRUE(ReadFileBytes(file) == bytes) << "the store was changed";
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            left.push_back(entry.path().filename());
        // A leftover -wal, -shm or moved-aside copy would make the list longer than this one name.
        EXPECT_EQ(left, std::vector<fs::path>{file.filename()});
    }
}

// A missing table is no reason to move the file: the store reports it, stays persistent and
// accepts writes. The second opening must then find the value 1 and have nothing to report.
TEST(DatabaseRecovery, AStoreThatLostItsTableSaysSoOnce) {
    TempDir dir;
    {
        Database db(DbFile(dir.Path()));
        PreferenceStore(db).SetInt("Level", 12);
    }
    RawExec(DbFile(dir.Path()), "DROP TABLE entries");
    {
        ErrorLog errors;
        Database db(DbFile(dir.Path()), errors.Sink());
        EXPECT_TRUE(db.IsPersistent());
        EXPECT_TRUE(db.MovedAsidePath().empty());
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_TRUE(errors.Contains("no entries table")) << errors.lines[0];
        PreferenceStore prefs(db);
        EXPECT_EQ(prefs.GetInt("Level", -1), -1);
        EXPECT_TRUE(prefs.SetInt("Level", 1));
    }
    ErrorLog errors;
    Database db(DbFile(dir.Path()), errors.Sink());
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(PreferenceStore(db).GetInt("Level"), 1);
}

} // namespace
} // namespace engine
