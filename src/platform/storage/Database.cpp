#include "platform/storage/Database.h"

#include "platform/storage/WalCheckpointer.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

namespace engine {

namespace {

constexpr int BusyTimeoutMs = 1000;
// The log is checkpointed in the background once it holds this many pages (SQLite's usual
// automatic size); should the worker fall far behind, the writer checkpoints by itself.
constexpr int BackgroundCheckpointFrames = 1000;
constexpr int InlineCheckpointFrames = 20000;
// Past this many failed reads and writes in one run, the rest are not reported.
constexpr int MaxReportedFailures = 50;

constexpr const char* Schema = "CREATE TABLE IF NOT EXISTS entries ("
                               " store INTEGER NOT NULL,"
                               " key TEXT NOT NULL,"
                               " type INTEGER NOT NULL,"
                               " value,"
                               " PRIMARY KEY (store, key)"
                               ") WITHOUT ROWID";

bool IsBusy(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs one statement and returns its result code; the first column of the first row,
// if any, goes to firstText.
int QueryFirst(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        if (firstText != nullptr) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstText = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// A pointer SQLite accepts for a string of any length (never null, so "" stays text).
const char* TextData(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, TextData(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Resets a cached statement when the call that used it returns.
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementScope() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* _statement;
};

std::string Quoted(std::string_view key) {
    constexpr size_t MaxShown = 80;
    std::string text = "'";
    text.append(key.substr(0, MaxShown));
    if (key.size() > MaxShown) text += "...";
    text += "'";
    return text;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// False when the file exists but cannot be an SQLite database. Checked before SQLite sees the
// file: SQLite would discard the -wal of such a file, which has to be kept with it.
bool PlausibleDatabaseFile(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return true;           // absent, or unreadable: SQLite decides
    constexpr char Magic[] = "SQLite format 3"; // 16 bytes with the terminator
    char header[100];
    const size_t read = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (read == 0) return true; // an empty file is an empty database
    return read == sizeof header && std::memcmp(header, Magic, sizeof Magic) == 0;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found &&
           !error;
}

uint64_t FileSize(const std::filesystem::path& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// What the clean-close marker records of the file: its size and modification time.
std::string FileStamp(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

// A file: URI for SQLite; everything but unreserved characters and '/' is escaped.
std::string FileUri(const std::filesystem::path& path, std::string_view query) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            constexpr char Hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += Hex[c >> 4];
            uri += Hex[c & 0xF];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

bool IsDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

Database::Database(const std::filesystem::path& file, StorageErrorSink onError, DatabaseOptions options)
    : _onError(std::move(onError)), _options(options) {
    OpenFile(file);
}

Database::Database(InMemoryTag, StorageErrorSink onError) : _onError(std::move(onError)) {
    OpenInMemory();
}

Database::~Database() {
    Close();
    if (_persistent) MarkClosedCleanly();
}

void Database::OpenFile(const std::filesystem::path& file) {
    if (file.empty()) {
        Report("Storage: no database file; keeping data in memory for this run");
        OpenInMemory();
        return;
    }
    _path = file;
    const bool checkPages = NeedsPageCheck();
    const bool plausible = PlausibleDatabaseFile(_path);
    std::string reason = "file is not a database";
    OpenResult result = plausible ? TryOpen(_path.string(), reason, checkPages) : OpenResult::Failed;
    if (result == OpenResult::Ok) {
        // This run owns the file now: a crash must leave no marker of a clean close.
        std::error_code error;
        std::filesystem::remove(MarkerPath(), error);
        StartCheckpointing();
        return;
    }
    const std::string where = "Storage: database " + _path.string();
    if (result == OpenResult::Busy) {
        // Another process holds the file: leave it alone.
        Report(where + " is locked (" + reason + "); keeping data in memory for this run");
        OpenInMemory();
        return;
    }
    if (plausible && Exists(_path)) {
        // Before a file is given up, it is read without writing: an intact file that only
        // cannot be written is kept as it is, and the run plays on its values.
        std::string readReason;
        bool damaged = false;
        if (OpenReadOnlyCopy(checkPages, readReason, damaged)) {
            _readOnly = true;
            Report(where + " is read-only (" + reason +
                   "): playing on its saved values, but progress cannot be saved in this run");
            return;
        }
        if (damaged) reason = readReason;
    }
    if (!Exists(_path) && !Exists(WithSuffix(_path, "-wal"))) {
        Report(where + " cannot be created (" + reason + "); keeping data in memory for this run");
        OpenInMemory();
        return;
    }
    if (!MoveAside()) {
        Report(where + " is unusable (" + reason +
               ") and cannot be moved aside; keeping data in memory for this run");
        OpenInMemory();
        return;
    }
    Report(where + " is unusable (" + reason + "); moved it aside to " + _movedAside.string() +
           " and started a fresh database");
    result = TryOpen(_path.string(), reason);
    if (result == OpenResult::Ok) {
        StartCheckpointing();
        return;
    }
    Report(where + ": a fresh database cannot be created either (" + reason +
           "); keeping data in memory for this run");
    OpenInMemory();
}

Database::OpenResult Database::TryOpen(const std::string& location, std::string& reason, bool checkPages) {
    const bool inMemory = location == ":memory:";
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(location.c_str(), &_db, flags, nullptr);
    auto fail = [&](int code, std::string why) {
        reason = std::move(why);
        Close();
        return IsBusy(code) ? OpenResult::Busy : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc, _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(_db, BusyTimeoutMs);
    if (sqlite3_db_readonly(_db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

    if (!inMemory) {
        // Checks first, so a file that is not ours is left byte-for-byte as it was.
        std::string why;
        rc = CheckFile(_db, checkPages, why);
        if (rc != SQLITE_OK) return fail(rc, why);
        std::string mode;
        rc = QueryFirst(_db, "PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(_db));
        if (mode != "wal") Report("Storage: WAL journal mode unavailable, using '" + mode + "'");
        rc = QueryFirst(_db, "PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(_db));
    }
    rc = sqlite3_exec(_db, Schema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(_db));
    if (!PrepareStatements(reason)) return fail(sqlite3_errcode(_db), "unexpected schema: " + reason);
    return OpenResult::Ok;
}

// The page check (when asked for) and the schema check of an opened file. Returns SQLite's
// result code, SQLITE_CORRUPT for a failed check, with the reason.
int Database::CheckFile(sqlite3* db, bool checkPages, std::string& reason) {
    if (checkPages) _checkedPages = true;
    if (checkPages) {
        std::string check;
        int rc = QueryFirst(db, "PRAGMA quick_check", &check);
        if (rc != SQLITE_OK) return reason = sqlite3_errmsg(db), rc;
        if (check != "ok") return reason = "integrity check failed: " + check, SQLITE_CORRUPT;
    }
    std::string hasTable;
    int rc = QueryFirst(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'entries'",
                        &hasTable);
    if (rc != SQLITE_OK) return reason = sqlite3_errmsg(db), rc;
    if (hasTable != "0") {
        rc = QueryFirst(db, "SELECT store, key, type, value FROM entries LIMIT 0");
        if (rc != SQLITE_OK) return reason = std::string("unexpected schema: ") + sqlite3_errmsg(db), rc;
        return SQLITE_OK;
    }
    // A file with pages but no table of ours has lost its values. A new file has no
    // pages yet, and one killed while being set up holds only its header page.
    std::string pages;
    rc = QueryFirst(db, "PRAGMA page_count", &pages);
    if (rc != SQLITE_OK) return reason = sqlite3_errmsg(db), rc;
    if (pages != "0" && pages != "1") {
        Report("Storage: database " + _path.string() +
               " has no entries table: its saved values are gone; starting with none");
    }
    return SQLITE_OK;
}

// Opens the file without writing anything next to it, checks it and copies it into an
// in-memory database that becomes this one. False when it cannot be read or fails the
// check (damaged then says whether the file itself is bad).
bool Database::OpenReadOnlyCopy(bool checkPages, std::string& reason, bool& damaged) {
    damaged = false;
    // Without a log to replay, the file is read as immutable: SQLite then creates no -shm
    // or -wal beside it.
    const bool hasLog = FileSize(WithSuffix(_path, "-wal")) > 0;
    const std::string uri = FileUri(_path, hasLog ? "mode=ro" : "mode=ro&immutable=1");
    sqlite3* file = nullptr;
    int rc = sqlite3_open_v2(
        uri.c_str(), &file,
        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(file, BusyTimeoutMs);
        rc = CheckFile(file, checkPages, reason);
        damaged = IsDamage(rc);
    } else {
        reason = file != nullptr ? sqlite3_errmsg(file) : sqlite3_errstr(rc);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_open_v2(":memory:", &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(_db, "main", file, "main");
        rc = copy != nullptr ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(_db);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        const int finish = copy != nullptr ? sqlite3_backup_finish(copy) : SQLITE_OK;
        if (rc == SQLITE_OK) rc = finish;
        if (rc != SQLITE_OK) {
            reason = sqlite3_errmsg(_db);
            damaged = IsDamage(rc);
        }
    }
    sqlite3_close_v2(file);
    if (rc == SQLITE_OK) rc = sqlite3_exec(_db, Schema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !PrepareStatements(reason)) rc = SQLITE_ERROR;
    if (rc != SQLITE_OK) {
        Close();
        return false;
    }
    return true;
}

std::filesystem::path Database::MarkerPath() const {
    return WithSuffix(_path, ".closed");
}

bool Database::NeedsPageCheck() const {
    if (FileSize(_path) <= _options.alwaysCheckBytes) return true;
    // A log left behind means the last run did not close the file.
    if (Exists(WithSuffix(_path, "-wal"))) return true;
    std::ifstream marker(MarkerPath());
    std::string stamp;
    std::getline(marker, stamp);
    return !marker || stamp.empty() || stamp != FileStamp(_path);
}

void Database::MarkClosedCleanly() {
    // Only a file whose log was folded in and removed, with no damage seen, counts as closed.
    if (_sawDamage || Exists(WithSuffix(_path, "-wal")) || FileSize(_path) <= _options.alwaysCheckBytes)
        return;
    const std::string stamp = FileStamp(_path);
    if (stamp.empty()) return;
    std::ofstream marker(MarkerPath(), std::ios::trunc);
    marker << stamp << '\n';
}

bool Database::PrepareStatements(std::string& reason) {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Entry entries[] = {
        {&_upsert, "INSERT OR REPLACE INTO entries (store, key, type, value) VALUES (?1, ?2, ?3, ?4)"},
        {&_select, "SELECT type, value FROM entries WHERE store = ?1 AND key = ?2"},
        {&_exists, "SELECT type FROM entries WHERE store = ?1 AND key = ?2"},
        {&_delete, "DELETE FROM entries WHERE store = ?1 AND key = ?2"},
        {&_deleteAll, "DELETE FROM entries WHERE store = ?1"},
        {&_keysInRange, "SELECT key FROM entries WHERE store = ?1 AND key >= ?2 AND key < ?3 ORDER BY key"},
        {&_keysFrom, "SELECT key FROM entries WHERE store = ?1 AND key >= ?2 ORDER BY key"},
    };
    for (const Entry& entry : entries) {
        if (sqlite3_prepare_v3(_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr) !=
            SQLITE_OK) {
            reason = sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

void Database::StartCheckpointing() {
    _persistent = true;
    _checkpointer = std::make_unique<WalCheckpointer>(_path.string());
    // Replaces SQLite's own automatic checkpoint, which would run inside a write.
    sqlite3_wal_hook(_db, &Database::OnWalCommit, this);
}

int Database::OnWalCommit(void* self, sqlite3* db, const char* schema, int frames) {
    static_cast<Database*>(self)->_logFrames = frames;
    if (frames >= InlineCheckpointFrames) {
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (frames >= BackgroundCheckpointFrames) {
        static_cast<Database*>(self)->_checkpointer->Request();
    }
    return SQLITE_OK;
}

void Database::OpenInMemory() {
    _persistent = false;
    std::string reason;
    if (TryOpen(":memory:", reason) != OpenResult::Ok) {
        Report("Storage: cannot open an in-memory database (" + reason + "); nothing will be stored");
    }
}

void Database::Close() {
    // The worker's connection closes first, so this one is the last and removes the log.
    _checkpointer.reset();
    for (sqlite3_stmt** statement :
         {&_upsert, &_select, &_exists, &_delete, &_deleteAll, &_keysInRange, &_keysFrom}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db != nullptr) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

bool Database::MoveAside() {
    const std::string stamp = ".corrupt-" + UtcStamp();
    std::filesystem::path target;
    for (int attempt = 1;; ++attempt) {
        target = WithSuffix(_path, attempt == 1 ? stamp : stamp + "-" + std::to_string(attempt));
        if (!Exists(target) && !Exists(WithSuffix(target, "-wal")) && !Exists(WithSuffix(target, "-shm")))
            break;
    }
    std::error_code error;
    std::filesystem::remove(MarkerPath(), error);
    if (Exists(_path)) {
        std::filesystem::rename(_path, target, error);
        if (error) return false;
    }
    // A leftover -wal must not be replayed into the fresh file: move it, or failing that remove it.
    for (std::string_view suffix : {"-wal", "-shm"}) {
        std::filesystem::path from = WithSuffix(_path, suffix);
        if (!Exists(from)) continue;
        std::filesystem::rename(from, WithSuffix(target, suffix), error);
        if (error && !std::filesystem::remove(from, error)) return false;
    }
    _movedAside = target;
    return true;
}

bool Database::Write(sqlite3_stmt* statement, std::string_view key) {
    StatementScope scope(statement);
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    ReportFailure("write", key);
    return false;
}

bool Database::WriteInteger(Store store, std::string_view key, ValueType type, int64_t value) {
    if (_upsert == nullptr) return false;
    sqlite3_bind_int(_upsert, 1, static_cast<int>(store));
    BindText(_upsert, 2, key);
    sqlite3_bind_int(_upsert, 3, static_cast<int>(type));
    sqlite3_bind_int64(_upsert, 4, value);
    return Write(_upsert, key);
}

bool Database::WriteReal(Store store, std::string_view key, double value) {
    if (_upsert == nullptr) return false;
    sqlite3_bind_int(_upsert, 1, static_cast<int>(store));
    BindText(_upsert, 2, key);
    sqlite3_bind_int(_upsert, 3, static_cast<int>(ValueType::Float));
    sqlite3_bind_double(_upsert, 4, value); // NaN is stored as NULL and read back as NaN
    return Write(_upsert, key);
}

bool Database::WriteText(Store store, std::string_view key, std::string_view text) {
    if (_upsert == nullptr) return false;
    sqlite3_bind_int(_upsert, 1, static_cast<int>(store));
    BindText(_upsert, 2, key);
    sqlite3_bind_int(_upsert, 3, static_cast<int>(ValueType::String));
    BindText(_upsert, 4, text);
    return Write(_upsert, key);
}

bool Database::WriteBlob(Store store, std::string_view key, ValueType type,
                         std::span<const std::byte> bytes) {
    if (_upsert == nullptr) return false;
    sqlite3_bind_int(_upsert, 1, static_cast<int>(store));
    BindText(_upsert, 2, key);
    sqlite3_bind_int(_upsert, 3, static_cast<int>(type));
    if (bytes.empty()) {
        sqlite3_bind_zeroblob(_upsert, 4, 0); // a null pointer would bind NULL
    } else {
        sqlite3_bind_blob64(_upsert, 4, bytes.data(), bytes.size(), SQLITE_STATIC);
    }
    return Write(_upsert, key);
}

bool Database::ReadRow(Store store, std::string_view key, RowVisitor visit, void* context) {
    if (_select == nullptr) return false;
    StatementScope scope(_select);
    sqlite3_bind_int(_select, 1, static_cast<int>(store));
    BindText(_select, 2, key);
    int rc = sqlite3_step(_select);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) ReportFailure("read", key);
        return false;
    }
    StoredValue value{static_cast<ValueType>(sqlite3_column_int(_select, 0))};
    const int storage = sqlite3_column_type(_select, 1);
    // A row whose storage class does not fit its type tag reads as a mismatch.
    switch (value.type) {
    case ValueType::Int:
    case ValueType::Bool:
        if (storage != SQLITE_INTEGER) return false;
        value.integer = sqlite3_column_int64(_select, 1);
        break;
    case ValueType::Float:
        if (storage == SQLITE_NULL) {
            value.real = std::numeric_limits<double>::quiet_NaN();
        } else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
            value.real = sqlite3_column_double(_select, 1);
        } else {
            return false;
        }
        break;
    case ValueType::String: {
        if (storage != SQLITE_TEXT) return false;
        const auto* text =
            static_cast<const std::byte*>(static_cast<const void*>(sqlite3_column_text(_select, 1)));
        value.bytes = {text, static_cast<size_t>(sqlite3_column_bytes(_select, 1))};
        break;
    }
    case ValueType::IntList:
    case ValueType::FloatList:
    case ValueType::StringList: {
        if (storage != SQLITE_BLOB) return false;
        const auto* blob = static_cast<const std::byte*>(sqlite3_column_blob(_select, 1));
        value.bytes = {blob, static_cast<size_t>(sqlite3_column_bytes(_select, 1))};
        break;
    }
    default:
        return false;
    }
    return visit(context, value);
}

std::optional<Database::ValueType> Database::TypeOf(Store store, std::string_view key) {
    if (_exists == nullptr) return std::nullopt;
    StatementScope scope(_exists);
    sqlite3_bind_int(_exists, 1, static_cast<int>(store));
    BindText(_exists, 2, key);
    int rc = sqlite3_step(_exists);
    if (rc == SQLITE_ROW) return static_cast<ValueType>(sqlite3_column_int(_exists, 0));
    if (rc != SQLITE_DONE) ReportFailure("lookup", key);
    return std::nullopt;
}

bool Database::Contains(Store store, std::string_view key) {
    return TypeOf(store, key).has_value();
}

bool Database::Delete(Store store, std::string_view key) {
    if (_delete == nullptr) return false;
    sqlite3_bind_int(_delete, 1, static_cast<int>(store));
    BindText(_delete, 2, key);
    return Write(_delete, key);
}

bool Database::DeleteAll(Store store) {
    if (_deleteAll == nullptr) return false;
    sqlite3_bind_int(_deleteAll, 1, static_cast<int>(store));
    return Write(_deleteAll, "(all keys)");
}

std::vector<std::string> Database::Keys(Store store, std::string_view prefix) {
    std::vector<std::string> keys;
    // Keys starting with prefix are those from prefix up to (excluding) its successor: the
    // prefix without trailing 0xFF bytes, with its last byte incremented.
    std::string upper(prefix);
    while (!upper.empty() && static_cast<unsigned char>(upper.back()) == 0xFF)
        upper.pop_back();
    if (!upper.empty()) upper.back() = static_cast<char>(static_cast<unsigned char>(upper.back()) + 1);
    sqlite3_stmt* statement = upper.empty() ? _keysFrom : _keysInRange;
    if (statement == nullptr) return keys;
    StatementScope scope(statement);
    sqlite3_bind_int(statement, 1, static_cast<int>(store));
    BindText(statement, 2, prefix);
    if (!upper.empty()) BindText(statement, 3, upper);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        keys.emplace_back(text != nullptr ? text : "",
                          static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    if (rc != SQLITE_DONE) ReportFailure("key listing", prefix);
    return keys;
}

void Database::ReportFailure(std::string_view what, std::string_view key) {
    if (IsDamage(sqlite3_errcode(_db))) _sawDamage = true;
    if (_reportedFailures > MaxReportedFailures) return;
    if (++_reportedFailures > MaxReportedFailures) {
        Report("Storage: further read and write errors are not reported");
        return;
    }
    Report("Storage: " + std::string(what) + " of key " + Quoted(key) + " failed: " + sqlite3_errmsg(_db));
}

void Database::Report(std::string_view message) {
    ReportStorageError(_onError, message);
}

bool Database::Flush() {
    if (!_db || !_persistent) return true;
    int logFrames = 0, copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Report(std::string("flush failed: ") + sqlite3_errmsg(_db));
        return false;
    }
    return true;
}

} // namespace engine
