/*
 * Exercises the key-value stores and the PlayerPrefs front that forwards to them. One typed suite
 * puts the same demands on the memory store, on the SQLite store, and on the SQLite store closed
 * and reopened between writes and reads. The later tests put the SQLite store's file through
 * killed writers, damaged or foreign content, missing permissions, locks and full disks, then open
 * it again and compare. Three outcomes are told apart throughout: a file that cannot be used is
 * kept aside under a ".corrupt-" name, trouble in the surroundings makes Open return null, and a
 * refused write stays in memory until a retry lands it.
 */
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A new folder for one test, removed with its contents when the object goes. Declare it before any
// store that lives in it: locals are destroyed in reverse order, so the store then closes its file
// before the folder is deleted.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "store_test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in the buffer it is given, so it needs the
        // string's own writable data.
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // The form with an error code does not throw when a removal fails, as a destructor must
        // not.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

// A file that is missing or cannot be opened gives an empty string, so a caller that needs real
// content has to check for that.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Returns file names without their folder, sorted, since directory_iterator promises no order. The
// tests use it mostly to show that nothing was set aside.
std::vector<std::string> KeptAside(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Opens a store that must have nothing to complain about. Open may hand back a working store and
// still fill in the error, namely when it set an old file aside, so a non-null result alone is not
// enough and the error has to be empty too.
std::unique_ptr<SqliteKeyValueStore> OpenClean(const std::string& dir) {
    std::string error;
    auto store = SqliteKeyValueStore::Open(dir, &error);
    if (!store) throw std::runtime_error("Open failed: " + error);
    EXPECT_EQ(error, "");
    return store;
}

// Runs one or more statements separated by semicolons and throws on the first that fails. The
// message belongs to SQLite, so it is copied before it is freed.
void Sql(sqlite3* db, const std::string& sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string what = msg ? msg : "?";
        sqlite3_free(msg);
        throw std::runtime_error(sql + ": " + what);
    }
}

// A raw connection, for doing to the file what a foreign tool (or bit rot) would.
struct RawDb {
    explicit RawDb(const std::string& path) {
        // sqlite3_open creates the database when the file does not exist, which the cases that
        // build another app's database rely on.
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open " + path);
    }
    ~RawDb() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

// Comparing bits instead of floats tells -0.0 from 0.0, which are equal as floats, and lets a NaN
// match itself.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// ---- one contract, every implementation ----------------------------------------------------------------

struct MemoryImpl {
    KeyValueStore& Store() { return store; }
    // There is nothing to reload from, so the contract's tests read straight from the same object.
    void Reload() {}
    MemoryKeyValueStore store;
};

struct SqliteImpl {
    KeyValueStore& Store() { return *store; }
    void Reload() {}
    // Must come before store: members are built in this order and destroyed in reverse, so the
    // folder exists when the store opens and outlives it.
    TempDir dir;
    std::unique_ptr<SqliteKeyValueStore> store = OpenClean(dir.path());
};

// Reads after Reload come from a freshly opened file, so the in-memory copy can't hide a value that
// never reached the disk (or came back altered).
struct ReopenedSqliteImpl : SqliteImpl {
    // Hides the base's Reload without being virtual. That is enough because the fixture holds the
    // exact type it was instantiated with.
    void Reload() {
        // The old store is closed before the file is opened again, so the two are not open side by
        // side and whatever closing still writes is part of what the new one reads.
        store.reset();
        store = OpenClean(dir.path());
    }
};

// The fixture for the shared contract. It is a template, so tests must reach its members through
// this->.
template <class Impl>
class StoreContract : public ::testing::Test {
protected:
    // Re-fetch after every Reload: the reopened variant replaces the store object.
    KeyValueStore& store() { return impl_.Store(); }
    void Reload() { impl_.Reload(); }

    Impl impl_;
};

// Suffixes <0> memory, <1> SQLite, <2> SQLite reopened between writes and reads.
using Impls = ::testing::Types<MemoryImpl, SqliteImpl, ReopenedSqliteImpl>;
TYPED_TEST_SUITE(StoreContract, Impls);

// One other key is stored first, so the defaults come from a store that holds something and not
// just from an empty one. The defaults differ from zero, which shows that the caller's value is
// returned and not the type's.
TYPED_TEST(StoreContract, AbsentKeysReturnTheCallersDefault) {
    this->store().SetInt("other", 1);
    this->Reload();
    KeyValueStore& s = this->store();
    EXPECT_EQ(s.GetInt("coins", 7), 7);
    EXPECT_EQ(s.GetFloat("volume", 0.25f), 0.25f);
    EXPECT_EQ(s.GetString("name", "Rookie"), "Rookie");
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"other"});
}

TYPED_TEST(StoreContract, ReadingAsAnotherTypeReturnsTheDefaultWithoutConverting) {
    // Values chosen so that any conversion would produce a plausible-looking result.
    this->store().SetInt("i", 0);
    this->store().SetFloat("f", 3.0f);
    this->store().SetString("s", "12");
    this->Reload();

    // One row per stored key. An empty optional marks a type that must yield the caller's default;
    // value_or turns both kinds of row into the same comparison. HasKey is independent of the type
    // asked for.
    struct Row {
        const char* key;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asString;
    };
    const Row rows[] = {
        {"i", 0, std::nullopt, std::nullopt},
        {"f", std::nullopt, 3.0f, std::nullopt},
        {"s", std::nullopt, std::nullopt, "12"},
    };
    KeyValueStore& s = this->store();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(s.GetInt(r.key, -99), r.asInt.value_or(-99));
        EXPECT_EQ(s.GetFloat(r.key, -99.5f), r.asFloat.value_or(-99.5f));
        EXPECT_EQ(s.GetString(r.key, "def"), r.asString.value_or("def"));
        EXPECT_TRUE(s.HasKey(r.key));
    }
}

// A key has one value, whatever its type: the older value must not linger under its former type,
// and Keys lists the key once.
TYPED_TEST(StoreContract, WritingAnotherTypeReplacesTheValue) {
    this->store().SetInt("k", 5);
    this->store().SetString("k", "five");
    this->Reload();
    EXPECT_EQ(this->store().GetInt("k", -1), -1);
    EXPECT_EQ(this->store().GetString("k", ""), "five");
    EXPECT_EQ(this->store().Keys(), std::vector<std::string>{"k"});

    this->store().SetFloat("k", 0.5f);
    this->Reload();
    EXPECT_EQ(this->store().GetString("k", "gone"), "gone");
    EXPECT_EQ(this->store().GetFloat("k", -1.0f), 0.5f);
    EXPECT_EQ(this->store().Keys(), std::vector<std::string>{"k"});
}

// Each default differs from the stored value, so a store that took zero or empty for "not there"
// would give itself away.
TYPED_TEST(StoreContract, ZeroAndEmptyValuesAreStoredNotTakenAsAbsent) {
    this->store().SetFloat("f", 0.0f);
    this->store().SetInt("i", 0);
    this->store().SetString("s", "");
    this->Reload();
    KeyValueStore& s = this->store();
    const float f = s.GetFloat("f", 1.5f);
    EXPECT_EQ(Bits(f), Bits(0.0f)) << f;
    EXPECT_EQ(s.GetInt("i", 7), 0);
    EXPECT_EQ(s.GetString("s", "x"), "");
    for (const char* key : {"f", "i", "s"}) EXPECT_TRUE(s.HasKey(key)) << key;
}

TYPED_TEST(StoreContract, FloatsRoundTripBitExactly) {
    // Kept as bit patterns and turned into floats at the moment of the write, so that a NaN's
    // exact bits are what gets compared. The pattern also serves as the key, which makes each
    // entry its own.
    const std::uint32_t patterns[] = {
        Bits(0.1f),
        Bits(1e-30f),
        Bits(-0.0f),
        Bits(1.0f),  // integral: must not come back through an integer
        Bits(-16777216.0f),
        Bits(123456.789f),
        Bits(std::numeric_limits<float>::denorm_min()),
        Bits(-std::numeric_limits<float>::denorm_min()),
        Bits(std::numeric_limits<float>::min()),
        Bits(std::numeric_limits<float>::max()),
        Bits(std::numeric_limits<float>::lowest()),
        Bits(std::numeric_limits<float>::infinity()),
        Bits(-std::numeric_limits<float>::infinity()),
        0x7fc00000u,  // quiet NaN
        0xffc01234u,  // negative NaN with payload
        0x7f800001u,  // signalling NaN
    };
    for (std::uint32_t p : patterns) {
        // +0.0 first: the later write compares equal to it as a float but must still replace it.
        this->store().SetFloat("f" + std::to_string(p), 0.0f);
        this->store().SetFloat("f" + std::to_string(p), std::bit_cast<float>(p));
    }
    this->Reload();
    for (std::uint32_t p : patterns) {
        const float back = this->store().GetFloat("f" + std::to_string(p), 42.0f);
        EXPECT_EQ(Bits(back), p) << std::hex << "stored 0x" << p << ", read 0x" << Bits(back);
    }
}

TYPED_TEST(StoreContract, IntAndStringExtremesRoundTrip) {
    const int ints[] = {INT_MIN, INT_MAX, -1, 0, 1};
    std::string everyByte;
    // As 7 and 256 have no common factor, i * 7 % 256 runs through all 256 byte values, zero
    // included, in each stretch of 256. The result is 1 MiB long, far beyond one database page.
    for (int i = 0; i < (1 << 20); ++i) everyByte.push_back(static_cast<char>(i * 7 % 256));
    const std::string strings[] = {
        "",
        std::string("a\0b", 3),
        "\xff\xfe not utf-8",
        "Полицейская машина 🚓",
        " 3.5 ",  // looks numeric
        "'); DROP TABLE prefs; --",
        everyByte,
    };
    for (std::size_t i = 0; i < std::size(ints); ++i) this->store().SetInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i)
        this->store().SetString("s" + std::to_string(i), strings[i]);
    this->Reload();
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(this->store().GetInt("i" + std::to_string(i), 12345), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        const std::string back = this->store().GetString("s" + std::to_string(i), "<default>");
        // Compared inside EXPECT_TRUE so that a failure prints the length and not a megabyte of
        // bytes.
        EXPECT_TRUE(back == strings[i]) << "string #" << i << " came back with " << back.size() << " bytes";
    }
}

TYPED_TEST(StoreContract, ArbitraryKeysAreKeptExactlyAndApart) {
    // Many of these differ from another by one small thing: letter case, a space at either end, or
    // what follows a zero byte. A store that trimmed, folded case or cut at the zero would merge
    // two keys, and as each key's value is its index the later write would show up under the
    // earlier one.
    std::vector<std::string> keys = {
        "",
        "'",
        "\"",
        "a'b\"c",
        "'; DROP TABLE prefs; --",
        "a;b",
        "?1",
        "%",
        "_",
        "a",
        "A",
        "a ",
        " a",
        std::string("a\0b", 3),
        std::string(1, '\0'),
        "\xff\xfe",
        "ключ",
        "車両/unlocked",
        "🚓",
        std::string(10000, 'k'),
    };
    for (std::size_t i = 0; i < keys.size(); ++i) this->store().SetInt(keys[i], static_cast<int>(i));
    this->Reload();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(this->store().HasKey(keys[i])) << "key #" << i;
        EXPECT_EQ(this->store().GetInt(keys[i], -1), static_cast<int>(i)) << "key #" << i;
    }
    // Keys are expected in byte order, which is how std::string compares. The list is sorted only
    // now, since the indexes above refer to the order as written.
    std::sort(keys.begin(), keys.end());
    EXPECT_TRUE(this->store().Keys() == keys);
}

TYPED_TEST(StoreContract, DeleteKeyRemovesOnlyThatKey) {
    this->store().SetInt("a", 1);
    this->store().SetFloat("b", 2.0f);
    this->store().SetString("c", "3");
    this->store().DeleteKey("b");
    // Deleting a key that does not exist has no effect on the others.
    this->store().DeleteKey("never-set");
    this->Reload();
    KeyValueStore& s = this->store();
    EXPECT_TRUE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_TRUE(s.HasKey("c"));
    EXPECT_EQ(s.GetFloat("b", -1.0f), -1.0f);
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "c"}));

    // A deleted key can be set again; the removal must not come back over the newer value after a
    // reload.
    s.SetInt("b", 4);
    this->Reload();
    EXPECT_EQ(this->store().GetInt("b", -1), 4);
}

TYPED_TEST(StoreContract, ConcurrentWritersLoseNothing) {
    constexpr int kThreads = 4, kPerThread = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Each thread has keys of its own, so their values are known afterwards. The key
                // "shared" is fought over by all four, and which thread wrote last is open.
                this->store().SetInt("t" + std::to_string(t) + "." + std::to_string(i), i);
                this->store().SetString("shared", std::to_string(t));
                (void)this->store().GetInt("shared", 0);
                (void)this->store().Keys();
            }
        });
    // The threads have to be joined before Reload, which replaces the very store object they are
    // using.
    for (auto& th : threads) th.join();
    this->Reload();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(this->store().GetInt("t" + std::to_string(t) + "." + std::to_string(i), -1), i);
    // Four threads with 25 keys each, plus "shared", make 101.
    EXPECT_EQ(this->store().Keys().size(), static_cast<std::size_t>(kThreads * kPerThread + 1));
    EXPECT_NE(this->store().GetString("shared", ""), "");
}

// The trace reports what the game asked for: writing an unchanged value is recorded again, while
// deleting a key that was not there leaves no record. Hence four writes and one delete from the
// six calls.
TYPED_TEST(StoreContract, WritesAndDeletesAreTraced) {
    trace::StartCapture();
    KeyValueStore& s = this->store();
    s.SetInt("coins", 250);
    s.SetFloat("volume", 0.5f);
    s.SetString("car", "interceptor");
    s.SetInt("coins", 250);  // unchanged, but the game did write it
    s.DeleteKey("car");
    s.DeleteKey("never-set");
    // The records are copied out before the capture is stopped.
    const auto writes = trace::Captured("store_write");
    const auto deletes = trace::Captured("store_delete");
    trace::StopCapture();

    ASSERT_EQ(writes.size(), 4u);
    const nlohmann::json expected[] = {
        {{"key", "coins"}, {"type", "int"}, {"value", 250}},
        {{"key", "volume"}, {"type", "float"}, {"value", 0.5}},
        {{"key", "car"}, {"type", "string"}, {"value", "interceptor"}},
        {{"key", "coins"}, {"type", "int"}, {"value", 250}},
    };
    for (std::size_t i = 0; i < writes.size(); ++i)
        for (const char* field : {"key", "type", "value"})
            EXPECT_EQ(writes[i][field], expected[i][field]) << "record " << i << " " << writes[i].dump();
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0]["key"], "car");
}

// ---- SQLite file handling ------------------------------------------------------------------------------

TEST(SqliteKeyValueStoreTest, CreatesTheDataFolderWithParents) {
    TempDir tmp;
    const std::string dir = tmp / "a/b/c";
    {
        auto store = OpenClean(dir);
        EXPECT_EQ(store->Path(), (fs::path(dir) / "prefs.sqlite").string());
        store->SetInt("coins", 3);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(dir) / "prefs.sqlite"));
    EXPECT_EQ(OpenClean(dir)->GetInt("coins", 0), 3);
}

TEST(SqliteKeyValueStoreTest, SaveLeavesEverythingInTheMainFile) {
    // A backup that copies only prefs.sqlite (not the WAL) while the game runs must still see every value.
    TempDir tmp;
    // The store stays open while its file is copied. It is thus Save, and not the closing, that
    // has to bring the values into the main file.
    auto store = OpenClean(tmp.path());
    store->SetInt("coins", 900);
    store->SetString("car", "tow-truck");
    store->Save();
    fs::create_directory(tmp / "copy");
    fs::copy_file(store->Path(), tmp / "copy/prefs.sqlite");
    auto copy = OpenClean(tmp / "copy");
    EXPECT_EQ(copy->GetInt("coins", 0), 900);
    EXPECT_EQ(copy->GetString("car", ""), "tow-truck");
}

// Index I of round R: a mix of types, so every encoding is exercised by the crash test.
void WriteIndexed(KeyValueStore& s, int round, std::int32_t i) {
    // The formulas here are repeated in ExpectIndexed and the two must change together. For round
    // 1, index 4 is the float whose bits are 0x3f800004, four steps above 1.0, and index 5 is the
    // string "xxxxx5".
    const std::string key = "r" + std::to_string(round) + "/" + std::to_string(i);
    switch (i % 3) {
        case 0:
            s.SetInt(key, i * 1000 + round);
            break;
        case 1:
            s.SetFloat(key, std::bit_cast<float>(0x3f800000u + static_cast<std::uint32_t>(i)));
            break;
        default:
            s.SetString(key, std::string(static_cast<std::size_t>(i % 50), 'x') + std::to_string(i));
    }
    // Written after the indexed value, so once this key names an index, that index's own write has
    // already returned.
    s.SetInt("last/" + std::to_string(round), i);
}

void ExpectIndexed(const KeyValueStore& s, int round, std::int32_t i) {
    const std::string key = "r" + std::to_string(round) + "/" + std::to_string(i);
    switch (i % 3) {
        case 0:
            EXPECT_EQ(s.GetInt(key, -1), i * 1000 + round) << key;
            break;
        case 1:
            EXPECT_EQ(Bits(s.GetFloat(key, -1.0f)), 0x3f800000u + static_cast<std::uint32_t>(i)) << key;
            break;
        default:
            EXPECT_EQ(s.GetString(key, ""),
                      std::string(static_cast<std::size_t>(i % 50), 'x') + std::to_string(i))
                << key;
    }
}

// Runs in the forked child: writes forever, reporting each index once both of its writes have returned.
[[noreturn]] void RunWriter(const std::string& dir, int round, int fd) {
    std::string error;
    auto store = SqliteKeyValueStore::Open(dir, &error);
    // _exit ends the child at once, without running the exit handlers and stream flushing it
    // inherited from the test process. The codes 3 and 4 tell the two failures apart in the wait
    // status the parent prints.
    if (!store) ::_exit(3);
    for (std::int32_t i = 0;; ++i) {
        WriteIndexed(*store, round, i);
        // The index goes out after both writes have returned, which is what lets the parent treat
        // a received index as saved. The few bytes of an int are written to a pipe in one piece.
        if (::write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
    }
}

// Collects one whole index, however the pipe splits it, and tries again when a signal interrupts
// the read. It returns false at the end of the pipe, which comes once no process holds the write
// end any more, and on an error; a partly read index is dropped.
bool ReadIndex(int fd, std::int32_t* out) {
    char buf[sizeof *out];
    std::size_t got = 0;
    while (got < sizeof buf) {
        const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    std::memcpy(out, buf, sizeof buf);
    return true;
}

TEST(SqliteKeyValueStoreTest, KilledWriterLosesNoFinishedWrite) {
    TempDir tmp;
    // How many indexes must be reported before the kill: 40 means 0 to 39. The rounds share one
    // folder, so later writers start from a file that an earlier kill left behind.
    const std::int32_t targets[] = {1, 40, 150, 400};
    std::vector<std::int32_t> confirmed;  // highest index each round reported finished
    for (int round = 0; round < static_cast<int>(std::size(targets)); ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // No store is open in the parent here, as the one from the last round was closed at the
        // end of the loop body. A SQLite connection must not be carried over a fork.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Does not return, so the child cannot run on into the parent's half of the loop.
            RunWriter(tmp.path(), round, fds[1]);
        }
        ::close(fds[1]);
        // The parent has given up its own write end by now; otherwise a child that died early
        // would leave the read below waiting for ever instead of ending the pipe.
        std::int32_t last = -1, v = 0;
        while (last + 1 < targets[round] && ReadIndex(fds[0], &v)) last = v;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_EQ(last + 1, targets[round]) << "writer stopped early, wait status " << status;
        // The child must have died from the kill and not from one of its own exits, or the round
        // would show nothing about interrupted writes.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;
        confirmed.push_back(last);

        // Every earlier round is re-checked: recovery must not eat into older data either.
        auto store = OpenClean(tmp.path());
        // A file left by a killed writer must be recovered in place and not taken for a damaged
        // one.
        EXPECT_EQ(KeptAside(tmp.path()), std::vector<std::string>{});
        for (int r = 0; r <= round; ++r) {
            for (std::int32_t i = 0; i <= confirmed[r]; ++i) ExpectIndexed(*store, r, i);
            // Greater is allowed: the writer ran on between its last index read here and the kill,
            // and those further writes may have landed.
            EXPECT_GE(store->GetInt("last/" + std::to_string(r), -1), confirmed[r]) << "round " << r;
        }
        if (HasFailure()) return;
    }
}

// Step I of the churning writer: bump a counter, add item I, delete item I-1 when I is odd, and fold the
// WAL into the main file every fourth step, so kills also land inside deletes and checkpoints.
void ChurnStep(KeyValueStore& s, std::int32_t i) {
    // After step 3, for instance, the counter is 3, item/1 and item/3 exist, and item/0 and item/2
    // are gone. Doing a step twice gives the same result as doing it once, which the test needs
    // when it repeats a step that was cut short.
    s.SetInt("counter", i);
    s.SetString("item/" + std::to_string(i),
                std::string(static_cast<std::size_t>(i % 300), 'c') + std::to_string(i));
    if (i % 2 == 1) s.DeleteKey("item/" + std::to_string(i - 1));
    if (i % 4 == 3) s.Save();
}

// Like RunWriter, but it goes on from a given step, since all rounds churn the same set of keys.
[[noreturn]] void RunChurner(const std::string& dir, std::int32_t from, int fd) {
    std::string error;
    auto store = SqliteKeyValueStore::Open(dir, &error);
    if (!store) ::_exit(3);
    for (std::int32_t i = from;; ++i) {
        ChurnStep(*store, i);
        if (::write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
    }
}

TEST(SqliteKeyValueStoreTest, KilledDuringDeletesAndSavesKeepsEveryFinishedStep) {
    TempDir tmp;
    // Each round redoes the step in flight at the last kill, then is killed a few steps later.
    const std::int32_t stepsPerRound[] = {1, 7, 30, 90};
    std::int32_t last = -1;
    for (std::int32_t steps : stepsPerRound) {
        SCOPED_TRACE(testing::Message() << steps << " steps");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunChurner(tmp.path(), last + 1, fds[1]);
        }
        ::close(fds[1]);
        std::int32_t v = 0, seen = 0;
        // seen counts the steps of this round, while last runs on over the rounds and tells the
        // next child where to begin.
        while (seen < steps && ReadIndex(fds[0], &v)) {
            last = v;
            ++seen;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The writer ran on while we stopped reading: what it finished before the kill is still in the pipe.
        while (ReadIndex(fds[0], &v)) last = v;
        ::close(fds[0]);
        // Checks the count taken before the kill; the indexes drained from the pipe afterwards
        // raise last but not seen.
        ASSERT_EQ(seen, steps) << "writer stopped early, wait status " << status;

        auto store = OpenClean(tmp.path());
        EXPECT_EQ(KeptAside(tmp.path()), std::vector<std::string>{});
        // The step in flight at the kill (last + 1) may or may not have landed, in part.
        const std::int32_t counter = store->GetInt("counter", -1);
        // The counter is the first write of a step, so it may already show the step that was in
        // flight, but nothing beyond it.
        EXPECT_TRUE(counter == last || counter == last + 1) << "counter " << counter << ", last " << last;
        std::vector<std::string> expected = {"counter"};
        for (std::int32_t j = 0; j <= last; ++j) {
            const std::string key = "item/" + std::to_string(j);
            // An even item is deleted by the odd step after it. With last = 4, items 0 and 2 are
            // surely gone, 1 and 3 must be there, and 4 is open, because step 5 may have been
            // under way.
            const bool deleted = j % 2 == 0 && j < last;
            const std::string value = std::string(static_cast<std::size_t>(j % 300), 'c') + std::to_string(j);
            if (j == last && j % 2 == 0) {  // the step in flight may already have deleted it
                // The expected value doubles as the default, so an absent key passes and a present
                // one passes only if it is whole. The check of the item in flight below works the
                // same way.
                EXPECT_EQ(store->GetString(key, value), value) << key;
            } else if (deleted) {
                EXPECT_FALSE(store->HasKey(key)) << key;
            } else {
                EXPECT_EQ(store->GetString(key, "?"), value) << key;
                expected.push_back(key);
            }
        }
        const std::string inFlight = "item/" + std::to_string(last + 1);
        const std::string inFlightValue =
            std::string(static_cast<std::size_t>((last + 1) % 300), 'c') + std::to_string(last + 1);
        EXPECT_EQ(store->GetString(inFlight, inFlightValue), inFlightValue);  // whole or not at all
        std::vector<std::string> keys = store->Keys();
        // The two keys whose state is open are taken out of the list before it is compared.
        // Everything else has to match exactly, so a deleted key that came back, or a stray one,
        // would show.
        std::erase(keys, inFlight);
        if (last % 2 == 0) std::erase(keys, "item/" + std::to_string(last));
        // Keys come in byte order, where item/10 stands before item/9, while the expected list was
        // built by number.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected);
        if (HasFailure()) return;
    }
}

// A way to put a prefs.sqlite that Open must refuse into an empty folder. make has to close
// whatever it opened, as the test reads the file's bytes right afterwards.
struct Unreadable {
    const char* name;
    std::function<void(const std::string& dir)> make;
};

// Each row holds 100 copies of a letter that follows its number, so row7 is all 'h'. The store
// closes on return, leaving a finished file to be damaged. Zero rows give an empty but valid
// store.
void MakeStoreWithRows(const std::string& dir, int rows) {
    auto store = OpenClean(dir);
    for (int i = 0; i < rows; ++i)
        store->SetString("row" + std::to_string(i), std::string(100, 'a' + i % 26));
}

// Opening for both input and output keeps the rest of the file; output alone would empty it.
void SetByte(const std::string& file, std::streamoff at, unsigned char value) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.put(static_cast<char>(value));
}

void MakeStoreWithHeaderByte(const std::string& dir, int rows, std::streamoff at, unsigned char value) {
    MakeStoreWithRows(dir, rows);
    SetByte(dir + "/prefs.sqlite", at, value);
}

const Unreadable kUnreadable[] = {
    {"garbage bytes",
     [](const std::string& dir) {
         std::string bytes;
         // A fixed formula rather than random bytes, so a failure can be repeated.
         for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>(i * 31 % 251));
         WriteBytes(dir + "/prefs.sqlite", bytes);
     }},
    {"truncated store",
     [](const std::string& dir) {
         MakeStoreWithRows(dir, 200);
         // Long enough to keep the whole 100-byte header but shorter than the first page, so the
         // start of the file alone does not give the damage away.
         fs::resize_file(dir + "/prefs.sqlite", 1000);
     }},
    {"damaged table page",
     [](const std::string& dir) {
         MakeStoreWithRows(dir, 200);
         std::fstream f(dir + "/prefs.sqlite", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096);  // page 2: the table's root
         f << std::string(4096, '\xAA');
     }},
    {"another app's database",
     [](const std::string& dir) {
         RawDb raw(dir + "/prefs.sqlite");
         // A sound database with a table of the same name but other columns. The table's name is
         // therefore not enough to accept a file.
         Sql(raw.db,
             "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('coins', 5)");
     }},
    {"another app's WAL-mode database",  // merely reading it makes an -shm and a -wal
     [](const std::string& dir) {
         RawDb raw(dir + "/prefs.sqlite");
         Sql(raw.db, "PRAGMA journal_mode = WAL; CREATE TABLE scores (n); INSERT INTO scores VALUES (1)");
     }},
    {"schema format this SQLite refuses",
     [](const std::string& dir) {
         MakeStoreWithRows(dir, 3);
         std::fstream f(dir + "/prefs.sqlite", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(47);  // low byte of the header's schema format number; 1 to 4 are defined
         f.put('\x05');
     }},
    // SQLite opens these read-only: every write of every run would be refused.
    {"header write version 3", [](const std::string& dir) { MakeStoreWithHeaderByte(dir, 20, 18, 3); }},
    {"header write version 5", [](const std::string& dir) { MakeStoreWithHeaderByte(dir, 20, 18, 5); }},
    {"header write version 255", [](const std::string& dir) { MakeStoreWithHeaderByte(dir, 20, 18, 255); }},
    {"empty store, header write version 3",
     [](const std::string& dir) { MakeStoreWithHeaderByte(dir, 0, 18, 3); }},
    {"newer schema version",
     [](const std::string& dir) {
         MakeStoreWithRows(dir, 1);
         RawDb raw(dir + "/prefs.sqlite");
         // Stands for a store written with a later layout. It is intact, yet it must not be read
         // as though it had the layout this code knows.
         Sql(raw.db, "PRAGMA user_version = 2");
     }},
    {"extra trigger",
     [](const std::string& dir) {
         MakeStoreWithRows(dir, 1);
         RawDb raw(dir + "/prefs.sqlite");
         // The schema's own table is unchanged here. Were the file accepted, each insert would
         // empty the table again.
         Sql(raw.db, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
     }},
    {"row that breaks the type rules",
     [](const std::string& dir) {
         MakeStoreWithRows(dir, 1);
         RawDb raw(dir + "/prefs.sqlite");
         // With the checks switched off, the raw connection can store text under the type 'int'.
         // The schema is right and one row is not, so Open has to look at the rows as well.
         Sql(raw.db,
             "PRAGMA ignore_check_constraints = ON; INSERT INTO prefs VALUES ('coins', 'int', 'lots')");
     }},
};

TEST(SqliteKeyValueStoreTest, UnreadableFileIsKeptAsideAndAFreshStoreStarts) {
    for (const Unreadable& u : kUnreadable) {
        SCOPED_TRACE(u.name);
        TempDir tmp;
        u.make(tmp.path());
        // Taken before Open, as the reference for what the kept file must still contain.
        const std::string original = ReadBytes(tmp / "prefs.sqlite");
        ASSERT_FALSE(original.empty());

        Debug::StartCapture();
        std::string error;
        auto store = SqliteKeyValueStore::Open(tmp.path(), &error);
        Debug::StopCapture();
        ASSERT_NE(store, nullptr) << error;
        // Open succeeds with a fresh store and still fills in the error with the new name of the
        // old file, so a caller can tell the player where it went.
        EXPECT_NE(error.find(tmp / "prefs.sqlite.corrupt-1"), std::string::npos) << error;
        EXPECT_TRUE(Debug::Contains("prefs.sqlite.corrupt-1")) << "not logged";
        // Compared byte by byte: finding out that a file is unusable must not change it, not even
        // when it is in WAL mode.
        EXPECT_TRUE(ReadBytes(tmp / "prefs.sqlite.corrupt-1") == original) << "kept file altered";
        // Reading a WAL-mode database creates files beside it. None may remain next to the kept
        // file, where they would be taken as belonging to it.
        for (const char* sidecar : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(fs::exists(tmp / ("prefs.sqlite.corrupt-1" + std::string(sidecar))))
                << "refusing the file left " << sidecar << " beside it";

        EXPECT_EQ(store->Keys(), std::vector<std::string>{});
        store->SetInt("coins", 5);
        store.reset();
        // OpenClean also requires an empty error, so the second start must have nothing left to
        // report about the old file.
        EXPECT_EQ(OpenClean(tmp.path())->GetInt("coins", 0), 5);
    }
}

TEST(SqliteKeyValueStoreTest, EachKeptFileGetsTheNextFreeNumber) {
    TempDir tmp;
    const std::string first = "not a store, first time";
    const std::string second = "not a store, second time";
    WriteBytes(tmp / "prefs.sqlite", first);
    std::string error;
    // The store returned here is a temporary that is destroyed at the end of the statement, so the
    // file is closed before the next line overwrites it.
    ASSERT_NE(SqliteKeyValueStore::Open(tmp.path(), &error), nullptr) << error;
    WriteBytes(tmp / "prefs.sqlite", second);
    auto store = SqliteKeyValueStore::Open(tmp.path(), &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_NE(error.find("prefs.sqlite.corrupt-2"), std::string::npos) << error;

    // The second file must not replace the first: each keeps its own number and its own content.
    EXPECT_EQ(ReadBytes(tmp / "prefs.sqlite.corrupt-1"), first);
    EXPECT_EQ(ReadBytes(tmp / "prefs.sqlite.corrupt-2"), second);
    store->SetString("ok", "yes");
    store.reset();
    EXPECT_EQ(OpenClean(tmp.path())->GetString("ok", ""), "yes");
}

TEST(SqliteKeyValueStoreTest, FolderThatCannotBeUsedIsReportedByPath) {
    TempDir tmp;
    WriteBytes(tmp / "file", "x");
    // Paths that can't become folders even for root.
    for (const std::string& dir : {tmp / "file", tmp / "file/sub", tmp / "file/sub/deeper"}) {
        SCOPED_TRACE(dir);
        std::string error;
        EXPECT_TRUE(SqliteKeyValueStore::Open(dir, &error) == nullptr) << "opened anyway";
        EXPECT_NE(error.find(dir), std::string::npos) << error;
    }
    // The file in the way is neither replaced nor set aside.
    EXPECT_EQ(ReadBytes(tmp / "file"), "x");
}

// Runs BODY where file permissions apply. As root (CI) that is a forked child that has become nobody,
// inside a folder it owns; its failures print from the child and fail the test through its exit status.
void WithoutPrivileges(const std::function<void(const std::string& dir)>& body) {
    TempDir tmp;
    if (::geteuid() != 0) {
        body(tmp.path());
        return;
    }
    constexpr uid_t kNobody = 65534;
    // mkdtemp makes the folder accessible to its owner alone, so it has to be handed over or the
    // child could not even enter it.
    ASSERT_EQ(::chown(tmp.path().c_str(), kNobody, kNobody), 0) << std::strerror(errno);
    // Output still in the buffers would be copied by the fork and printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0) {
        // The order matters: once the user ID is given up, the process may no longer change its
        // groups. The last test confirms that root is really gone, as the body's checks would mean
        // nothing under it.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
            ::geteuid() == 0) {
            std::fprintf(stderr, "cannot drop privileges: %s\n", std::strerror(errno));
            ::_exit(2);
        }
        body(tmp.path());
        // _exit does not flush the streams, so the failure messages have to be pushed out first.
        // It also skips the child's destructors, which leaves removing the folder to the parent.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Failures recorded in the child's memory do not reach this process, so its exit status has to
    // carry them.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the unprivileged run failed (its messages are above), wait status " << status;
}

TEST(SqliteKeyValueStoreTest, ReadOnlyFolderOrFileIsReportedByPath) {
    struct Case {
        const char* name;
        bool withStore;  // an existing store inside
        fs::perms folderPerms;
        fs::perms filePerms;
    };
    // Read and enter, but no creating, renaming or deleting of files in the folder.
    const auto rx = fs::perms::owner_read | fs::perms::owner_exec;
    const Case cases[] = {
        {"read-only empty folder", false, rx, fs::perms::none},
        {"read-only file", true, fs::perms::owner_all, fs::perms::owner_read},
        // A writable store in a folder that is not: still the environment, not the file's header.
        {"read-only folder with a store", true, rx, fs::perms::owner_read | fs::perms::owner_write},
    };
    WithoutPrivileges([&](const std::string& root) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case gets a folder of its own, numbered by its place in the table.
            const std::string dir = root + "/case" + std::to_string(&c - cases);
            if (c.withStore) {
                // The temporary store closes at the end of this line, before the permissions are
                // taken away.
                OpenClean(dir)->SetInt("coins", 8);
                fs::permissions(dir + "/prefs.sqlite", c.filePerms);
            } else {
                fs::create_directory(dir);
            }
            fs::permissions(dir, c.folderPerms);
            std::string error;
            EXPECT_TRUE(SqliteKeyValueStore::Open(dir, &error) == nullptr) << "opened anyway";
            EXPECT_NE(error.find(dir), std::string::npos) << error;
            // Write access is given back so that the folder can be removed with the rest at the
            // end. The check below makes sure that lacking permission was not taken for a damaged
            // file.
            fs::permissions(dir, fs::perms::owner_all);
            EXPECT_EQ(KeptAside(dir), std::vector<std::string>{});
        }
    });
}

TEST(SqliteKeyValueStoreTest, FileThatIsBusyOrNotAFileIsLeftAlone) {
    // Neither is evidence of corruption: keeping these aside would hide the player's progress.
    struct Case {
        const char* name;
        // shared_ptr<void> remembers how to destroy what it was made from. The raw connection can
        // thus be held without naming its type, and letting go of it closes the connection. A case
        // that needs nothing held returns an empty one.
        std::function<std::shared_ptr<void>(const std::string& dir)> setup;  // result lives during Open
    };
    const Case cases[] = {
        {"prefs.sqlite is a folder",
         [](const std::string& dir) {
             fs::create_directory(dir + "/prefs.sqlite");
             return std::shared_ptr<void>();
         }},
        {"locked by another process",
         [](const std::string& dir) {
             OpenClean(dir)->SetInt("coins", 77);
             auto raw = std::make_shared<RawDb>(dir + "/prefs.sqlite");
             // Exclusive locking keeps even readers out, so Open cannot find out whether the file
             // is good and has to give up without judging it.
             Sql(raw->db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
             return std::shared_ptr<void>(raw);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        std::shared_ptr<void> hold = c.setup(tmp.path());
        std::string error;
        EXPECT_TRUE(SqliteKeyValueStore::Open(tmp.path(), &error) == nullptr) << "opened anyway";
        EXPECT_NE(error.find(tmp / "prefs.sqlite"), std::string::npos) << error;
        EXPECT_EQ(KeptAside(tmp.path()), std::vector<std::string>{});
        // Closing the raw connection frees the lock. After that the store must open normally and
        // still hold the 77; the folder case has no file to check and is passed over.
        hold.reset();
        if (fs::is_regular_file(tmp / "prefs.sqlite")) {
            EXPECT_EQ(OpenClean(tmp.path())->GetInt("coins", 0), 77);
        }
    }
}

// Another process holding the write lock: what a second game instance or a backup tool can do.
struct WriteLock {
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything. Readers can still
    // get in, which the test uses to look at the file during the lock.
    explicit WriteLock(const std::string& file) : raw(file) { Sql(raw.db, "BEGIN IMMEDIATE"); }
    void Release() { Sql(raw.db, "COMMIT"); }
    RawDb raw;
};

TEST(SqliteKeyValueStoreTest, WriteRefusedByALockIsKeptReportedOnceAndRetried) {
    // Each way the refused writes get their retry once the lock is gone.
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<SqliteKeyValueStore>&)> retry;
    };
    const Case cases[] = {
        {"next write", [](auto& store) { store->SetInt("later", 1); }},
        {"save", [](auto& store) { store->Save(); }},
        {"close", [](auto& store) { store.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        auto store = OpenClean(tmp.path());
        store->SetInt("coins", 5);
        store->SetString("car", "interceptor");
        WriteLock lock(store->Path());

        Debug::StartCapture();
        trace::StartCapture();
        const auto start = std::chrono::steady_clock::now();
        // One refused call of each kind, an overwrite, a new key and a delete, so that the retry
        // has to replay all three.
        store->SetInt("coins", 6);
        store->SetFloat("volume", 0.5f);
        store->DeleteKey("car");
        const auto took = std::chrono::steady_clock::now() - start;
        const auto failures = trace::Captured("store_write_failed");
        trace::StopCapture();
        Debug::StopCapture();

        // Far below a frame's worth of waiting per write; a long busy wait would show as seconds.
        EXPECT_LT(took, std::chrono::milliseconds(250));
        EXPECT_EQ(store->GetInt("coins", 0), 6);
        EXPECT_EQ(store->GetFloat("volume", 0.0f), 0.5f);
        EXPECT_FALSE(store->HasKey("car"));
        // Three calls were refused but just the first, for "coins", is reported. Otherwise a lock
        // held for long would flood the log.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0]["key"], "coins");
        int reported = 0;
        for (const LogLine& l : Debug::Captured())
            if (l.type == LogType::Error && l.message.find("cannot write key") != std::string::npos) ++reported;
        EXPECT_EQ(reported, 1);
        {
            // What was saved before the refusal is still on disk, untouched.
            RawDb reader(store->Path());
            int coins = 0;
            sqlite3_stmt* stmt = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(reader.db, "SELECT value FROM prefs WHERE key = 'coins'", -1, &stmt,
                                         nullptr),
                      SQLITE_OK);
            if (sqlite3_step(stmt) == SQLITE_ROW) coins = sqlite3_column_int(stmt, 0);
            sqlite3_finalize(stmt);
            EXPECT_EQ(coins, 5);
        }

        lock.Release();
        c.retry(store);
        // In the "close" case the retry has already emptied the pointer, and resetting it again
        // does nothing.
        store.reset();
        auto reopened = OpenClean(tmp.path());
        EXPECT_EQ(reopened->GetInt("coins", 0), 6);
        EXPECT_EQ(reopened->GetFloat("volume", 0.0f), 0.5f);
        EXPECT_FALSE(reopened->HasKey("car"));
    }
}

// Lowers the largest file this process may write to BYTES until it goes out of scope; a write past it
// fails as it does on a full disk.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, which the process may raise again without privileges. It
    // applies to the whole process, so the scope should hold little besides the writes under test.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // the write fails with an error instead of a signal
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // The limit goes back up before the old signal handling returns, so there is no moment at
    // which an oversized write would kill the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t oldHandler_;
};

TEST(SqliteKeyValueStoreTest, WriteThatDoesNotFitIsKeptAndLandsOnceThereIsRoom) {
    TempDir tmp;
    auto store = OpenClean(tmp.path());
    store->SetInt("coins", 5);
    store->Save();
    // 1 MiB against a limit of 64 KiB: this value cannot fit, while a single int can.
    const std::string big(1 << 20, 'b');
    {
        FileSizeLimit full(64 * 1024);
        Debug::StartCapture();
        store->SetString("big", big);
        store->SetInt("coins", 7);  // small enough to land beside the refused one
        Debug::StopCapture();
        EXPECT_TRUE(Debug::Contains("cannot write key 'big'"));
        // The refused value is still served from memory, and a later write that does fit is not
        // held up behind it.
        EXPECT_TRUE(store->GetString("big", "") == big);
        EXPECT_EQ(store->GetInt("coins", 0), 7);
        // A second store on the same file shows what really reached the disk while the first is
        // still holding the big value back.
        auto meanwhile = OpenClean(tmp.path());
        EXPECT_EQ(meanwhile->GetInt("coins", 0), 7);
        EXPECT_FALSE(meanwhile->HasKey("big"));
    }
    // The limit ended with the scope above, so this Save is the retry that finds room.
    store->Save();
    store.reset();
    auto reopened = OpenClean(tmp.path());
    EXPECT_TRUE(reopened->GetString("big", "") == big);
    EXPECT_EQ(reopened->GetInt("coins", 0), 7);
}

// Changes the file's first 100 bytes, SQLite's header, one at a time. Two outcomes are accepted,
// all data or a fresh store with the old file kept, and in both the new run's write has to reach
// the disk.
TEST(SqliteKeyValueStoreTest, AnySingleHeaderByteChangedOpensWithItsDataOrIsKeptAside) {
    TempDir made;
    MakeStoreWithRows(made.path(), 20);
    const std::string good = ReadBytes(made / "prefs.sqlite");
    ASSERT_GT(good.size(), 100u);
    for (int at = 0; at < 100; ++at) {
        const auto was = static_cast<unsigned char>(good[static_cast<std::size_t>(at)]);
        // Flips the lowest bit, flips the highest, and sets all bits. For a byte of 0x02 that
        // gives 0x03, 0x82 and 0xFF.
        for (const unsigned char value :
             {static_cast<unsigned char>(was ^ 0x01), static_cast<unsigned char>(was ^ 0x80),
              static_cast<unsigned char>(0xFF)}) {
            // A byte that is already 0xFF would be left unchanged by the third value, so there is
            // nothing to test.
            if (value == was) continue;
            SCOPED_TRACE("byte " + std::to_string(at) + " = " + std::to_string(value));
            TempDir tmp;
            std::string damaged = good;
            damaged[static_cast<std::size_t>(at)] = static_cast<char>(value);
            WriteBytes(tmp / "prefs.sqlite", damaged);

            std::string error;
            Debug::StartCapture();
            auto store = SqliteKeyValueStore::Open(tmp.path(), &error);
            Debug::StopCapture();
            ASSERT_NE(store, nullptr) << "the start was refused: " << error;
            const bool keptAside = fs::exists(tmp / "prefs.sqlite.corrupt-1");
            if (keptAside) {
                EXPECT_TRUE(ReadBytes(tmp / "prefs.sqlite.corrupt-1") == damaged) << "kept file altered";
                EXPECT_EQ(store->Keys(), std::vector<std::string>{});
            } else {
                EXPECT_EQ(error, "");
                // Looked at before "coins" is added, so just the 20 rows made at the start are
                // there.
                EXPECT_EQ(store->Keys().size(), 20u);
                EXPECT_EQ(store->GetString("row7", ""), std::string(100, 'h'));
            }
            store->SetInt("coins", 42);
            EXPECT_EQ(store->PendingWrites(), 0u) << "the run's write did not reach the disk";
            store.reset();
            // Opening a second time catches a header that is accepted once but leads to trouble
            // after the store has written to the file.
            auto reopened = OpenClean(tmp.path());
            EXPECT_EQ(reopened->GetInt("coins", 0), 42);
            if (!keptAside) {
                EXPECT_EQ(reopened->GetString("row7", ""), std::string(100, 'h'));
            }
            if (HasFailure()) return;
        }
    }
}

// A tmpfs of a fixed size mounted for one test, unmounted (and its folder removed) even when the test
// fails. Mounting needs root, as in CI; elsewhere the test is skipped with a message.
class TinyDisk {
public:
    // A constructor cannot skip a test, so the reason is kept in skip(). A test must look at that
    // first: when it is not empty nothing is mounted, and the paths lead to the ordinary temp
    // folder.
    explicit TinyDisk(const char* size) {
        if (::geteuid() != 0) {
            skip_ = "needs root to mount a small tmpfs";
            return;
        }
        const std::string options = std::string("size=") + size;
        if (::mount("tmpfs", root_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            skip_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~TinyDisk() {
        // Detaching works even if a file on the disk is still open. It happens before the member
        // root_ is destroyed, so the folder is no longer a mount point when it is removed.
        if (mounted_) ::umount2(root_.path().c_str(), MNT_DETACH);
    }
    const std::string& skip() const { return skip_; }
    std::string operator/(const std::string& name) const { return root_ / name; }

    // Fills every free byte with one file; Free() removes it.
    void Fill() {
        std::ofstream out(root_ / "filler", std::ios::binary | std::ios::trunc);
        const std::string chunk(512, 'f');
        // Each small chunk is flushed at once, so the failure of a full disk shows up here and
        // ends the loop rather than staying hidden in the stream's buffer.
        while (out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && out.flush()) {
        }
    }
    void Free() { fs::remove(root_ / "filler"); }

private:
    TempDir root_;
    bool mounted_ = false;
    std::string skip_;
};

std::string Item(int i) { return "item/" + std::to_string(i); }

TEST(SqliteKeyValueStoreTest, FourHundredWritesOnATinyDiskAllReachIt) {
    TinyDisk disk("256k");
    if (!disk.skip().empty()) GTEST_SKIP() << disk.skip();
    // Small rows that fit many times over: only a log that is never folded back could fill this disk.
    auto store = OpenClean(disk / "data");
    for (int i = 0; i < 400; ++i) store->SetInt(Item(i), i);
    // Nothing was refused along the way, so the log must have been folded into the main file while
    // the writes went on, without any call to Save.
    EXPECT_EQ(store->PendingWrites(), 0u);
    store.reset();
    auto reopened = OpenClean(disk / "data");
    for (int i = 0; i < 400; ++i) ASSERT_EQ(reopened->GetInt(Item(i), -1), i) << Item(i);
}

TEST(SqliteKeyValueStoreTest, WritesOnAFullDiskAreKeptAndLandWhenSpaceReturns) {
    TinyDisk disk("256k");
    if (!disk.skip().empty()) GTEST_SKIP() << disk.skip();
    auto store = OpenClean(disk / "data");
    store->SetInt("coins", 5);
    // "coins" is on disk with the value 5 before the space runs out, which gives the check of the
    // file further down something to find.
    disk.Fill();
    Debug::StartCapture();
    for (int i = 0; i < 400; ++i)
        store->SetString(Item(i), std::string(200, static_cast<char>('a' + i % 26)));
    store->SetInt("coins", 6);
    Debug::StopCapture();
    for (int i = 0; i < 400; ++i) ASSERT_EQ(store->GetString(Item(i), "").size(), 200u) << Item(i);
    // Guards the test itself: had all the writes found room, the checks below would say nothing
    // about a full disk.
    EXPECT_GT(store->PendingWrites(), 0u) << "the disk was not full";
    {
        // What is on disk meanwhile is a sound store with the first value.
        auto meanwhile = SqliteKeyValueStore::Open(disk / "data", nullptr);
        if (meanwhile) {
            EXPECT_GE(meanwhile->GetInt("coins", 0), 5);
        }
    }
    disk.Free();
    // The retry is asked for directly, without a new write or a Save. The held rows come to about
    // 80,000 bytes, which fit in the 256k once the filler is gone.
    store->RetryPendingWrites();
    EXPECT_EQ(store->PendingWrites(), 0u);
    store.reset();
    auto reopened = OpenClean(disk / "data");
    EXPECT_EQ(reopened->GetInt("coins", 0), 6);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(reopened->GetString(Item(i), ""), std::string(200, static_cast<char>('a' + i % 26)))
            << Item(i);
    // The log may be absent or empty. Anything left in it would go on taking space on a disk that
    // has just been full.
    EXPECT_FALSE(fs::exists(disk / "data/prefs.sqlite-wal") &&
                 fs::file_size(disk / "data/prefs.sqlite-wal") > 0)
        << "the log was not folded back once the writes landed";
}

TEST(SqliteKeyValueStoreTest, FullDiskAtStartPlaysOnAndSavesWhenSpaceReturns) {
    struct Case {
        const char* name;
        bool existing;
    };
    for (const Case c : {Case{"first start", false}, Case{"saved progress", true}}) {
        SCOPED_TRACE(c.name);
        TinyDisk disk("256k");
        if (!disk.skip().empty()) GTEST_SKIP() << disk.skip();
        if (c.existing) {
            // This store is closed again before the disk is filled, so the saved progress is
            // complete in its file.
            auto first = OpenClean(disk / "data");
            first->SetInt("coins", 300);
            first->SetString("Interceptor", "IsUnlocked");
        } else {
            // The folder is made while there is still room, so that the file inside it is all that
            // the first start cannot create.
            fs::create_directory(disk / "data");
        }
        disk.Fill();
        std::string error;
        Debug::StartCapture();
        auto store = SqliteKeyValueStore::Open(disk / "data", &error);
        Debug::StopCapture();
        // A full disk must not stop the game from starting. Open gives a store that works from
        // memory, with the saved values if there were some.
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->GetInt("coins", 0), c.existing ? 300 : 0);
        // Adds to what was read: 300 becomes 320 with saved progress, 0 becomes 20 on a first
        // start. Both numbers have to survive until the disk has room.
        store->SetInt("coins", store->GetInt("coins", 0) + 20);
        store->SetInt("Rank", 1);
        EXPECT_EQ(store->GetInt("coins", 0), c.existing ? 320 : 20);
        store->RetryPendingWrites();  // still no room: nothing is lost by trying
        disk.Free();
        store->RetryPendingWrites();
        EXPECT_EQ(store->PendingWrites(), 0u);
        store.reset();
        auto reopened = OpenClean(disk / "data");
        EXPECT_EQ(reopened->GetInt("coins", 0), c.existing ? 320 : 20);
        EXPECT_EQ(reopened->GetInt("Rank", 0), 1);
        EXPECT_EQ(reopened->GetString("Interceptor", ""), c.existing ? "IsUnlocked" : "");
        // Running out of space is no sign of damage, so the existing file must not have been set
        // aside.
        EXPECT_EQ(KeptAside(disk / "data"), std::vector<std::string>{});
    }
}

TEST(SqliteKeyValueStoreTest, DanglingLinkAsTheDataFolderIsNamedAsSuch) {
    TempDir tmp;
    // The link's target does not exist. The second path in the loop goes through the link, and the
    // message has to name the link's target there too instead of a plain "cannot create".
    fs::create_symlink(tmp / "gone", tmp / "data");
    for (const std::string& dir : {tmp / "data", tmp / "data/sub"}) {
        SCOPED_TRACE(dir);
        std::string error;
        EXPECT_EQ(SqliteKeyValueStore::Open(dir, &error), nullptr);
        EXPECT_NE(error.find("is a link to '" + tmp / "gone" + "', which does not exist"), std::string::npos)
            << error;
    }
    // The store must not have created the target through the link.
    EXPECT_FALSE(fs::exists(tmp / "gone"));
}

// ---- PlayerPrefs ---------------------------------------------------------------------------------------

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The installed store is a process-wide pointer that PlayerPrefs does not own. Taking it out
    // here keeps a test that ended early from leaving a pointer to a destroyed store for the next
    // one.
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
};

TEST_F(PlayerPrefsTest, WithoutAStoreUsesOneProcessWideMemoryStore) {
    KeyValueStore* fallback = PlayerPrefs::Store();
    ASSERT_NE(dynamic_cast<MemoryKeyValueStore*>(fallback), nullptr);
    // Without a default from the caller the result is zero or the empty string.
    EXPECT_EQ(PlayerPrefs::GetInt("pp.absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("pp.absent"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("pp.absent"), "");

    PlayerPrefs::SetInt("pp.coins", 12);
    EXPECT_EQ(fallback->GetInt("pp.coins", 0), 12);
    EXPECT_EQ(PlayerPrefs::Store(), fallback);
    // The fallback lives as long as the process, so the test takes its key out again. The next
    // test counts on "pp.coins" not being there.
    PlayerPrefs::DeleteKey("pp.coins");
    EXPECT_FALSE(fallback->HasKey("pp.coins"));
}

TEST_F(PlayerPrefsTest, ForwardsToTheInstalledStoreUntilItIsRemoved) {
    TempDir tmp;
    // Noted before a store is installed, to check later that the very same object comes back.
    KeyValueStore* fallback = PlayerPrefs::Store();
    {
        auto store = OpenClean(tmp.path());
        PlayerPrefs::SetStore(store.get());
        EXPECT_EQ(PlayerPrefs::Store(), store.get());
        PlayerPrefs::SetInt("pp.coins", 300);
        PlayerPrefs::SetFloat("pp.volume", 0.75f);
        PlayerPrefs::SetString("pp.car", "interceptor");
        PlayerPrefs::SetInt("pp.tmp", 1);
        PlayerPrefs::DeleteKey("pp.tmp");
        EXPECT_TRUE(PlayerPrefs::HasKey("pp.coins"));
        EXPECT_FALSE(PlayerPrefs::HasKey("pp.tmp"));
        PlayerPrefs::Save();
        // The pointer is taken out before the scope ends and destroys the store it points to.
        PlayerPrefs::SetStore(nullptr);
    }
    EXPECT_EQ(PlayerPrefs::Store(), fallback);
    // Nothing written to the installed store has been copied into the fallback.
    EXPECT_FALSE(PlayerPrefs::HasKey("pp.coins"));

    auto reopened = OpenClean(tmp.path());
    EXPECT_EQ(reopened->GetInt("pp.coins", 0), 300);
    EXPECT_EQ(reopened->GetFloat("pp.volume", 0.0f), 0.75f);
    EXPECT_EQ(reopened->GetString("pp.car", ""), "interceptor");
    EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"pp.car", "pp.coins", "pp.volume"}));
}

}  // namespace
}  // namespace engine
