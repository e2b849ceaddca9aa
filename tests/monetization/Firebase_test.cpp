// Start-up of the analytics-and-messaging service and the notification permission.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "monetization/FirebaseManager.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/SimulatedAnalyticsMessaging.h"
#include "services/android/SimulatedAndroidBridge.h"

namespace {

using namespace std::chrono_literals;
using game::FirebaseManager;

static_assert(std::is_same_v<decltype(FirebaseManager::hasInitialized), std::atomic<bool>>,
              "set on the service's thread, read on the main thread");

class FirebaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEnabled(true);  // these lines go to the engine's logger, which outlives engines
        engine::trace::StartCapture();
        engine::Debug::StartCapture();
    }
    void TearDown() override {
        // The worker is stopped before the registry and the captures are taken down, so no late
        // answer runs into them. The pointer is null in tests that never call Install.
        if (service) service->Worker().Stop();
        platform::ServiceRegistry::Reset();
        engine::trace::StopCapture();
        engine::Debug::StopCapture();
    }
    // Time mode and both latencies are overwritten whatever the caller passes; only the other
    // settings, such as dependencies or tokenFailure, come through. Manual time means that an
    // answer arrives when the test advances the worker, not by the wall clock.
    void Install(platform::AnalyticsMessagingSettings s = {}) {
        s.time = platform::SdkWorker::TimeMode::Manual;
        // Both delays equal the 100 ms that Answer advances, so the first Answer delivers the
        // dependency check and the second the token result.
        s.dependencyCheckLatency = 100ms;
        s.tokenLatency = 100ms;
        service = std::make_shared<platform::SimulatedAnalyticsMessaging>(s);
        platform::ServiceRegistry::Provide<platform::IAnalyticsMessaging>(service);
    }
    // The service answers on its own thread.
    void Answer() { service->Worker().Advance(100ms); }
    // Messages of every log type in the order captured, so comparing the whole list also proves
    // that nothing else was logged.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& l : engine::Debug::Captured()) out.push_back(l.message);
        return out;
    }
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& l : engine::Debug::Captured())
            if (l.type == engine::LogType::Error) out.push_back(l.message);
        return out;
    }
    // Counts the service's trace records of one kind; each comparison adds 1 or 0 to the sum.
    static size_t Reports(const char* report) {
        size_t n = 0;
        for (const auto& r : engine::trace::Captured("analytics_report")) n += r["report"] == report;
        return n;
    }

    engine::Engine engine;
    std::shared_ptr<platform::SimulatedAnalyticsMessaging> service;
};

TEST_F(FirebaseTest, AvailableDependenciesSwitchCollectionOnAndSetTheFlagOnTheServicesThread) {
    Install();
    FirebaseManager::Initialize();
    // Read before any Answer: the log level must be the first report, set without waiting for the
    // dependency check.
    auto levels = engine::trace::Captured("analytics_report");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels[0]["report"], "log_level");
    EXPECT_EQ(levels[0]["level"], "Error");
    EXPECT_FALSE(FirebaseManager::hasInitialized.load()) << "not before the answer";

    // The reader stops once it sees true or after 200000 reads, so the test cannot hang. Whether
    // it caught the change depends on scheduling, which is why seen is not asserted.
    std::atomic<bool> seen{false};
    std::thread reader([&] {
        // The main thread reads the flag while the service's thread sets it.
        for (int i = 0; i < 200000 && !seen; ++i) seen = FirebaseManager::hasInitialized.load();
    });
    Answer();
    reader.join();
    EXPECT_TRUE(FirebaseManager::hasInitialized.load());
    EXPECT_TRUE(service->CollectionEnabled());
    EXPECT_EQ(Lines(), std::vector<std::string>{"Enabling Firebase Analytics & Messaging"});
    // The token is requested as part of handling the successful check, so the request is already
    // on record before the second Answer.
    EXPECT_EQ(Reports("token_request"), 1u);

    Answer();  // the token arrives: neither logged nor kept
    service->RotateToken();
    // Advancing by zero runs work that is already due, here the rotated token, without moving the
    // clock.
    service->Worker().Advance(0ms);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(FirebaseTest, SecondInitializeAfterSuccessDoesNothing) {
    Install();
    FirebaseManager::Initialize();
    Answer();
    ASSERT_TRUE(FirebaseManager::hasInitialized.load());
    FirebaseManager::Initialize();
    // The first call made the one check; a second Initialize that did not return early would raise
    // this count to 2.
    EXPECT_EQ(Reports("dependency_check"), 1u);
}

TEST_F(FirebaseTest, UnavailableDependenciesAreLoggedOnceAndLeaveTheFlagFalse) {
    platform::AnalyticsMessagingSettings s;
    s.dependencies = platform::DependencyStatus::UnavailableMissing;
    Install(s);
    FirebaseManager::Initialize();
    // One Answer is enough, because a failed check is the end of the sequence and no token request
    // follows.
    Answer();
    EXPECT_EQ(Errors(), std::vector<std::string>{"Firebase dependencies not available: UnavailableMissing"});
    EXPECT_FALSE(FirebaseManager::hasInitialized.load());
    EXPECT_FALSE(service->CollectionEnabled());
    EXPECT_EQ(Reports("token_request"), 0u);
}

TEST_F(FirebaseTest, FailedTokenRequestIsLoggedWithItsText) {
    platform::AnalyticsMessagingSettings s;
    s.tokenFailure = "SERVICE_NOT_AVAILABLE";
    Install(s);
    FirebaseManager::Initialize();
    // The first Answer completes the dependency check and sets the flag; the second brings the
    // token failure, which logs an error but leaves the flag true.
    Answer();
    Answer();
    EXPECT_EQ(Errors(), std::vector<std::string>{"Failed to get FCM token: SERVICE_NOT_AVAILABLE"});
    EXPECT_TRUE(FirebaseManager::hasInitialized.load()) << "nothing depends on the token";
}

TEST_F(FirebaseTest, MessagesAreLoggedByKind) {
    Install();
    FirebaseManager::Initialize();
    Answer();
    Answer();
    // Drops the line logged while enabling the service, so the expected list holds message lines
    // only.
    engine::Debug::ClearCaptured();

    platform::MessagingMessage notification;
    notification.notification = platform::MessagingMessage::Notification{"Patrol", "New mission"};
    // A message carrying both parts is treated as a notification, so this pair must not appear in
    // the log.
    notification.data = {{"ignored", "because a notification came"}};
    service->DeliverMessage(notification);
    platform::MessagingMessage data;
    data.data = {{"mission", "4"}, {"zone", "north"}};
    service->DeliverMessage(data);
    // With neither notification nor data nothing is logged: three deliveries give six lines, three
    // for the notification and three for the data message.
    service->DeliverMessage(platform::MessagingMessage{});
    service->Worker().Advance(0ms);

    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Notification received!", "Title: Patrol", "Body: New mission",
                                        "Data message received!", "  mission: 4", "  zone: north"}));
}

TEST_F(FirebaseTest, WithoutTheServiceItSaysSoAndStaysOff) {
    // Install was not called, so the registry has no service to offer; Initialize has to log one
    // error and return with the flag still false.
    FirebaseManager::Initialize();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("no analytics-and-messaging service"), std::string::npos);
    EXPECT_FALSE(FirebaseManager::hasInitialized.load());
}

// ---------------------------------------------------------------- notification permission

TEST_F(FirebaseTest, PermissionIsRequestedOnlyWhileNotGranted) {
    platform::AndroidBridgeSettings bs;
    bs.echoDeviceLog = false;
    auto bridge = std::make_shared<platform::SimulatedAndroidBridge>(bs);
    // Only the bridge is provided, which shows that asking for the permission does not depend on
    // the analytics service.
    platform::ServiceRegistry::Provide<platform::IAndroidBridge>(bridge);

    FirebaseManager::AskPermission();
    auto asked = engine::trace::Captured("permission_request");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["permission"], "android.permission.POST_NOTIFICATIONS");

    bridge->GrantPermission("android.permission.POST_NOTIFICATIONS");
    FirebaseManager::AskPermission();
    // The count stays at 1 from the first call, because the permission is now granted and the
    // second call sends no request.
    EXPECT_EQ(engine::trace::Captured("permission_request").size(), 1u);
    // TearDown stops only the analytics worker, so this test stops the worker of its own bridge.
    bridge->Worker().Stop();
}

}  // namespace
