/*
 * Checks that app state changes reach subscribers from the SDK's worker thread, and how that
 * worker's Manual and Stepped clocks decide when a posted task runs. The test thread posts work or
 * changes the state, then calls WaitIdle or Advance before it reads the results, because the
 * callbacks run on the worker. That is why counters are atomic and events go through the locked
 * EventRecorder.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/services/mobileads/EventRecorder.h"
#include "services/SdkWorker.h"
#include "services/mobileads/SimulatedMobileAds.h"

namespace {

using namespace std::chrono_literals;
using platform::AppState;
using platform::SdkWorker;
using testsupport::EventRecorder;

TEST(AppStateNotifierTest, ChangesReachSubscribersOnTheSdkThreadOncePerChange) {
    platform::MobileAdsSettings s;
    s.appId = "app";
    s.time = SdkWorker::TimeMode::Manual;
    EventRecorder r;  // outlives the SDK, whose thread writes to it
    platform::SimulatedMobileAds sdk(s);
    int id = sdk.AppStateNotifier().Subscribe([&r](AppState st) { r.Add(platform::AppStateName(st)); });
    sdk.AppStates().SetAppState(AppState::Foreground);  // already there: nothing
    sdk.AppStates().SetAppState(AppState::Background);
    sdk.AppStates().SetAppState(AppState::Background);
    sdk.AppStates().SetAppState(AppState::Foreground);
    // Manual time runs due tasks without an Advance, so waiting is enough to see both
    // notifications; reading the names earlier would race with the worker.
    sdk.Worker().WaitIdle();
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"Background", "Foreground"}));
    EXPECT_TRUE(r.AllOn(sdk.Worker().ThreadId()));
    sdk.AppStateNotifier().Unsubscribe(id);
    sdk.AppStates().SetAppState(AppState::Background);
    sdk.Worker().WaitIdle();
    EXPECT_EQ(r.Names().size(), 2u);
    EXPECT_EQ(sdk.AppStates().Current(), AppState::Background);
}

TEST(SdkWorkerTest, SteppedTimeRunsNothingOutsideAnAdvance) {
    // Declared before the worker so that it outlives the thread whose tasks write to it. Each task
    // adds a different power of ten, so the total tells which ones ran.
    std::atomic<int> ran{0};
    SdkWorker worker("stepped", SdkWorker::TimeMode::Stepped);
    worker.Post([&] { ++ran; });
    worker.PostAfter(50ms, [&] { ran += 10; });
    EXPECT_TRUE(worker.WaitIdle());
    EXPECT_EQ(ran.load(), 0) << "a task posted for now waits for the next step";
    worker.Advance(0ms);
    EXPECT_EQ(ran.load(), 1);
    worker.Advance(49ms);
    EXPECT_EQ(ran.load(), 1);
    // A task that posts for now runs within the same step.
    worker.PostAfter(1ms, [&] { worker.Post([&] { ran += 100; }); });
    // The clock goes from 49 to 50 ms, which makes both the 50 ms task and the one posted at 49 ms
    // due: 1 + 10 + 100 = 111.
    worker.Advance(1ms);
    EXPECT_EQ(ran.load(), 111);
}

TEST(SdkWorkerTest, ManualTimeRunsDueTasksAtOnceAndDelayedOnesOnAdvance) {
    std::atomic<int> ran{0};
    SdkWorker worker("manual", SdkWorker::TimeMode::Manual);
    worker.Post([&] { ++ran; });
    worker.PostAfter(10ms, [&] { ran += 10; });
    EXPECT_TRUE(worker.WaitIdle());
    EXPECT_EQ(ran.load(), 1);
    worker.Advance(10ms);
    EXPECT_EQ(ran.load(), 11);
    EXPECT_EQ(worker.Now(), 10ms);
}

}  // namespace
