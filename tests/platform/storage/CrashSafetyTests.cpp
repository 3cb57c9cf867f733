// A child process writes preferences and save values as fast as it can and
// reports each write that returned; the parent kills it with SIGKILL at random
// moments. Every reported write must be there afterwards, in a file that opens
// cleanly.
#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFileStore.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

using storage_test::ErrorLog;
using storage_test::TempDir;

constexpr int Rounds = 10;
constexpr int Kinds = 5; // the kinds of write, by index modulo Kinds

std::string KeyFor(int round, int index) {
    return "r" + std::to_string(round) + "/" + std::to_string(index);
}
std::string CounterKey(int round) {
    return "r" + std::to_string(round) + "/Counter";
}

// One write per index: four kinds of value under their own key, and one overwrite of a shared key.
bool WriteIndex(PreferenceStore& prefs, SaveFileStore& save, int round, int index) {
    const std::string key = KeyFor(round, index);
    switch (index % Kinds) {
    case 0:
        return prefs.SetInt(key, index * 7 + round);
    case 1:
        return prefs.SetString(key, "text " + key);
    case 2:
        return save.Set(key, std::vector<int>{index, round, -index});
    case 3:
        return save.Set(key, std::array<float, 3>{index * 0.5f, float(round), 1.0f});
    default:
        return prefs.SetInt(CounterKey(round), index);
    }
}

::testing::AssertionResult HasIndex(const PreferenceStore& prefs, const SaveFileStore& save, int round,
                                    int index) {
    const std::string key = KeyFor(round, index);
    bool ok = true;
    switch (index % Kinds) {
    case 0:
        ok = prefs.GetInt(key, -1) == index * 7 + round;
        break;
    case 1:
        ok = prefs.GetString(key) == "text " + key;
        break;
    case 2:
        ok = save.GetOr(key, std::vector<int>{}) == std::vector<int>{index, round, -index};
        break;
    case 3:
        ok =
            save.GetOr(key, std::array<float, 3>{}) == std::array<float, 3>{index * 0.5f, float(round), 1.0f};
        break;
    default:
        break; // checked through the counter
    }
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "write " << key << " was reported but is missing or wrong";
}

[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int round, int reportFd) {
    Database db(storage_test::DatabaseFile(dir));
    if (!db.IsPersistent()) _exit(3);
    PreferenceStore prefs(db);
    SaveFileStore save(db);
    for (int32_t index = 0;; ++index) {
        if (!WriteIndex(prefs, save, round, index)) _exit(4);
        if (write(reportFd, &index, sizeof index) != sizeof index) _exit(5);
    }
}

// The first column of the first row of sql, run on the file through a separate connection.
std::string RawQuery(const std::filesystem::path& file, const char* sql) {
    sqlite3* raw = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(raw, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(raw);
    return result;
}

TEST(CrashSafety, EveryReportedWriteSurvivesSigkill) {
    TempDir dir;
    std::mt19937 random(20240607);
    std::vector<int> reportedPerRound;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(dir.Path(), round, fds[1]);
        }
        close(fds[1]);

        // The first round dies while the file is still being created; the others after a
        // random number of writes (some past a WAL checkpoint), then a random moment later.
        const int waitFor = round == 0 ? 0 : std::uniform_int_distribution<int>(1, 2500)(random);
        int reported = 0;
        int32_t index = 0;
        while (reported < waitFor && read(fds[0], &index, sizeof index) == sizeof index) {
            ASSERT_EQ(index, reported);
            ++reported;
        }
        ASSERT_EQ(reported, waitFor) << "the writer stopped early";
        usleep(std::uniform_int_distribution<useconds_t>(0, 400)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer exited with " << WEXITSTATUS(status);
        // Reports still in the pipe were sent after their write returned: they count too.
        while (read(fds[0], &index, sizeof index) == sizeof index) {
            ASSERT_EQ(index, reported);
            ++reported;
        }
        close(fds[0]);
        reportedPerRound.push_back(reported);

        const std::filesystem::path file = storage_test::DatabaseFile(dir.Path());
        if (round > 0) {
            EXPECT_EQ(RawQuery(file, "PRAGMA quick_check"), "ok");
            EXPECT_EQ(RawQuery(file, "PRAGMA journal_mode"), "wal");
        }
        ErrorLog errors;
        Database db(storage_test::DatabaseFile(dir.Path()), errors.Sink());
        ASSERT_TRUE(db.IsPersistent());
        EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
        EXPECT_TRUE(db.MovedAsidePath().empty());
        PreferenceStore prefs(db);
        SaveFileStore save(db);
        // This round's writes and every earlier round's.
        for (int r = 0; r <= round; ++r) {
            const int count = reportedPerRound[r];
            for (int i = 0; i < count; ++i)
                ASSERT_TRUE(HasIndex(prefs, save, r, i));
            // The counter holds the last reported overwrite, or the one that returned
            // just before the kill without being reported.
            const int lastReported = count >= Kinds ? (count - Kinds) / Kinds * Kinds + Kinds - 1 : -1;
            const int counter = prefs.GetInt(CounterKey(r), -1);
            const bool unreportedOverwrite = count % Kinds == Kinds - 1 && counter == count;
            EXPECT_TRUE(counter == lastReported || unreportedOverwrite)
                << "counter " << counter << " after " << count << " reported writes";
        }
    }
    int total = 0;
    for (int count : reportedPerRound)
        total += count;
    RecordProperty("ReportedWrites", total);
}

} // namespace
} // namespace engine
