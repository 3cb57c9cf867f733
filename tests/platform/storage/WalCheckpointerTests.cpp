#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace engine {
namespace {

// Writes never checkpoint by themselves (that would stall a frame on fsync), so the worker
// has to keep the log short: once it has caught up, the next write starts the log over.
TEST(WalCheckpointer, KeepsTheLogShortWhileWritesContinue) {
    storage_test::TempDir dir;
    Database db(storage_test::DatabaseFile(dir.Path()));
    PreferenceStore prefs(db);
    int written = 0;
    for (; written < 3000; ++written)
        prefs.SetInt("Key" + std::to_string(written % 50), written);
    EXPECT_GT(db.LogFrames(), 1000);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (db.LogFrames() >= 100 && std::chrono::steady_clock::now() < deadline) {
        prefs.SetInt("Key0", ++written);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_LT(db.LogFrames(), 100);
}

// Flush (the host calls it on pause and quit) copies the log into the file, so the
// values are in the database file itself, with no log needed to read them.
TEST(WalCheckpointer, FlushCopiesTheLogIntoTheFile) {
    storage_test::TempDir dir;
    {
        Database db(storage_test::DatabaseFile(dir.Path()));
        PreferenceStore prefs(db);
        for (int i = 0; i < 20; ++i)
            prefs.SetInt("Key" + std::to_string(i), i);
        prefs.Save();
        EXPECT_TRUE(db.Flush());
        std::filesystem::copy_file(db.FilePath(), dir.Path() / "copy.db");
    }
    std::filesystem::create_directories(dir.Path() / "copy");
    std::filesystem::rename(dir.Path() / "copy.db", storage_test::DatabaseFile(dir.Path() / "copy"));
    Database copy(storage_test::DatabaseFile(dir.Path() / "copy"));
    EXPECT_EQ(PreferenceStore(copy).GetInt("Key19", -1), 19);
}

} // namespace
} // namespace engine
