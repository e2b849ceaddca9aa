#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"

namespace engine {

namespace fs = std::filesystem;
using detail::StoredMap;
using detail::StoredValue;

namespace {

const char* TypeName(const StoredValue& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

void EmitWrite(const std::string& key, const StoredValue& v) {
    nlohmann::json value = std::visit([](const auto& x) { return nlohmann::json(x); }, v);
    trace::Emit("store_write", {{"key", key}, {"type", TypeName(v)}, {"value", std::move(value)}});
}

void EmitDelete(const std::string& key) { trace::Emit("store_delete", {{"key", key}}); }

template <class T>
T Lookup(const StoredMap& values, const std::string& key, T def) {
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

// Bitwise, so that 0.0 -> -0.0 and NaN payload changes still count as changes.
bool SameBits(const StoredValue& a, const StoredValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

std::vector<std::string> KeysOf(const StoredMap& values) {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& [k, v] : values) keys.push_back(k);
    return keys;
}

}  // namespace

// ---- MemoryKeyValueStore -------------------------------------------------------------------------------

int MemoryKeyValueStore::GetInt(const std::string& key, int def) const {
    std::lock_guard lock(mutex_);
    return Lookup(values_, key, def);
}
float MemoryKeyValueStore::GetFloat(const std::string& key, float def) const {
    std::lock_guard lock(mutex_);
    return Lookup(values_, key, def);
}
std::string MemoryKeyValueStore::GetString(const std::string& key, std::string def) const {
    std::lock_guard lock(mutex_);
    return Lookup(values_, key, std::move(def));
}
void MemoryKeyValueStore::SetInt(const std::string& key, int value) { Put(key, value); }
void MemoryKeyValueStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void MemoryKeyValueStore::SetString(const std::string& key, std::string value) { Put(key, std::move(value)); }

void MemoryKeyValueStore::Put(const std::string& key, StoredValue value) {
    std::lock_guard lock(mutex_);
    EmitWrite(key, value);
    values_.insert_or_assign(key, std::move(value));
}

bool MemoryKeyValueStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

void MemoryKeyValueStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) != 0) EmitDelete(key);
}

std::vector<std::string> MemoryKeyValueStore::Keys() const {
    std::lock_guard lock(mutex_);
    return KeysOf(values_);
}

// ---- SqliteKeyValueStore -------------------------------------------------------------------------------

namespace {

// Bump together with a migration; a file from a newer build is kept aside rather than misread.
constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x43505046;  // "CPPF": marks the file as ours

// `value` is declared BLOB so SQLite applies no affinity: a REAL column would silently store integral
// doubles as integers and turn -0.0 into 0, and a numeric one would turn the string "12" into 12.
// The CHECK keeps every row decodable; integrity_check verifies it on open.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL, "
    "value BLOB NOT NULL, "
    "CHECK ((type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) OR "
    "(type = 'float' AND (typeof(value) = 'real' OR "
    "(typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295))) OR "
    "(type = 'string' AND typeof(value) = 'text'))"
    ") WITHOUT ROWID";

// Only a wait for another process (a second game instance, a backup tool); our own writes never contend.
// Kept to a few milliseconds: a write runs inside the frame, and one the disk refuses is kept in memory
// and retried later rather than waited for.
constexpr int kBusyTimeoutMs = 3;

// The write-ahead log is folded back into the main file once it holds this many pages, and cut back to
// this many bytes when it restarts: on a nearly full disk the log must not keep the space the main file
// needs, or every later write would wait for room the log itself is holding.
constexpr int kWalPagesBeforeCheckpoint = 4;
constexpr int kWalBytesKept = 32 * 1024;

enum class Failure { None, NotAStore, Fatal };

// Failures that say nothing about the file's contents (locks, I/O, permissions, memory): the file may be
// a good store, so it is left where it is. Every other failure while reading it means we cannot use it.
bool IsEnvironmental(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_NOLFS:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

Failure Classify(int rc) { return IsEnvironmental(rc) ? Failure::Fatal : Failure::NotAStore; }

// Little enough room left for PATH's folder (free space, or this process's file-size limit) that an I/O
// error while writing there is most likely a lack of room: the error itself does not always say so.
bool RoomIsShort(const std::string& path) {
    constexpr unsigned long long kShort = 1 << 20;
    const std::string dir = fs::path(path).parent_path().string();
    struct statvfs st {};
    if (::statvfs(dir.empty() ? "." : dir.c_str(), &st) == 0 &&
        static_cast<unsigned long long>(st.f_bavail) * st.f_frsize < kShort)
        return true;
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           limit.rlim_cur < kShort;
}

// The disk (or the file-size limit, or a quota) has no room: the store is fine, only the writes wait.
bool NoRoom(sqlite3* db, int rc, const std::string& path) {
    const int systemErrno = db ? sqlite3_system_errno(db) : 0;
    if ((rc & 0xff) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG)
        return true;
    return (rc & 0xff) == SQLITE_IOERR && RoomIsShort(path);
}

std::string Describe(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg + " (sqlite code " + std::to_string(rc) + ")";
}

// Steps SQL to completion, handing each row to ON_ROW. Returns SQLITE_OK or the failing code.
int Query(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (onRow) onRow(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

std::optional<StoredValue> Decode(const std::string& type, sqlite3_stmt* stmt, int col) {
    const int storage = sqlite3_column_type(stmt, col);
    if (type == "int" && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
        if (v >= INT_MIN && v <= INT_MAX) return StoredValue(static_cast<int>(v));
    } else if (type == "float" && storage == SQLITE_FLOAT) {
        return StoredValue(static_cast<float>(sqlite3_column_double(stmt, col)));
    } else if (type == "float" && storage == SQLITE_INTEGER) {
        const sqlite3_int64 bits = sqlite3_column_int64(stmt, col);
        if (bits >= 0 && bits <= UINT32_MAX)
            return StoredValue(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    } else if (type == "string" && storage == SQLITE_TEXT) {
        return StoredValue(ColumnText(stmt, col));
    }
    return std::nullopt;
}

// Binds the value as it will be decoded above. SQLite turns a NaN double into NULL, so NaNs go in as their
// raw bit pattern; every other float widens to double exactly and comes back bit for bit.
int BindValue(sqlite3_stmt* stmt, int col, const StoredValue& v) {
    if (const int* i = std::get_if<int>(&v)) return sqlite3_bind_int64(stmt, col, *i);
    if (const float* f = std::get_if<float>(&v)) {
        if (std::isnan(*f)) return sqlite3_bind_int64(stmt, col, std::bit_cast<std::uint32_t>(*f));
        return sqlite3_bind_double(stmt, col, static_cast<double>(*f));
    }
    const std::string& s = std::get<std::string>(v);
    return sqlite3_bind_text64(stmt, col, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int BindKey(sqlite3_stmt* stmt, const std::string& key) {
    return sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs a bound write in autocommit mode (one statement = one transaction) unless binding already failed,
// and leaves the statement and the connection reusable either way.
int RunWrite(sqlite3* db, sqlite3_stmt* stmt, int bindRc) {
    int rc = bindRc;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // Some failures (disk full, I/O) can leave the statement's transaction open; the next write must
    // start clean.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

bool IsLock(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

struct Opened {
    Failure failure = Failure::None;
    bool noRoom = false;  // with Failure::Fatal: the disk had no room for what opening needs
    std::string reason;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    StoredMap values;
};

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Anything but a clear "no such file" counts as taken: never risk landing on an existing name.
bool Exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

// The journal files that were beside FILE before we touched it; those belong to it.
std::vector<bool> SidecarsOf(const std::string& file) {
    std::vector<bool> found;
    for (const char* s : kSidecars) found.push_back(Exists(file + s));
    return found;
}

// Closing a file we refuse must not change it: skip the close-time checkpoint so the bytes we keep aside
// are exactly what was found, and take away the journal files that only reading it made (a WAL-mode file
// gets an empty -wal and an -shm index), so nothing new is left beside it.
void Abandon(sqlite3* db, const std::string& file, const std::vector<bool>& sidecarsBefore) {
    if (!db) return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
    for (std::size_t i = 0; i < std::size(kSidecars); ++i)
        if (!sidecarsBefore[i]) ::unlink((file + kSidecars[i]).c_str());
}

// EXCLUSIVE: the connection keeps its lock for as long as it is open and keeps the log's index in its
// own memory, so opening needs no shared-memory file beside the store (which a full disk may not have
// room for). A second game instance is then refused as a locked store.
Opened TryOpen(const std::string& path, bool exclusive) {
    Opened out;
    sqlite3* db = nullptr;
    const std::vector<bool> sidecarsBefore = SidecarsOf(path);
    auto fail = [&](Failure kind, std::string reason, bool noRoom = false) {
        Abandon(db, path, sidecarsBefore);
        Opened f;
        f.failure = kind;
        f.noRoom = noRoom;
        f.reason = std::move(reason);
        return f;
    };
    auto failRc = [&](int rc, const char* what) {
        const bool noRoom = NoRoom(db, rc, path);
        return fail(Classify(rc), std::string(what) + ": " + Describe(db, rc), noRoom);
    };

    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failRc(rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite quietly falls back to read-only when the file isn't writable; every later write would fail.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(Failure::Fatal, "file is not writable");
    if (exclusive) {
        rc = Query(db, "PRAGMA locking_mode = EXCLUSIVE");
        if (rc != SQLITE_OK) return failRc(rc, "cannot configure");
    }

    // Nothing up to the schema check writes the main file, so a file we end up keeping aside is untouched.
    int objects = 0;
    rc = Query(db, "SELECT count(*) FROM sqlite_master",
               [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return failRc(rc, "cannot read");
    // The file itself is writable (checked above), so a store that reads as read-only now says so in its
    // header (a write version this SQLite does not know): every write would be refused, run after run.
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail(Failure::NotAStore, "its header allows reading only (write version above 2)");

    std::string firstProblem;
    rc = Query(db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) { firstProblem = ColumnText(s, 0); });
    if (rc != SQLITE_OK) return failRc(rc, "integrity check");
    if (firstProblem != "ok") {
        std::replace(firstProblem.begin(), firstProblem.end(), '\n', ' ');
        return fail(Failure::NotAStore, "integrity check failed: " + firstProblem);
    }

    int appId = 0, version = 0;
    std::string tableSql;
    rc = Query(db, "PRAGMA application_id", [&](sqlite3_stmt* s) { appId = sqlite3_column_int(s, 0); });
    if (rc == SQLITE_OK)
        rc = Query(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (rc == SQLITE_OK)
        rc = Query(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                   [&](sqlite3_stmt* s) { tableSql = ColumnText(s, 0); });
    if (rc != SQLITE_OK) return failRc(rc, "cannot read schema");

    const bool fresh = objects == 0 && appId == 0 && version == 0;
    if (!fresh) {
        // Exactly our one table: a stray trigger or another app's tables mean this is not our file.
        if (appId != kApplicationId || version != kSchemaVersion || objects != 1 || tableSql != kCreateTable)
            return fail(Failure::NotAStore, "unexpected schema (application_id " + std::to_string(appId) +
                                                ", version " + std::to_string(version) + ", " +
                                                std::to_string(objects) + " schema objects)");
    }

    // WAL + synchronous=FULL: each commit is fsynced before Set returns, and a kill mid-commit leaves a
    // torn WAL tail that recovery discards. If WAL is unavailable (some filesystems), the rollback journal
    // with FULL sync gives the same guarantees, only slower.
    rc = Query(db, "PRAGMA journal_mode = WAL");
    if (rc == SQLITE_OK) rc = Query(db, "PRAGMA synchronous = FULL");
    if (rc == SQLITE_OK)
        rc = Query(db, ("PRAGMA wal_autocheckpoint = " + std::to_string(kWalPagesBeforeCheckpoint)).c_str());
    if (rc == SQLITE_OK)
        rc = Query(db, ("PRAGMA journal_size_limit = " + std::to_string(kWalBytesKept)).c_str());
    if (rc != SQLITE_OK) return failRc(rc, "cannot configure");

    if (fresh) {
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                   "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
        rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            std::string reason = "cannot create store: " + Describe(db, rc);
            const bool noRoom = NoRoom(db, rc, path);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(Failure::Fatal, std::move(reason), noRoom);
        }
    }

    StoredMap values;
    std::size_t skipped = 0;
    rc = Query(db, "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* s) {
        if (auto v = Decode(ColumnText(s, 1), s, 2))
            values.insert_or_assign(ColumnText(s, 0), std::move(*v));
        else
            ++skipped;
    });
    if (rc != SQLITE_OK) return failRc(rc, "cannot load");
    if (skipped)
        Debug::LogError("prefs store '" + path + "': skipped " + std::to_string(skipped) + " bad rows");

    rc = sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                            SQLITE_PREPARE_PERSISTENT, &out.upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &out.remove, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(out.upsert);
        return fail(Failure::Fatal, "cannot prepare statements: " + Describe(db, rc));
    }
    out.db = db;
    out.values = std::move(values);
    return out;
}

// Moves FILE (and any journal next to it, which belongs to it) to FILE.corrupt-<N> for the first N whose
// names are all free. link() refuses to replace an existing name, so nothing kept earlier is overwritten.
bool KeepAside(const std::string& file, std::string* keptAs, std::string* why) {
    for (int n = 1; n < 100000; ++n) {
        const std::string target = file + ".corrupt-" + std::to_string(n);
        bool taken = Exists(target);
        for (const char* s : kSidecars) taken = taken || Exists(target + s);
        if (taken) continue;

        if (::link(file.c_str(), target.c_str()) == 0) {
            if (::unlink(file.c_str()) != 0) {
                *why = "cannot remove '" + file + "' after copying it aside: " + std::strerror(errno);
                return false;
            }
        } else if (errno == EEXIST) {
            continue;
        } else if (std::rename(file.c_str(), target.c_str()) != 0) {  // filesystems without hard links
            *why = "cannot rename '" + file + "' to '" + target + "': " + std::strerror(errno);
            return false;
        }
        // A journal left beside a fresh file would be replayed into it, so it must move too.
        for (const char* s : kSidecars) {
            const std::string from = file + s;
            if (Exists(from) && std::rename(from.c_str(), (target + s).c_str()) != 0) {
                *why = "cannot move '" + from + "' aside: " + std::strerror(errno);
                return false;
            }
        }
        *keptAs = target;
        return true;
    }
    *why = "no free name to keep '" + file + "' aside";
    return false;
}

// The values of the store at PATH, read without writing anything on disk (no journal, no lock file), for
// a disk too full to open it normally. A missing or empty file reads as no values. False with WHY when
// the file's content cannot be known that way: then writing later could overwrite what it holds.
bool ReadWithoutWriting(const std::string& path, StoredMap* values, std::string* why) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size == 0) {
        if (!ec || ec == std::errc::no_such_file_or_directory) return true;
        *why = ec.message();
        return false;
    }
    if (fs::file_size(path + "-wal", ec) > 0 && !ec) {
        *why = "its write-ahead log holds writes that cannot be read without room on the disk";
        return false;
    }
    // immutable: SQLite reads the file as it is and creates nothing beside it.
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    int appId = 0, objects = 0;
    if (rc == SQLITE_OK)
        rc = Query(db, "PRAGMA application_id", [&](sqlite3_stmt* st) { appId = sqlite3_column_int(st, 0); });
    if (rc == SQLITE_OK)
        rc = Query(db, "SELECT count(*) FROM sqlite_master",
                   [&](sqlite3_stmt* st) { objects = sqlite3_column_int(st, 0); });
    const bool fresh = appId == 0 && objects == 0;  // a start that had no room to create the table
    if (rc == SQLITE_OK && !fresh && appId != kApplicationId) rc = SQLITE_NOTADB;
    if (rc == SQLITE_OK && !fresh)
        rc = Query(db, "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* st) {
            if (auto v = Decode(ColumnText(st, 1), st, 2))
                values->insert_or_assign(ColumnText(st, 0), std::move(*v));
        });
    if (rc != SQLITE_OK) *why = "cannot read it: " + Describe(db, rc);
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

// Folds the log back into the main file and cuts it to nothing; false when that did not complete.
bool FoldLog(sqlite3* db, std::string* why) {
    int busy = 0;
    const int rc = Query(db, "PRAGMA wal_checkpoint(TRUNCATE)",
                         [&](sqlite3_stmt* s) { busy = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK)
        *why = Describe(db, rc);
    else if (busy != 0)
        *why = "another reader is active";
    return rc == SQLITE_OK && busy == 0;
}

// The nearest of PATH and its parents that is a link to nothing; empty when there is none.
std::string DanglingLinkIn(const fs::path& path) {
    for (fs::path p = path; !p.empty(); p = p.parent_path()) {
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(p, ec)) && !fs::exists(fs::status(p, ec))) return p.string();
        if (p == p.parent_path()) break;
    }
    return {};
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::string& dir, std::string* error) {
    std::string ignored;
    std::string& err = error ? *error : ignored;
    err.clear();
    if (dir.empty()) {
        err = "prefs store: empty data folder path";
        return nullptr;
    }

    std::error_code ec;
    if (const std::string link = DanglingLinkIn(dir); !link.empty()) {
        const fs::path target = fs::read_symlink(link, ec);
        err = "prefs store: cannot create data folder '" + dir + "': '" + link + "' is a link to '" +
              target.string() + "', which does not exist";
        return nullptr;
    }
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        err = "prefs store: cannot create data folder '" + dir +
              "': " + (ec ? ec.message() : std::string("exists and is not a folder"));
        return nullptr;
    }
    const std::string path = (fs::path(dir) / kFileName).string();

    Opened opened = TryOpen(path, false);
    if (opened.failure == Failure::NotAStore) {
        std::string keptAs, why;
        if (!KeepAside(path, &keptAs, &why)) {
            err = "prefs store '" + path + "' is unreadable (" + opened.reason +
                  ") and could not be kept aside: " + why;
            Debug::LogError(err);
            return nullptr;
        }
        err = "prefs store '" + path + "' was unreadable (" + opened.reason + "); kept it as '" + keptAs +
              "' and started a fresh store";
        Debug::LogError(err);
        opened = TryOpen(path, false);
    }
    // A full disk: open without the shared-memory file, else play on with the writes kept in memory.
    if (opened.failure == Failure::Fatal && opened.noRoom) opened = TryOpen(path, true);
    if (opened.failure == Failure::Fatal && opened.noRoom) {
        StoredMap values;
        std::string why;
        if (ReadWithoutWriting(path, &values, &why)) {
            const std::string msg =
                "prefs store '" + path + "': no room to write (" + opened.reason +
                "); the game keeps its writes in memory and saves them once there is room";
            err = err.empty() ? msg : err + "; then " + msg;
            Debug::LogError(msg);
            auto store = std::unique_ptr<SqliteKeyValueStore>(
                new SqliteKeyValueStore(path, nullptr, nullptr, nullptr, std::move(values)));
            store->refusalReported_ = true;
            return store;
        }
        opened.reason += "; " + why;
    }
    if (opened.failure != Failure::None) {
        const std::string msg = "prefs store '" + path + "': " + opened.reason;
        err = err.empty() ? msg : err + "; then " + msg;
        return nullptr;
    }
    return std::unique_ptr<SqliteKeyValueStore>(
        new SqliteKeyValueStore(path, opened.db, opened.upsert, opened.remove, std::move(opened.values)));
}

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, sqlite3* db, sqlite3_stmt* upsert,
                                         sqlite3_stmt* remove, StoredMap values)
    : path_(std::move(path)), db_(db), upsert_(upsert), remove_(remove), values_(std::move(values)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // The last chance for writes the disk refused so far.
    if (!FlushPending(true))
        Debug::LogError("prefs store '" + path_ + "': closed with " + std::to_string(pending_.size()) +
                        " writes the disk refused; they are lost");
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    sqlite3_close_v2(db_);
}

int SqliteKeyValueStore::GetInt(const std::string& key, int def) const {
    std::lock_guard lock(mutex_);
    return Lookup(values_, key, def);
}
float SqliteKeyValueStore::GetFloat(const std::string& key, float def) const {
    std::lock_guard lock(mutex_);
    return Lookup(values_, key, def);
}
std::string SqliteKeyValueStore::GetString(const std::string& key, std::string def) const {
    std::lock_guard lock(mutex_);
    return Lookup(values_, key, std::move(def));
}
void SqliteKeyValueStore::SetInt(const std::string& key, int value) { Put(key, value); }
void SqliteKeyValueStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void SqliteKeyValueStore::SetString(const std::string& key, std::string value) { Put(key, std::move(value)); }

void SqliteKeyValueStore::Put(const std::string& key, StoredValue value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Games re-set unchanged values every frame; don't pay an fsync for those.
    if (it == values_.end() || !SameBits(it->second, value)) {
        values_.insert_or_assign(key, value);
        pending_.insert_or_assign(key, value);
    }
    FlushPending();
    EmitWrite(key, value);
}

bool SqliteKeyValueStore::Attach() {
    Opened opened = TryOpen(path_, true);
    if (opened.failure != Failure::None) return false;
    db_ = opened.db;
    upsert_ = opened.upsert;
    remove_ = opened.remove;
    return true;
}

void SqliteKeyValueStore::Checkpoint() {
    std::string why;
    if (db_ && !FoldLog(db_, &why))
        Debug::LogError("prefs store '" + path_ + "': checkpoint incomplete: " + why);
}

bool SqliteKeyValueStore::FlushPending(bool attach) {
    if (pending_.empty()) return true;
    if (!db_ && !(attach && Attach())) return false;  // Open reported why
    std::string failedKey, reason;
    bool folded = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        int rc;
        if (const std::optional<StoredValue>& v = it->second) {
            rc = BindKey(upsert_, it->first);
            if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert_, 2, TypeName(*v), -1, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = BindValue(upsert_, 3, *v);
            rc = RunWrite(db_, upsert_, rc);
        } else {
            rc = RunWrite(db_, remove_, BindKey(remove_, it->first));
        }
        if (rc == SQLITE_OK) {
            it = pending_.erase(it);
            continue;
        }
        // The log may be what holds the last free bytes: fold it back once and try again.
        if (!folded && NoRoom(db_, rc, path_)) {
            folded = true;
            std::string ignored;
            if (FoldLog(db_, &ignored)) continue;
        }
        if (reason.empty()) {
            failedKey = it->first;
            reason = Describe(db_, rc);
        }
        // Every other key would wait for the same lock: one wait per call keeps the frame short.
        if (IsLock(rc)) break;
        ++it;  // a refusal of this row (too big for the space left) need not hold back the others
    }
    if (pending_.empty()) {
        if (refusalReported_) {
            Debug::Log("prefs store '" + path_ + "': the writes kept in memory are saved");
            // Give the disk back the log's space while there is room to fold it.
            Checkpoint();
        }
        refusalReported_ = false;
        return true;
    }
    if (!refusalReported_) {
        refusalReported_ = true;
        Debug::LogError("prefs store '" + path_ + "': cannot write key '" + failedKey + "': " + reason +
                        "; the value is kept in memory and the write retried");
        trace::Emit("store_write_failed", {{"key", failedKey}, {"error", reason}});
    }
    return false;
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    const bool deleted = values_.erase(key) != 0;
    if (deleted) pending_.insert_or_assign(key, std::nullopt);
    FlushPending();
    if (deleted) EmitDelete(key);
}

void SqliteKeyValueStore::Save() {
    std::lock_guard lock(mutex_);
    if (!FlushPending(true)) return;  // the folding below would only wait for the same refusal
    Checkpoint();
}

std::size_t SqliteKeyValueStore::PendingWrites() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void SqliteKeyValueStore::RetryPendingWrites() {
    std::lock_guard lock(mutex_);
    FlushPending(true);
}

std::vector<std::string> SqliteKeyValueStore::Keys() const {
    std::lock_guard lock(mutex_);
    return KeysOf(values_);
}

}  // namespace engine
