/*
 * Exercises the simulated Android bridge through its public calls and checks the trace records
 * they leave, such as "toast", "device_log" and "open_url". The fixture builds a new bridge for a
 * test but does not register it; the URL test does that itself. Most calls act before they return,
 * while the permission answer arrives on the bridge's worker thread and has to be waited for.
 */
#include "services/android/SimulatedAndroidBridge.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Trace.h"
#include "services/ServiceRegistry.h"

namespace {

using namespace platform;

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::trace::StartCapture();
        AndroidBridgeSettings s;
        s.echoDeviceLog = false;
        bridge = std::make_shared<SimulatedAndroidBridge>(s);
    }
    void TearDown() override {
        engine::trace::StopCapture();
        engine::Application::Reset();
        ServiceRegistry::Reset();
    }
    std::shared_ptr<SimulatedAndroidBridge> bridge;
};

TEST_F(BridgeTest, ToastsAndPublisherLinesAreTraced) {
    auto activity = bridge->CurrentActivity();
    // Fatal on purpose: the next line dereferences the pointer.
    ASSERT_TRUE(activity);
    bridge->ShowToast(*activity, "Sorry, No Internet Connection!", ToastLength::Long);
    bridge->PublisherLog(PublisherLogLevel::Warning, "careful");
    auto toasts = engine::trace::Captured("toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]["text"], "Sorry, No Internet Connection!");
    EXPECT_EQ(toasts[0]["long"], true);
    auto lines = engine::trace::Captured("device_log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["class"], "com.ulvenrae.device.QNMonetization");
    EXPECT_EQ(lines[0]["method"], "logWarning");
    EXPECT_EQ(lines[0]["message"], "careful");
}

TEST_F(BridgeTest, NoActivityAndFailingCalls) {
    bridge->SetActivityAvailable(false);
    EXPECT_EQ(bridge->CurrentActivity(), nullptr);
    bridge->SetActivityAvailable(true);
    // Copied before failures are switched on, since CurrentActivity itself throws then and the
    // calls below still need an activity to pass.
    AndroidActivity activity = *bridge->CurrentActivity();
    bridge->SetFailing(true);
    EXPECT_THROW(bridge->CurrentActivity(), AndroidError);
    EXPECT_THROW(bridge->ShowToast(activity, "x", ToastLength::Short), AndroidError);
    EXPECT_THROW(bridge->OpenWifiPicker(activity), AndroidError);
    EXPECT_THROW(bridge->GetAdvertisingId(activity), AndroidError);
    // Publisher logging is exempt from the failure switch, unlike the four calls above.
    EXPECT_NO_THROW(bridge->PublisherLog(PublisherLogLevel::Error, "still logged"));
    // A toast that throws must not leave a trace record behind.
    EXPECT_TRUE(engine::trace::Captured("toast").empty());
    bridge->SetFailing(false);
    bridge->OpenWifiPicker(activity);
    EXPECT_EQ(engine::trace::Captured("wifi_picker").size(), 1u);
    EXPECT_TRUE(bridge->GetAdvertisingId(activity).has_value());
}

TEST_F(BridgeTest, APermissionPromptAnswersFromTheBridgesThread) {
    const std::string p = "android.permission.POST_NOTIFICATIONS";
    EXPECT_FALSE(bridge->HasPermission(p));
    std::mutex m;
    std::condition_variable cv;
    // Doubles as the wait condition: it stays empty until the callback has run, then holds the
    // answer and the thread it came on.
    std::optional<std::pair<bool, std::thread::id>> answer;
    bridge->RequestPermission(p, [&](bool granted) {
        std::lock_guard lock(m);
        answer.emplace(granted, std::this_thread::get_id());
        cv.notify_all();
    });
    {
        std::unique_lock lock(m);
        // The predicate covers an answer that arrives before the wait begins, when the
        // notification would otherwise be missed. The 30 seconds are an upper bound, not a delay.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return answer.has_value(); }));
    }
    EXPECT_TRUE(answer->first);
    EXPECT_EQ(answer->second, bridge->Worker().ThreadId());
    EXPECT_TRUE(bridge->HasPermission(p));
    auto requests = engine::trace::Captured("permission_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["permission"], p);
}

TEST_F(BridgeTest, TheEnginesOpenUrlGoesThroughTheInstalledBridge) {
    SimulatedAndroidBridge::InstallOpenUrlHandler();
    engine::Application::OpenURL("https://example.com/privacy");  // no bridge installed: still traced
    // The handler was installed before this bridge was registered, so the same handler has to cope
    // with both an empty and a filled registry.
    ServiceRegistry::Provide<IAndroidBridge>(bridge);
    engine::Application::OpenURL("https://example.com/terms");
    auto opened = engine::trace::Captured("open_url");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]["url"], "https://example.com/privacy");
    EXPECT_EQ(opened[1]["url"], "https://example.com/terms");
}

}  // namespace
