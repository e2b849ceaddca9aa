/*
 * Checks the services that app::ServiceStandIns puts into the global ServiceRegistry, and the
 * settings they are built from. LoadSettings reads JSON files below a content root into a Settings
 * value; a ServiceStandIns object built from that value and an engine then registers the services
 * for as long as it lives. In headless use, pending answers are released by AfterFrame, which is
 * given the frame clock's time in seconds, so the tests move time forward by hand and expect
 * nothing to arrive by real time alone.
 */
#include "ServiceStandIns.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/IAnalyticsMessaging.h"
#include "services/analytics/IAppAnalytics.h"
#include "services/analytics/IAttribution.h"
#include "services/android/IAndroidBridge.h"
#include "services/mediation/IMediationSdk.h"
#include "services/remoteconfig/IRemoteConfig.h"
#include "services/mobileads/IMobileAds.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Gives each test a private content root in the temporary directory and leaves the registry empty
// afterwards. Tests write the settings files they need, build the services from them and look them
// up through the registry.
class ServiceStandInsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs running side by side out of each
        // other's files.
        root = fs::temp_directory_path() / ("citypatrol-standins-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an interrupted run may carry the same
        // name; it is cleared first.
        fs::remove_all(root);
        fs::create_directories(root / "settings");
    }
    void TearDown() override {
        // The registry is shared by the whole process, so anything still registered would be
        // visible to the next test.
        ServiceRegistry::Reset();
        fs::remove_all(root);
    }
    // Replaces one settings file; nullopt leaves it absent, which is how the cannot-read cases are
    // made.
    void Write(const std::string& name, const std::optional<std::string>& text) {
        fs::remove(root / "settings" / name);
        if (text) std::ofstream(root / "settings" / name) << *text;
    }
    // Writes the smallest pair of settings files these tests need and loads them. It uses EXPECT
    // because an ASSERT cannot be used in a function that returns a value; after a failed load the
    // test carries on with whatever was filled in.
    app::ServiceStandIns::Settings Load(NetworkMode mode = NetworkMode::Offline) {
        Write("connectivity.json", R"({"probeUrl": "http://127.0.0.1:9/", "probeTimeoutSeconds": 1})");
        Write("ads.json", R"({"mobileAds": {"appIdAndroid": "app~android"}})");
        app::ServiceStandIns::Settings s;
        std::string err;
        EXPECT_TRUE(app::ServiceStandIns::LoadSettings(root.string(), mode, "", &s, &err)) << err;
        return s;
    }
    fs::path root;
};

// Seconds in the file become milliseconds in the settings, so 2.5 has to give 2500 and must not be
// cut to whole seconds. With both platform ids present, the Android one is taken.
TEST_F(ServiceStandInsTest, LoadsTheContentsSettings) {
    Write("connectivity.json", R"({"probeUrl": "http://127.0.0.1:9/", "probeTimeoutSeconds": 2.5})");
    Write("ads.json", R"({"mobileAds": {"appIdAndroid": "app~android", "appIdIOS": "app~ios"}})");
    app::ServiceStandIns::Settings s;
    std::string err;
    ASSERT_TRUE(app::ServiceStandIns::LoadSettings(root.string(), NetworkMode::Probe, "rc.json", &s, &err))
        << err;
    EXPECT_EQ(s.connectivity.mode, NetworkMode::Probe);
    EXPECT_EQ(s.connectivity.probeUrl, "http://127.0.0.1:9/");
    EXPECT_EQ(s.connectivity.probeTimeout, std::chrono::milliseconds(2500));
    EXPECT_EQ(s.remoteConfig.source, "rc.json");
    // The path is derived from the root alone. This test never creates remote_config.json, so
    // loading the settings does not depend on that file being there.
    EXPECT_EQ(s.remoteConfig.defaultFile, root.string() + "/remote_config.json");
    EXPECT_EQ(s.mobileAdsAppId, "app~android");
}

// Every failure must name both the settings folder and the file, and for a wrong type or range the
// key as well. A missing app id is no failure: it loads as an empty string, also when only the iOS
// id is given.
TEST_F(ServiceStandInsTest, ABadSettingsFileIsNamed) {
    const std::string good = R"({"probeUrl": "https://example.com/"})";
    struct Case {
        std::optional<std::string> connectivity, ads;
        const char* mentions;  // nullptr: loads, with an empty app id
    } cases[] = {
        {std::nullopt, "{}", "connectivity.json: cannot read"},
        {"{", "{}", "connectivity.json: not a JSON object"},
        {R"({"probeTimeoutSeconds": -1})", "{}", "connectivity.json: 'probeTimeoutSeconds'"},
        {good, std::nullopt, "ads.json: cannot read"},
        {good, "[]", "ads.json: not a JSON object"},
        {good, R"({"mobileAds": 3})", "ads.json: 'mobileAds'"},
        {good, R"({"mobileAds": {"appIdAndroid": 5}})", "ads.json: 'mobileAds.appIdAndroid'"},
        {good, "{}", nullptr},
        {good, R"({"mobileAds": {"appIdIOS": "ios-only"}})", nullptr},
    };
    for (const auto& c : cases) {
        Write("connectivity.json", c.connectivity);
        Write("ads.json", c.ads);
        app::ServiceStandIns::Settings s;
        // The old value shows that a successful load without an id clears the field and does not
        // just leave it alone.
        s.mobileAdsAppId = "stale";
        std::string err;
        bool ok = app::ServiceStandIns::LoadSettings(root.string(), NetworkMode::Online, "", &s, &err);
        const std::string label = c.connectivity.value_or("<none>") + " / " + c.ads.value_or("<none>");
        if (!c.mentions) {
            EXPECT_TRUE(ok) << label << ": " << err;
            EXPECT_EQ(s.mobileAdsAppId, "") << label;
            continue;
        }
        EXPECT_FALSE(ok) << label;
        EXPECT_NE(err.find((root / "settings").string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
}

// The inner block sets the lifetime: all services are there while the object lives, and those
// looked up after its destructor has run are gone.
TEST_F(ServiceStandInsTest, ProvidesEveryServiceUntilItGoes) {
    auto settings = Load(NetworkMode::Offline);
    // Declared before the services that take it, so the engine is destroyed after them.
    engine::Engine engine;
    {
        app::ServiceStandIns services(engine, settings, 3, true);
        auto connectivity = ServiceRegistry::Get<IConnectivity>();
        ASSERT_TRUE(connectivity);
        EXPECT_EQ(connectivity->Mode(), NetworkMode::Offline);
        EXPECT_EQ(connectivity->ProbeUrl(), "http://127.0.0.1:9/");
        EXPECT_TRUE(ServiceRegistry::Get<IRemoteConfig>());
        EXPECT_TRUE(ServiceRegistry::Get<IAppAnalytics>());
        EXPECT_TRUE(ServiceRegistry::Get<IAttribution>());
        EXPECT_TRUE(ServiceRegistry::Get<IAnalyticsMessaging>());
        EXPECT_TRUE(ServiceRegistry::Get<IAndroidBridge>());
        EXPECT_TRUE(ServiceRegistry::Get<IMobileAds>());
        EXPECT_TRUE(ServiceRegistry::Get<IMediationSdk>());
        EXPECT_TRUE(engine::Application::openUrlHandler) << "opened URLs go through the bridge";
    }
    EXPECT_FALSE(ServiceRegistry::Get<IConnectivity>());
    EXPECT_FALSE(ServiceRegistry::Get<IAnalyticsMessaging>());
    EXPECT_FALSE(ServiceRegistry::Get<IMobileAds>());
}

// Headless answers fall due on the engine's clock, not the machine's.
TEST_F(ServiceStandInsTest, HeadlessMessagingAnswersOnTheFrameClock) {
    auto settings = Load();
    engine::Engine engine;
    app::ServiceStandIns services(engine, settings, 3, true);
    // Atomic, so the test may read the flag even if the callback is run by another thread.
    std::atomic<bool> answered{false};
    ServiceRegistry::Get<IAnalyticsMessaging>()->CheckAndFixDependencies(
        [&](DependencyStatus) { answered = true; });
    // The first frame after the request starts the count. At 1.0 the answer becomes due at 1.15,
    // so the frame at 1.1 is too early and the one at 1.2 delivers it. If time were counted from
    // 0, this first call would already release it.
    services.AfterFrame(1.0);
    services.AfterFrame(1.1);
    EXPECT_FALSE(answered.load()) << "100 ms of a 150 ms latency";
    services.AfterFrame(1.2);
    EXPECT_TRUE(answered.load());
}

TEST_F(ServiceStandInsTest, HeadlessRemoteConfigIsReadyOnTheFrameClock) {
    auto settings = Load();
    engine::Engine engine;
    app::ServiceStandIns services(engine, settings, 3, true);
    auto init = ServiceRegistry::Get<IRemoteConfig>()->InitializeServices();
    services.AfterFrame(2.0);
    services.AfterFrame(2.05);
    // This waits 200 ms of real time, twice the latency, while the frame clock stands at 50 ms. A
    // future driven by the machine's clock would be ready by now.
    EXPECT_EQ(init.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "50 ms of a 100 ms latency, however long the machine waits";
    services.AfterFrame(2.1);
    // A wait of zero seconds only asks for the state: the future must be ready by the time
    // AfterFrame returns.
    EXPECT_EQ(init.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST_F(ServiceStandInsTest, HeadlessPermissionAnswersWaitForTheNextFrame) {
    auto settings = Load();
    engine::Engine engine;
    app::ServiceStandIns services(engine, settings, 3, true);
    std::atomic<bool> answered{false};
    ServiceRegistry::Get<IAndroidBridge>()->RequestPermission("android.permission.POST_NOTIFICATIONS",
                                                              [&](bool) { answered = true; });
    // Real time passes with no frame, which must not bring the answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(answered.load()) << "answered on the machine's clock, not the frame's";
    // As with the other services, one frame takes up the request and the following one, 17 ms
    // later, answers it.
    services.AfterFrame(1.0);
    services.AfterFrame(1.017);
    EXPECT_TRUE(answered.load());
}

}  // namespace
