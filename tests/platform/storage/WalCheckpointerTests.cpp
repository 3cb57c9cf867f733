#include "platform/storage/Database.h"
#include "platform/storage/PreferenceStore.h"

#include "platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace engine {
namespace {

// Writes never checkpoint by themselves (that would stall a frame on fsync), so the worker
// has to keep the log short: once it has caught up, the next write starts the log over.
TEST(WalCheckpointer, KeepsTheLogShortWhileWritesContinue) {
    storage_test::TempDir dir;
    Database db(dir.Path());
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

} // namespace
} // namespace engine
