/*
 * Checks that events sent through DesignEvent turn up as "design_event" trace records and, once a
 * service is registered, also reach that service along with the current dimensions. The fixture
 * captures trace and debug output around a test and owns an Engine, while RecordingService is the
 * receiving end in the registry. Tests send first and read the captured records afterwards. The
 * dimensions are static state on DesignEvent, so one test runs two engines in turn to see that
 * values do not carry over.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/DesignEvent.h"
#include "services/analytics/DesignEventService.h"

namespace platform {
namespace {

using namespace engine;

class RecordingService final : public DesignEventService {
public:
    // The lock keeps push_back sound when events are sent from several threads at once, as in the
    // last test.
    void OnDesignEvent(const DesignEventRecord& r) override {
        std::lock_guard lock(mutex);
        records.push_back(r);
    }
    std::mutex mutex;
    std::vector<DesignEventRecord> records;
};

class DesignEvents : public ::testing::Test {
protected:
    void SetUp() override {
        trace::StartCapture();
        // The assertions compare exact record counts, so anything captured earlier has to go
        // first.
        trace::ClearCaptured();
        Debug::SetEnabled(true);
        Debug::StartCapture();
    }
    void TearDown() override {
        trace::StopCapture();
        Debug::StopCapture();
        // The registry is static: a service left in it would go on receiving events from later
        // tests.
        ServiceRegistry::Reset();
    }
    Engine engine;
};

TEST_F(DesignEvents, EachEventReachesTheTraceWithItsIdAndValue) {
    EXPECT_TRUE(DesignEvent::Send("GamePlayScene:Car:Police1:Enter"));
    EXPECT_TRUE(DesignEvent::Send("Session", 3.0f));
    auto records = trace::Captured("design_event");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["id"], "GamePlayScene:Car:Police1:Enter");
    // An event sent without a value has no "value" key at all, which keeps it distinct from one
    // sent with 0.
    EXPECT_FALSE(records[0].contains("value"));
    EXPECT_EQ(records[1]["id"], "Session");
    EXPECT_EQ(records[1]["value"], 3.0f);
    EXPECT_TRUE(records[1].contains("t"));
    EXPECT_TRUE(records[1].contains("frame"));
}

TEST_F(DesignEvents, IdsAreSentAsTheyStand) {
    // Spaces and case are part of some ids; nothing is trimmed or rewritten.
    DesignEvent::Send("GamePlayScene:Mission Rejected By Mini Panel");
    auto records = trace::Captured("design_event");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["id"], "GamePlayScene:Mission Rejected By Mini Panel");
}

TEST_F(DesignEvents, AnEmptyIdIsRefusedWithAnError) {
    EXPECT_FALSE(DesignEvent::Send(""));
    EXPECT_FALSE(DesignEvent::Send("", 1.0f));
    EXPECT_TRUE(trace::Captured("design_event").empty());
    EXPECT_TRUE(Debug::Contains("DesignEvent.Send: refused an event with an empty id"));
}

TEST_F(DesignEvents, AProvidedServiceGetsEveryEventWithTheDimensions) {
    auto service = std::make_shared<RecordingService>();
    ServiceRegistry::Provide<DesignEventService>(service);
    DesignEvent::SetCustomDimension01("consent");
    DesignEvent::Send("MenuScene:PlayButton:Tap");
    DesignEvent::SetCustomDimension02("v2");
    DesignEvent::Send("Session", 1.0f);
    ASSERT_EQ(service->records.size(), 2u);
    EXPECT_EQ(service->records[0].eventId, "MenuScene:PlayButton:Tap");
    EXPECT_FALSE(service->records[0].value.has_value());
    EXPECT_EQ(service->records[0].customDimension01, "consent");
    // Dimensions are read when an event is sent. The second one was set between the two sends, so
    // the first record has "" and the second "v2".
    EXPECT_EQ(service->records[0].customDimension02, "");
    EXPECT_EQ(service->records[1].value, 1.0f);
    EXPECT_EQ(service->records[1].customDimension02, "v2");
    EXPECT_EQ(trace::Captured("design_event").back()["dimension01"], "consent");
}

// A plain TEST, because the fixture would keep an engine of its own alive beside these two.
TEST(DesignEventDimensions, DoNotOutliveTheEngine) {
    {
        Engine first;
        DesignEvent::SetCustomDimension01("a");
        DesignEvent::SetCustomDimension02("b");
    }
    Engine next;
    EXPECT_EQ(DesignEvent::customDimension01(), "");
    EXPECT_EQ(DesignEvent::customDimension02(), "");
}

TEST_F(DesignEvents, EventsFromManyThreadsAllArrive) {
    auto service = std::make_shared<RecordingService>();
    ServiceRegistry::Provide<DesignEventService>(service);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                DesignEvent::Send("Thread:" + std::to_string(t), static_cast<float>(i));
        });
    // Nothing waits after the joins, so Send must have delivered before it returns: 4 threads
    // times 50 events gives 200.
    for (auto& th : threads) th.join();
    EXPECT_EQ(service->records.size(), 200u);
    EXPECT_EQ(trace::Captured("design_event").size(), 200u);
}

}  // namespace
}  // namespace platform
