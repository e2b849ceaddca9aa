/*
 * Checks how work posted from any thread reaches the main thread: Enqueue puts an action into a
 * static queue, and the dispatcher component empties it in LateUpdate. The tests post actions,
 * step frames by hand and compare frame numbers or captured trace records. Without an enabled
 * dispatcher the queue only grows, so Initialize has to come before the frame that should run the
 * actions. Exceptions are caught for each action, and the stored UseLogs value decides whether
 * they end up in the device log or in an analytics report. SafeCallback reports in the same way
 * but runs its action on the spot.
 */
#include "monetization/ThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/store/PlayerPrefs.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/SafeCallback.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/SimulatedAppAnalytics.h"
#include "services/android/SimulatedAndroidBridge.h"

namespace {

using namespace engine;
using game::ThreadDispatcher;

// Records the frame of each Update and posts from inside it when asked.
class FrameProbe final : public Component {
public:
    std::vector<long long> updates;
    std::function<void()> onUpdate;
    void Update() override {
        // Recorded before the callback runs, so inside onUpdate the size already counts the
        // current Update and the last entry is the current frame.
        updates.push_back(Engine::Current().frameCount());
        if (onUpdate) onUpdate();
    }
};

// A running engine with the kit's stand-ins: the app-analytics service for error reports and the
// Android bridge for the kit's log lines (both visible in the trace).
class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ServiceRegistry::Reset();
        platform::ServiceRegistry::Provide<platform::IAppAnalytics>(
            std::make_shared<platform::SimulatedAppAnalytics>());
        platform::AndroidBridgeSettings bridge;
        bridge.echoDeviceLog = false;
        platform::ServiceRegistry::Provide<platform::IAndroidBridge>(
            std::make_shared<platform::SimulatedAndroidBridge>(bridge));
        Debug::SetEnabled(true);
        // Both scenes are empty; the tests need them only for their names and for a scene change.
        auto one = [](Scene&, std::string*) { return true; };
        SceneManager::SetBuildList({{"First", one}, {"Second", one}});
        trace::StartCapture();
        Debug::StartCapture();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // an engine that did not boot.
        ASSERT_TRUE(engine.Boot(0));
    }
    void TearDown() override {
        trace::StopCapture();
        Debug::StopCapture();
        platform::ServiceRegistry::Reset();
    }

    // Returns the messages in the order they were logged, since the tests index into them.
    static std::vector<std::string> DeviceLines(const char* method) {
        std::vector<std::string> out;
        for (const auto& r : trace::Captured("device_log"))
            if (r["method"] == method) out.push_back(r["message"]);
        return out;
    }
    static std::vector<nlohmann::json> ErrorReports() {
        std::vector<nlohmann::json> out;
        for (const auto& r : trace::Captured("analytics_report"))
            if (r["service"] == "app_analytics" && r["report"] == "error") out.push_back(r);
        return out;
    }
    static int DispatcherObjects() {
        // The argument true counts disabled dispatchers as well, which the test of a replaced
        // dispatcher relies on.
        return static_cast<int>(FindObjectsOfType<ThreadDispatcher>(true).size());
    }

    Engine engine;
};

TEST_F(DispatcherTest, ActionsFromAnotherThreadRunInPostingOrderInOneLaterFrame) {
    ThreadDispatcher::Initialize();
    // Needs no lock: the actions that write to it run in StepFrame on this thread, and the poster
    // has been joined by then.
    std::vector<std::pair<int, long long>> ran;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i)
            ThreadDispatcher::Enqueue([&ran, i] { ran.emplace_back(i, Engine::Current().frameCount()); });
    });
    // Joining first guarantees that all three actions are queued before the frame, so a single
    // drain must take them all.
    poster.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs on the posting thread";
    engine.StepFrame();
    ASSERT_EQ(ran.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ran[i].first, i);
        EXPECT_EQ(ran[i].second, ran[0].second) << "all in the same frame";
    }
    EXPECT_EQ(ThreadDispatcher::PendingCount(), 0u);
}

TEST_F(DispatcherTest, TheDrainComesAfterEveryUpdateOfTheFrame) {
    ThreadDispatcher::Initialize();
    // A probe created after the dispatcher still updates before the drain.
    auto* probe = GameObject::Create("Probe")->AddComponent<FrameProbe>();
    long long ranIn = -1;
    probe->onUpdate = [&] {
        // True in one Update only, the second, so exactly one action is posted and its frame can
        // be compared with updates[1].
        if (probe->updates.size() == 2)
            ThreadDispatcher::Enqueue([&] { ranIn = Engine::Current().frameCount(); });
    };
    engine.RunFrames(3);
    ASSERT_GE(probe->updates.size(), 2u);
    EXPECT_EQ(ranIn, probe->updates[1]) << "posted in Update, run in that frame's LateUpdate";
}

TEST_F(DispatcherTest, AThrowingActionIsReportedOnceAndTheDrainGoesOn) {
    struct Case {
        bool useLogs;
        bool standard;  // a std::exception, or anything else thrown
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    ThreadDispatcher::Initialize();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "useLogs=" << c.useLogs << " standard=" << c.standard);
        // Cleared for each case, so the counts below belong to this case alone.
        trace::ClearCaptured();
        PlayerPrefs::SetInt("UseLogs", c.useLogs ? 1 : 0);
        std::vector<int> ran;
        ThreadDispatcher::Enqueue([&] { ran.push_back(1); });
        if (c.standard)
            ThreadDispatcher::Enqueue([] { throw std::runtime_error("boom"); });
        else
            ThreadDispatcher::Enqueue([] { throw 42; });
        ThreadDispatcher::Enqueue([&] { ran.push_back(3); });
        engine.StepFrame();
        // The throwing action stood between these two. It costs only itself: the actions before
        // and after it still run, in order, in the same frame.
        EXPECT_EQ(ran, (std::vector<int>{1, 3}));
        auto errors = DeviceLines("logError");
        auto reports = ErrorReports();
        if (c.useLogs) {
            // With logs on there are two lines, the message and then the details. For a
            // std::exception the second one names its type, while for the thrown 42 only the first
            // line's text is checked.
            ASSERT_EQ(errors.size(), 2u);
            EXPECT_EQ(errors[0], c.standard ? "Dispatcher : Message = boom"
                                            : "Dispatcher : Message = unknown exception");
            if (c.standard) {
                EXPECT_EQ(errors[1], "std::runtime_error: boom");
            }
            EXPECT_TRUE(reports.empty());
        } else {
            EXPECT_TRUE(errors.empty());
            // The two channels exclude each other: with logs off the error goes to analytics once
            // and nothing reaches the device log.
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0]["label"], "Dispatcher");
            EXPECT_EQ(reports[0]["message"], c.standard ? "boom" : "unknown exception");
        }
    }
}

TEST_F(DispatcherTest, AnActionThatPostsRunsItsFollowerInTheSameDrain) {
    ThreadDispatcher::Initialize();
    std::vector<long long> frames;
    ThreadDispatcher::Enqueue([&] {
        frames.push_back(Engine::Current().frameCount());
        ThreadDispatcher::Enqueue([&] {
            frames.push_back(Engine::Current().frameCount());
            ThreadDispatcher::Enqueue([&] { frames.push_back(Engine::Current().frameCount()); });
        });
    });
    // One step is enough for the chain of three, because the drain goes on until the queue is
    // empty and does not stop at the actions it started with.
    engine.StepFrame();
    ASSERT_EQ(frames.size(), 3u);
    // Frame numbers never fall, so equal first and last values cover the middle action too.
    EXPECT_EQ(frames[0], frames[2]);
    EXPECT_EQ(ThreadDispatcher::PendingCount(), 0u);
}

TEST_F(DispatcherTest, ANullActionIsSkippedWithoutAReport) {
    ThreadDispatcher::Initialize();
    bool after = false;
    ThreadDispatcher::Enqueue(nullptr);
    ThreadDispatcher::Enqueue([&] { after = true; });
    engine.StepFrame();
    EXPECT_TRUE(after);
    // Both channels are checked, so the result does not depend on the current UseLogs value.
    EXPECT_TRUE(ErrorReports().empty());
    EXPECT_TRUE(DeviceLines("logError").empty());
}

TEST_F(DispatcherTest, ActionsPostedBeforeTheDispatcherExistsWaitForItsFirstDrain) {
    int ran = 0;
    ThreadDispatcher::Enqueue([&] { ++ran; });
    // The queue does not belong to the component, so the action survives three frames without a
    // dispatcher and is neither run nor lost.
    engine.RunFrames(3);
    EXPECT_EQ(ran, 0);
    ThreadDispatcher::Initialize();
    engine.StepFrame();
    EXPECT_EQ(ran, 1);
}

TEST_F(DispatcherTest, InitializeMakesOnePersistentObjectUntilItIsDisabled) {
    ThreadDispatcher::Initialize();
    // The second call finds a working dispatcher and adds nothing.
    ThreadDispatcher::Initialize();
    EXPECT_EQ(DispatcherObjects(), 1);
    auto* first = FindObjectOfType<ThreadDispatcher>(true);
    EXPECT_EQ(first->gameObject()->name(), "Thread Dispatcher");

    SceneManager::LoadScene("Second");
    engine.StepFrame();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    ASSERT_EQ(DispatcherObjects(), 1) << "survives the scene change";

    // Disabling it is enough to make isInitialized false, even though the object still exists. The
    // next Initialize therefore creates a second object, and the count below becomes 2.
    first->set_enabled(false);
    EXPECT_FALSE(ThreadDispatcher::isInitialized());
    int ran = 0;
    ThreadDispatcher::Enqueue([&] { ++ran; });
    engine.StepFrame();
    EXPECT_EQ(ran, 0) << "queued actions stay queued while no dispatcher drains";
    ThreadDispatcher::Initialize();
    EXPECT_EQ(DispatcherObjects(), 2);
    // The new dispatcher takes over the same queue, so it runs the action that was posted while
    // none was active.
    engine.StepFrame();
    EXPECT_EQ(ran, 1);
}

TEST_F(DispatcherTest, EightThreadsPostingWhileFramesRunLoseNothingAndKeepEachThreadsOrder) {
    ThreadDispatcher::Initialize();
    constexpr int kThreads = 8, kPerThread = 2000;
    std::vector<std::vector<int>> seen(kThreads);  // main thread only
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop changes t while the threads are
        // running.
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                ThreadDispatcher::Enqueue([&seen, t, i] { seen[t].push_back(i); });
            // Raised only after a thread's last post. Once the counter reaches 8, all 16,000
            // actions have been queued, though some may not have run yet.
            finished.fetch_add(1);
        });
    }
    // Drains interleave with the posts.
    while (finished.load() < kThreads) engine.StepFrame();
    for (auto& p : posters) p.join();
    // Picks up what was posted after the last drain of the loop above.
    engine.StepFrame();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
        // Order is promised within one thread only; how the threads mix is not checked.
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(DispatcherTest, AServiceThreadPostingDuringTheDrainRunsInTheNextOneWithoutWaiting) {
    ThreadDispatcher::Initialize();
    long long first = -1, second = -1;
    // Declared outside the action because the future of std::async waits in its destructor.
    // Inside, leaving the action would wait for the task and hide whether the post itself had to
    // wait.
    std::future<void> posted;
    ThreadDispatcher::Enqueue([&] {
        first = Engine::Current().frameCount();
        // Posted while this drain runs, from another thread: the post does not wait for the drain
        // (the action waits for it), and it belongs to the next drain.
        posted = std::async(std::launch::async, [&] {
            ThreadDispatcher::Enqueue([&] { second = Engine::Current().frameCount(); });
        });
        // The time limit matters: an Enqueue that needed the drain to finish would block here,
        // since the drain is waiting for this very action.
        ASSERT_EQ(posted.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "a post from another thread waited for the drain";
    });
    engine.StepFrame();
    // Unlike a follower posted by the action itself, which joins the running drain, a post from
    // another thread is left for the next frame.
    EXPECT_EQ(second, -1);
    engine.StepFrame();
    EXPECT_EQ(second, first + 1);
}

// SafeCallback runs its action at once and never lets an exception out.
class SafeCallbackTest : public DispatcherTest {};

TEST_F(SafeCallbackTest, RunsAtOnceAndReportsByTheLogSwitch) {
    // Set because the logged error line includes the placement; the exact text is compared further
    // down.
    game::AnalyticsManager::PlacementName = "LevelComplete";
    bool ran = false;
    game::SafeCallback::Execute([&] { ran = true; });
    EXPECT_TRUE(ran);
    // A null action is accepted and does nothing, as in the queue.
    game::SafeCallback::Execute(nullptr);

    PlayerPrefs::SetInt("UseLogs", 0);
    EXPECT_NO_THROW(game::SafeCallback::Execute([] { throw std::runtime_error("bad"); }));
    ASSERT_EQ(ErrorReports().size(), 1u);
    EXPECT_EQ(ErrorReports()[0]["label"], "Dispatcher");
    EXPECT_FALSE(Debug::Contains("Dispatcher : Message"));

    PlayerPrefs::SetInt("UseLogs", 1);
    EXPECT_NO_THROW(game::SafeCallback::Execute([] { throw std::runtime_error("worse"); }));
    // The capture has not been cleared, so the count of 1 is still the report made while logs were
    // off.
    EXPECT_EQ(ErrorReports().size(), 1u) << "no second report";
    bool found = false;
    for (const auto& l : Debug::Captured())
        if (l.type == LogType::Error &&
            l.message == "Dispatcher : Message = worse, Scene = First, AdPlacement = LevelComplete.\n")
            found = true;
    EXPECT_TRUE(found);
    // The placement is static and would otherwise carry over into later tests.
    game::AnalyticsManager::PlacementName = "none";
}

}  // namespace
