/*
 * Tests how the program ends on a stop signal, first in-process through SignalStop and then on the
 * real runner started as a child process. SignalStop notes the signal and runs a cancel callback;
 * the runner must then leave its loop, put its stored values on disk and exit with 128 plus the
 * signal number. The process tests follow one pattern: start the game, poll its trace file or a
 * server until it reaches a known point, send the signal, reap the child, and only then read its
 * output and its store. Failing writes, from a file size limit or a full disk, are covered the
 * same way.
 */
#include "SignalStop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "platform/services/connectivity/LoopbackHttpServer.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Polls every 5 ms until done() holds or the limit has passed. The condition is tested before the
// clock, so it runs at least once, and it is not called again after it returned true. Wait relies
// on that, since its condition reaps the child and can succeed only once.
template <class Pred>
bool WaitFor(Pred done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(SignalStopTest, NotesTheSignalRunsTheCancelAndRestoresTheHandlers) {
    // The cancel need not have run when raise returns, and it may run on another thread; hence the
    // atomic counter and the polling below.
    std::atomic<int> cancels{0};
    {
        SignalStop signals;
        signals.SetCancel([&] { ++cancels; });
        EXPECT_EQ(signals.Received(), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);  // would end this test program if it were not handled
        // raise returns only after the handler has run, so the number can be read at once, without
        // waiting.
        EXPECT_EQ(signals.Received(), SIGTERM);
        EXPECT_TRUE(WaitFor([&] { return cancels.load() == 1; }, 5s)) << "the cancel did not run";
        // The default action of SIGXFSZ ends the process, so getting past this line shows that it
        // is ignored.
        ASSERT_EQ(::raise(SIGXFSZ), 0);  // ignored while installed
        signals.SetCancel(nullptr);
    }
    // Still one: neither the second signal nor clearing the callback ran it again.
    EXPECT_EQ(cancels.load(), 1);
    // With a null new action, sigaction only reports the current one. Both signals must be back at
    // their default once the object is gone.
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    ::sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// Covers a signal that arrives before there is anything to cancel: SetCancel then calls the
// function itself before it returns, so a plain int is enough. A second function set after that is
// not called, as the cancel was already used.
TEST(SignalStopTest, ACancelSetAfterTheSignalRunsAtOnce) {
    SignalStop signals;
    ASSERT_EQ(::raise(SIGINT), 0);
    int cancels = 0;
    signals.SetCancel([&] { ++cancels; });
    EXPECT_EQ(cancels, 1);
    signals.SetCancel([&] { ++cancels; });  // once per run
    EXPECT_EQ(cancels, 1);
    // cancels is declared after signals and so destroyed first; clearing the callback drops the
    // reference to it in time.
    signals.SetCancel(nullptr);
    EXPECT_EQ(SignalStop::Name(SIGINT), "SIGINT");
    // The shell's convention of 128 plus the signal number: SIGINT is 2 and gives 130, SIGTERM is
    // 15 and gives 143.
    EXPECT_EQ(SignalStop::ExitCode(SIGINT), 130);
    EXPECT_EQ(SignalStop::ExitCode(SIGTERM), 143);
}

// ---- the runner, as a process that gets the signal ------------------------------------------------------

class RunnerSignals : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("citypatrol-signals-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // A positive pid means that the child was not reaped, for example after a failed
        // assertion. It is killed and waited for before its directory is removed, so that it
        // cannot go on writing there.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        fs::remove_all(dir);
    }

    // Starts the headless game with ARGS; FILE_SIZE limits the files it may write (bytes).
    void Start(const std::string& dataDir, const std::vector<std::string>& more,
               rlim_t fileSize = RLIM_INFINITY) {
        std::vector<std::string> args = {CITYPATROL_EXE, "--headless", "--data-dir",
                                         dataDir,        "--trace",    trace().string()};
        args.insert(args.end(), more.begin(), more.end());
        // A test may start the game more than once in the same directory. An old trace would
        // satisfy TraceHas before the new run had got anywhere.
        fs::remove(trace());
        // Empties the stdio buffers before the fork, so the child holds no copy of unwritten
        // output.
        std::fflush(nullptr);
        pid = ::fork();
        ASSERT_GE(pid, 0) << std::strerror(errno);
        if (pid == 0) {
            // From here to _exit this is the child. Its output goes to files the parent can read
            // while the game runs and after it has ended.
            const int out = ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            // The limit is set in the child and survives execv, so it binds the game and leaves
            // the test program alone.
            if (fileSize != RLIM_INFINITY) {
                rlimit limit{fileSize, fileSize};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            // execv needs the null at the end and returns only on failure. The child then leaves
            // with status 127 through _exit, which skips the test program's own exit handlers.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    // The wait status, or -1 when the game was still running after LIMIT.
    int Wait(std::chrono::milliseconds limit) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended, so
        // the polling never blocks.
        const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
        if (!ended) return -1;
        // The child is reaped and its number may be reused, so TearDown must not signal it. After
        // a time-out pid stays set and TearDown does the killing.
        pid = -1;
        return status;
    }
    bool TraceHas(const std::string& text) { return Read(trace()).find(text) != std::string::npos; }
    fs::path trace() const { return dir / "t.jsonl"; }
    std::string Err() const { return Read(dir / "err.txt"); }
    // A file that does not exist yet reads as an empty string, so polling the trace before the
    // game has created it simply finds nothing.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string LastLine() const {
        std::istringstream in(Err());
        std::string last;
        for (std::string line; std::getline(in, line);) last = line;
        return last;
    }
    nlohmann::json LastRecord() const {
        std::istringstream in(Read(trace()));
        std::string last;
        for (std::string line; std::getline(in, line);) last = line;
        // With exceptions turned off, an empty or cut-off last line gives a discarded value
        // instead of a throw.
        return nlohmann::json::parse(last, nullptr, false);
    }

    fs::path dir;
    pid_t pid = -1;
};

// The time limit is far beyond any wait here, so only the signal can end the run. Each signal gets
// its own data directory, so the keys found at the end must come from that run.
TEST_F(RunnerSignals, StopSignalsEndTheRunWithEveryWriteOnDisk) {
    struct Case {
        int signal;
        int code;
        const char* name;
    };
    for (const Case c : {Case{SIGINT, 130, "SIGINT"}, Case{SIGTERM, 143, "SIGTERM"}}) {
        SCOPED_TRACE(c.name);
        const std::string data = (dir / c.name).string();
        Start(data, {"--seconds", "100000"});
        // The remote settings are cached in the store as the splash scene starts.
        ASSERT_TRUE(WaitFor([&] { return TraceHas("\"MissionRemoteValues\""); }, 30s)) << Err();
        ASSERT_EQ(::kill(pid, c.signal), 0);
        const int status = Wait(10s);
        ASSERT_NE(status, -1) << "still running";
        // The game has to exit by itself; being killed by the signal would also end it, but
        // without its final writes.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.code);
        // The stop record must be the last one, so nothing may be traced after it.
        const nlohmann::json stop = LastRecord();
        EXPECT_EQ(stop["kind"], "runner_stop") << stop.dump();
        EXPECT_EQ(stop["reason"], std::string("signal ") + c.name);
        EXPECT_NE(LastLine().find(std::string("stopped: signal ") + c.name), std::string::npos) << LastLine();
        std::string error;
        // Opened after the game has gone, so what is found here was really written out and not
        // just held in its memory.
        auto store = engine::SqliteKeyValueStore::Open(data, &error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_TRUE(store->HasKey("RemoteValues"));
        EXPECT_TRUE(store->HasKey("MissionRemoteValues"));
    }
}

TEST_F(RunnerSignals, AStopSignalCancelsARequestInFlight) {
    testkit::LoopbackHttpServer server;
    server.SetBehaviour(testkit::LoopbackHttpServer::Behaviour::Silent);
    // Headless, the game waits for the server's answer at the frame it is due: it is stuck there.
    Start((dir / "data").string(), {"--seconds", "100000", "--remote-config", server.Url("/config.json")});
    ASSERT_TRUE(WaitFor([&] { return server.Connections() >= 1; }, 30s)) << Err();
    // A connection only shows that the request is under way; the pause gives the game time to
    // reach the frame where it blocks.
    std::this_thread::sleep_for(200ms);
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // Much longer than the 3 seconds allowed below, so a slow stop is reported with its own
    // message and not as a hang.
    const int status = Wait(20s);
    const auto took = std::chrono::steady_clock::now() - sent;
    ASSERT_NE(status, -1) << "still running";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 143);
    EXPECT_LT(took, 3s) << "the run waited for the request's time-out";
}

// Past the limit the kernel sends SIGXFSZ, which would end the game; with the signal ignored the
// write just fails and the run goes on to its normal end with code 0. The limit holds for every
// file the game writes, err.txt included, so the messages checked here have to fit into its first
// 4096 bytes.
TEST_F(RunnerSignals, AWritePastTheFileSizeLimitIsRefusedNotFatal) {
    Start((dir / "data").string(), {"--seconds", "2"}, 4096);
    const int status = Wait(60s);
    ASSERT_NE(status, -1) << "still running";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << Err();
    EXPECT_NE(Err().find("keeps its writes in memory"), std::string::npos) << Err();
    EXPECT_NE(LastLine().find("stopped: time limit of 2.0 s"), std::string::npos) << LastLine();
}

// A tmpfs for one test; mounting needs root, as in CI, and the test is skipped elsewhere.
class TinyDisk {
public:
    // Never fails outright: without root, or when the mount is refused, it records the reason in
    // skip_ and the test decides. 256 KB is small enough to fill at once.
    explicit TinyDisk(const fs::path& at) : at_(at) {
        fs::create_directories(at_);
        if (::geteuid() != 0) {
            skip_ = "needs root to mount a small tmpfs";
        } else if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=256k") != 0) {
            skip_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        } else {
            mounted_ = true;
        }
    }
    ~TinyDisk() {
        // The object goes at the end of the test body, before TearDown kills a game that may still
        // have files open here. A lazy unmount works even then, and the directory can be removed
        // afterwards.
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    const std::string& skip() const { return skip_; }
    // Call it only when skip() is empty; otherwise the directory lies on the ordinary disk and the
    // loop would fill that. Flushing every chunk makes the no-space error show at the chunk that
    // hits it, which ends the loop.
    void Fill() {
        std::ofstream out(at_ / "filler", std::ios::binary | std::ios::trunc);
        const std::string chunk(512, 'f');
        while (out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && out.flush()) {
        }
    }
    // The stream was closed when Fill returned, so removing the file gives its space back at once.
    void Free() { fs::remove(at_ / "filler"); }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string skip_;
};

TEST_F(RunnerSignals, OnAFullDiskTheGameStartsAndItsWritesLandOnceThereIsRoom) {
    TinyDisk disk(dir / "disk");
    if (!disk.skip().empty()) GTEST_SKIP() << disk.skip();
    const std::string data = (dir / "disk" / "data").string();
    // The data directory is made first, since there may be no room for it once the disk is full.
    // The trace and output files lie outside the small disk and can still be written.
    fs::create_directories(data);
    disk.Fill();
    Start(data, {"--seconds", "100000"});
    ASSERT_TRUE(WaitFor([&] { return TraceHas("\"MissionRemoteValues\""); }, 30s)) << Err();
    EXPECT_NE(Err().find("keeps its writes in memory"), std::string::npos) << Err();
    // Room returns only after the game has reported that it keeps its writes in memory. The keys
    // found below must therefore have been written later, at the latest during the stop.
    disk.Free();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const int status = Wait(10s);
    ASSERT_NE(status, -1) << "still running";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 143);
    std::string error;
    auto store = engine::SqliteKeyValueStore::Open(data, &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_TRUE(store->HasKey("RemoteValues"));
    EXPECT_TRUE(store->HasKey("MissionRemoteValues"));
}

}  // namespace
}  // namespace app
