#pragma once
// The one SQLite database behind the preference store and the save-file store.
//
// Every value lives in one row (store, key, type, value). Each write is its own
// autocommitted statement in WAL mode with synchronous=NORMAL: once a write has
// returned, killing the process loses nothing. A file that cannot be opened or
// fails its integrity check is renamed aside (with its -wal and -shm) and
// replaced by a fresh one. An intact file that cannot be written is left
// exactly as it is: its values are copied into memory, and the run goes on
// there without saving. When no file can be created at all, the database
// lives in memory for this run. Errors go to the error sink; nothing throws.
//
// The page check on open reads the whole file. A file larger than
// DatabaseOptions::alwaysCheckBytes is only checked when the last run did not
// close it cleanly or it changed since: a clean close leaves a marker
// (<file>.closed, holding the file's size and modification time) that the next
// open consumes.
//
// The log is copied back into the file by a worker thread with its own
// connection, so no write ever waits for a checkpoint's fsync. Otherwise not
// thread-safe: use one Database from one thread at a time. The error sink is
// only called from that thread.
#include "platform/storage/StorageErrorSink.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class WalCheckpointer;

struct DatabaseOptions {
    // Files up to this size get the full page check on every open (about 13 ms).
    uint64_t alwaysCheckBytes = uint64_t{16} << 20;
};

class Database {
public:
    // Which store a row belongs to; the stores never see each other's keys.
    enum class Store : int { Preferences = 1, SaveFile = 2 };

    // The type a value was stored as. The numbers are written to the file: never renumber.
    enum class ValueType : int {
        Int = 1,
        Float = 2,
        String = 3,
        Bool = 4,
        IntList = 5,
        FloatList = 6, // float lists and vectors (a Vector3 is three floats)
        StringList = 7,
    };

    // A stored value as read back. `bytes` (strings and lists) is only valid inside the
    // visitor that receives it.
    struct StoredValue {
        ValueType type;
        int64_t integer = 0;              // Int, Bool
        double real = 0.0;                // Float
        std::span<const std::byte> bytes; // String (UTF-8 text), lists (encoded)
    };

    struct InMemoryTag {};
    static constexpr InMemoryTag InMemory{};

    // Opens (or creates) the database file, recovering from a bad one. The application
    // names the file; an empty path keeps the data in memory for this run (and says so).
    explicit Database(const std::filesystem::path& file, StorageErrorSink onError = {},
                      DatabaseOptions options = {});
    // A database that only lives in memory (tests, or a host that must not touch disk).
    explicit Database(InMemoryTag, StorageErrorSink onError = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // False when running from memory because no file could be used (or written).
    bool IsPersistent() const { return _persistent; }
    // True when the file was intact but cannot be written: its values are in memory, nothing is saved.
    bool IsReadOnly() const { return _readOnly; }
    // Whether opening the file ran the full page check (for tests and diagnostics).
    bool CheckedPagesOnOpen() const { return _checkedPages; }
    // The database file (empty for an in-memory database).
    const std::filesystem::path& FilePath() const { return _path; }
    // Where a bad file was moved on open (empty when none was).
    const std::filesystem::path& MovedAsidePath() const { return _movedAside; }
    // Pages in the write-ahead log after the last write (for tests and diagnostics).
    int LogFrames() const { return _logFrames; }

    // One committed write each; false (and an error report) when the write failed.
    bool WriteInteger(Store store, std::string_view key, ValueType type, int64_t value);
    bool WriteReal(Store store, std::string_view key, double value);
    bool WriteText(Store store, std::string_view key, std::string_view text);
    bool WriteBlob(Store store, std::string_view key, ValueType type, std::span<const std::byte> bytes);

    // Looks the key up and, when present, calls visit(const StoredValue&) while the row is
    // readable. Returns visit's result, or false when the key is absent. Allocates nothing.
    template <class Visit> bool Read(Store store, std::string_view key, Visit&& visit) {
        return ReadRow(
            store, key,
            [](void* context, const StoredValue& value) -> bool {
                return (*static_cast<std::remove_reference_t<Visit>*>(context))(value);
            },
            const_cast<void*>(static_cast<const void*>(std::addressof(visit))));
    }

    std::optional<ValueType> TypeOf(Store store, std::string_view key);
    bool Contains(Store store, std::string_view key);
    bool Delete(Store store, std::string_view key);
    bool DeleteAll(Store store);
    // Keys that start with prefix (byte-wise), in byte order.
    std::vector<std::string> Keys(Store store, std::string_view prefix = {});

    // Makes every committed write durable against power loss too: copies the
    // write-ahead log into the file and syncs it. Hosts call it when the app
    // goes to the background or quits; ordinary writes never need it.
    bool Flush();

private:
    using RowVisitor = bool (*)(void* context, const StoredValue& value);
    enum class OpenResult { Ok, Busy, Failed };

    bool ReadRow(Store store, std::string_view key, RowVisitor visit, void* context);
    void OpenFile(const std::filesystem::path& file);
    void StartCheckpointing();
    static int OnWalCommit(void* self, sqlite3* db, const char* schema, int frames);
    OpenResult TryOpen(const std::string& location, std::string& reason, bool checkPages = false);
    int CheckFile(sqlite3* db, bool checkPages, std::string& reason);
    bool OpenReadOnlyCopy(bool checkPages, std::string& reason, bool& corrupt);
    bool NeedsPageCheck() const;
    std::filesystem::path MarkerPath() const;
    void MarkClosedCleanly();
    bool PrepareStatements(std::string& reason);
    void OpenInMemory();
    void Close();
    bool MoveAside();
    bool Write(sqlite3_stmt* statement, std::string_view key);
    void ReportFailure(std::string_view what, std::string_view key);
    void Report(std::string_view message);

    StorageErrorSink _onError;
    DatabaseOptions _options;
    sqlite3* _db = nullptr;
    std::filesystem::path _path;
    std::filesystem::path _movedAside;
    bool _persistent = false;
    bool _readOnly = false;
    bool _checkedPages = false;
    bool _sawDamage = false; // a read or write met a damaged page: check it next time
    int _reportedFailures = 0;
    int _logFrames = 0;
    std::unique_ptr<WalCheckpointer> _checkpointer;

    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _exists = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    sqlite3_stmt* _keysInRange = nullptr;
    sqlite3_stmt* _keysFrom = nullptr;
};

} // namespace engine
