#include "platform/storage/WalCheckpointer.h"

#include <sqlite3.h>

namespace engine {

WalCheckpointer::WalCheckpointer(std::string databasePath) : _path(std::move(databasePath)) {
    _thread = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void WalCheckpointer::Request() {
    {
        std::lock_guard lock(_mutex);
        if (_requested) return;
        _requested = true;
    }
    _wake.notify_one();
}

void WalCheckpointer::Run() {
    sqlite3* db = nullptr;
    // No CREATE: the owner has made the file. A failed checkpoint only leaves the log longer;
    // the owner checkpoints by itself when the log grows far past its usual size.
    if (sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
    } else {
        // The checkpoint syncs the log and the file with this connection's setting.
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _requested || _stopping; });
        if (_stopping) break;
        _requested = false;
        lock.unlock();
        if (db != nullptr) sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(db);
}

} // namespace engine
