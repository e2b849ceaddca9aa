#pragma once
// Typed key-value storage behind PlayerPrefs: the player's coins, unlocks, settings and flags live here.
// A value keeps the type it was written with; reading it as another type yields the caller's default,
// so a key reused with a new type can never be misread as garbage. All methods are thread-safe.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    virtual int GetInt(const std::string& key, int def) const = 0;
    virtual float GetFloat(const std::string& key, float def) const = 0;
    virtual std::string GetString(const std::string& key, std::string def) const = 0;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, std::string value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    // Writes are already durable when Set/Delete return (unless the disk refused them; Save retries
    // those); Save additionally folds everything into the main file (e.g. before the app is backgrounded
    // or a cloud backup copies the folder).
    virtual void Save() = 0;

    // Sorted; for debug overlays and tests.
    virtual std::vector<std::string> Keys() const = 0;

protected:
    KeyValueStore() = default;
};

namespace detail {
using StoredValue = std::variant<int, float, std::string>;
using StoredMap = std::map<std::string, StoredValue, std::less<>>;
}  // namespace detail

// In-process only: tests, and PlayerPrefs before the engine has opened the real store.
class MemoryKeyValueStore final : public KeyValueStore {
public:
    MemoryKeyValueStore() = default;

    int GetInt(const std::string& key, int def) const override;
    float GetFloat(const std::string& key, float def) const override;
    std::string GetString(const std::string& key, std::string def) const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, std::string value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void Save() override {}
    std::vector<std::string> Keys() const override;

private:
    void Put(const std::string& key, detail::StoredValue value);

    mutable std::mutex mutex_;
    detail::StoredMap values_;
};

// One SQLite file, <dir>/prefs.sqlite. Every Set/Delete is its own committed, fsynced transaction, so a
// crash or kill at any point keeps every write that landed. Reads come from an in-memory copy, so the game
// reads back what it wrote even when the disk refused it (full, or locked by another process): such a
// write is kept in memory, reported once (Debug::LogError and a "store_write_failed" trace record) and
// retried on every later Set/Delete, on Save, on RetryPendingWrites and when the store is closed. A
// refused write never waits more than a few milliseconds and never touches what is already on disk.
// The write-ahead log is folded back into the main file every few pages, so it never holds more than a
// few pages of the disk; a write refused for lack of space first folds the log back and tries again.
class SqliteKeyValueStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Creates DIR (with parents) if needed. A file there that is not a readable store (not SQLite, a
    // format this SQLite refuses, a header that allows reading only, another program's database, failing
    // its integrity check) is renamed to prefs.sqlite.corrupt-<N> (never overwritten or deleted, and left
    // without new files beside it), reported through Debug::LogError and *error, and a fresh store is
    // started. A disk too full to open the store on returns a store that keeps its writes in memory, with
    // the saved values read as they are, and writes them once there is room (*error says so). Returns
    // nullptr, with *error naming the path, when the folder or file cannot be created, written or opened
    // (read-only, locked, a link to nothing); in that case nothing on disk is touched.
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::string& dir, std::string* error);

    ~SqliteKeyValueStore() override;

    int GetInt(const std::string& key, int def) const override;
    float GetFloat(const std::string& key, float def) const override;
    std::string GetString(const std::string& key, std::string def) const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, std::string value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void Save() override;
    std::vector<std::string> Keys() const override;

    const std::string& Path() const { return path_; }

    // Writes (and deletes) the disk has not taken yet.
    std::size_t PendingWrites() const;
    // Tries them again now, and folds the log back once they land; a frame loop calls this now and then
    // so that kept writes reach the disk as soon as it has room, even if the game writes nothing more.
    void RetryPendingWrites();

private:
    SqliteKeyValueStore(std::string path, sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* remove,
                        detail::StoredMap values);
    void Put(const std::string& key, detail::StoredValue value);
    // Writes what the disk has not taken yet; true when nothing is left. Caller holds mutex_. ATTACH:
    // a store opened without its file (full disk at start) tries to open it first.
    bool FlushPending(bool attach = false);
    bool Attach();
    void Checkpoint();

    const std::string path_;
    mutable std::mutex mutex_;
    sqlite3* db_;  // null while the disk had no room to open the file
    sqlite3_stmt* upsert_;
    sqlite3_stmt* remove_;
    detail::StoredMap values_;
    // Writes the disk refused, by key (none: a delete), until a retry lands.
    std::map<std::string, std::optional<detail::StoredValue>, std::less<>> pending_;
    bool refusalReported_ = false;  // since the last time everything landed
};

}  // namespace engine
