/*
 * Drives the log and toast helpers through a simulated Android bridge and checks the trace records
 * it leaves. SetUp puts a fresh bridge in the process-wide registry before capture starts, so the
 * records belong to the running test. A log call ends as a device_log record and a toast as a
 * toast record, which the tests read back in order. Failure cases switch the bridge to failing,
 * take its activity away or empty the registry, and expect the helpers to swallow the trouble.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Trace.h"
#include "monetization/MobileToast.h"
#include "monetization/MonetizationLogger.h"
#include "services/ServiceRegistry.h"
#include "services/android/SimulatedAndroidBridge.h"

namespace {

using game::MobileToast;
using game::MonetizationLogger;

class KitBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ServiceRegistry::Reset();
        platform::AndroidBridgeSettings s;
        s.echoDeviceLog = false;
        bridge = std::make_shared<platform::SimulatedAndroidBridge>(s);
        platform::ServiceRegistry::Provide<platform::IAndroidBridge>(bridge);
        engine::trace::StartCapture();
    }
    void TearDown() override {
        engine::trace::StopCapture();
        platform::ServiceRegistry::Reset();
        // The first test turns the engine's logging off globally, so it is turned on again here
        // for the tests that follow.
        engine::Debug::SetEnabled(true);
    }
    static std::vector<std::pair<std::string, std::string>> Lines() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : engine::trace::Captured("device_log"))
            out.emplace_back(r["method"], r["message"]);
        return out;
    }
    engine::Engine engine;
    std::shared_ptr<platform::SimulatedAndroidBridge> bridge;
};

TEST_F(KitBridgeTest, EveryKitLineReachesThePublisherClassWhateverTheSwitches) {
    engine::Debug::SetEnabled(false);
    engine::PlayerPrefs::SetInt("UseLogs", 0);
    MonetizationLogger::Log("Initializing Ads v3.0.0 Beta");
    MonetizationLogger::LogWarning("slow");
    MonetizationLogger::LogError("Ads v3.0.0 Beta already Initialized");
    // Joining before reading the records makes the order certain: the thread's line has to be the
    // fourth and last.
    std::thread([] { MonetizationLogger::Log("from a service thread"); }).join();
    using L = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Lines(), (L{{"logMessage", "Initializing Ads v3.0.0 Beta"},
                          {"logWarning", "slow"},
                          {"logError", "Ads v3.0.0 Beta already Initialized"},
                          {"logMessage", "from a service thread"}}));
}

TEST_F(KitBridgeTest, AnExceptionIsLoggedAsTwoErrorLines) {
    // One call gives two logError lines: the caller's text first, then the exception's type name
    // joined to its what() text.
    MonetizationLogger::LogException("Dispatcher : Message = bad index", std::out_of_range("bad index"));
    using L = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Lines(), (L{{"logError", "Dispatcher : Message = bad index"},
                          {"logError", "std::out_of_range: bad index"}}));
}

TEST_F(KitBridgeTest, LinesWithoutABridgeOrFromAFailingOneGoNowhere) {
    bridge->SetFailing(true);
    EXPECT_NO_THROW(MonetizationLogger::Log("still fine"));
    platform::ServiceRegistry::Reset();
    EXPECT_NO_THROW(MonetizationLogger::LogError("nowhere"));
    // The one record is "still fine", taken while the bridge was failing; "nowhere" was sent after
    // the registry was emptied and adds none.
    EXPECT_EQ(Lines().size(), 1u) << "the simulated class still takes lines while its calls fail";
}

TEST_F(KitBridgeTest, ToastsShowLongOrShortAndDropSilentlyWhenTheyCannot) {
    MobileToast::Show("Sorry, No Internet Connection!", true);
    MobileToast::Show("PrivacyPolicy is missing!", false);
    bridge->SetActivityAvailable(false);
    MobileToast::Show("no activity", false);
    // A missing activity gives null, while a failing bridge throws further down, so callers have
    // two outcomes to handle.
    EXPECT_EQ(MobileToast::GetCurrentActivity(), nullptr);
    bridge->SetActivityAvailable(true);
    bridge->SetFailing(true);
    EXPECT_NO_THROW(MobileToast::Show("bridge error", true));
    EXPECT_THROW(MobileToast::GetCurrentActivity(), platform::AndroidError) << "the caller gets the error";
    platform::ServiceRegistry::Reset();
    EXPECT_NO_THROW(MobileToast::Show("no bridge", true));

    auto toasts = engine::trace::Captured("toast");
    // Five Show calls leave two records: those made without an activity, with a failing bridge and
    // with no bridge are dropped.
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0]["text"], "Sorry, No Internet Connection!");
    EXPECT_EQ(toasts[0]["long"], true);
    EXPECT_EQ(toasts[1]["text"], "PrivacyPolicy is missing!");
    EXPECT_EQ(toasts[1]["long"], false);
    EXPECT_TRUE(engine::trace::Captured("device_log").empty()) << "no log for a dropped toast";
    EXPECT_TRUE(engine::trace::Captured("log").empty());
}

}  // namespace
