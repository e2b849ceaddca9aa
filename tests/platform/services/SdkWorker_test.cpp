#include "services/SdkWorker.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace std::chrono_literals;
using platform::SdkWorker;

// A frame loop hands the clock to every worker each frame; a worker with nothing due must not be
// woken for it, whatever its mode.
TEST(SdkWorkerTest, AnAdvanceWithNothingDueLeavesTheThreadAsleep) {
    for (auto mode : {SdkWorker::TimeMode::Stepped, SdkWorker::TimeMode::Manual}) {
        SCOPED_TRACE(mode == SdkWorker::TimeMode::Stepped ? "stepped" : "manual");
        std::atomic<int> ran{0};
        SdkWorker worker("idle", mode);
        worker.PostAfter(100ms, [&] { ++ran; });
        ASSERT_TRUE(worker.WaitIdle());
        const auto before = worker.Wakeups();
        for (int frame = 0; frame < 60; ++frame) worker.Advance(1ms);
        EXPECT_EQ(ran.load(), 0);
        // A spurious wake-up of the thread now and then is its own; sixty would be ours.
        EXPECT_LE(worker.Wakeups() - before, 2u);
        EXPECT_EQ(worker.Now(), 60ms);
        worker.Advance(40ms);
        EXPECT_EQ(ran.load(), 1) << "the timer still fires in the Advance that reaches it";
        worker.Advance(0ms);
        worker.Post([&] { ran += 10; });
        worker.Advance(0ms);
        EXPECT_EQ(ran.load(), 11) << "work posted between frames runs in the next one";
    }
}

}  // namespace
