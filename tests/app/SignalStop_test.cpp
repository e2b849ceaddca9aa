#include "SignalStop.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace app {
namespace {

using namespace std::chrono_literals;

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
    std::atomic<int> cancels{0};
    {
        SignalStop signals;
        signals.SetCancel([&] { ++cancels; });
        EXPECT_EQ(signals.Received(), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);  // would end this test program if it were not handled
        EXPECT_EQ(signals.Received(), SIGTERM);
        EXPECT_TRUE(WaitFor([&] { return cancels.load() == 1; }, 5s)) << "the cancel did not run";
        ASSERT_EQ(::raise(SIGXFSZ), 0);  // ignored while installed
        signals.SetCancel(nullptr);
    }
    EXPECT_EQ(cancels.load(), 1);
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    ::sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(SignalStopTest, ACancelSetAfterTheSignalRunsAtOnce) {
    SignalStop signals;
    ASSERT_EQ(::raise(SIGINT), 0);
    int cancels = 0;
    signals.SetCancel([&] { ++cancels; });
    EXPECT_EQ(cancels, 1);
    signals.SetCancel([&] { ++cancels; });  // once per run
    EXPECT_EQ(cancels, 1);
    signals.SetCancel(nullptr);
    EXPECT_EQ(SignalStop::Name(SIGINT), "SIGINT");
    EXPECT_EQ(SignalStop::ExitCode(SIGINT), 130);
    EXPECT_EQ(SignalStop::ExitCode(SIGTERM), 143);
}

}  // namespace
}  // namespace app
