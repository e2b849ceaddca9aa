// The kit's start-up sequence after the policy acceptance: its steps one real second apart, the
// internet wait, the consent step, the memory table and the once-per-version memory report.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "AdsManagerFixture.h"
#include "monetization/AdmobConsentController.h"
#include "monetization/DeviceSettings.h"
#include "monetization/FetchRemoteSettings.h"
#include "monetization/InternetPanelManager.h"
#include "monetization/AdsRemoteSettings.h"
#include "services/analytics/DesignEvent.h"
#include "services/analytics/SimulatedAnalyticsMessaging.h"
#include "services/consent/SimulatedUserConsent.h"

namespace {

using namespace std::chrono_literals;
using engine::GameObject;
using engine::PlayerPrefs;

// Extends the ads-manager fixture with simulated consent, preferences and analytics-messaging
// services. Tests drive the start-up by running frames and by advancing the consent worker by
// hand, then read the order and times of the steps back from the "kit_startup" trace.
class KitStartupTest : public kit_test::AdsManagerFixture {
protected:
    void SetUp() override {
        // The services are registered before the base SetUp runs, so anything the base creates
        // already finds them in the registry.
        platform::ServiceRegistry::Reset();
        preferences = std::make_shared<platform::SimulatedDefaultPreferences>();
        platform::ServiceRegistry::Provide<platform::IDefaultPreferences>(preferences);
        platform::UserConsentSettings cs;
        // In manual mode the worker's time moves when a test calls Advance, so a test decides at
        // which point the consent answer arrives.
        cs.time = platform::SdkWorker::TimeMode::Manual;
        cs.preferences = preferences;
        cs.region = platform::ConsentRegion::NotEEA;
        consent = std::make_shared<platform::SimulatedUserConsent>(cs);
        platform::ServiceRegistry::Provide<platform::IUserConsent>(consent);
        platform::AnalyticsMessagingSettings ms;
        ms.time = platform::SdkWorker::TimeMode::Manual;
        messaging = std::make_shared<platform::SimulatedAnalyticsMessaging>(ms);
        platform::ServiceRegistry::Provide<platform::IAnalyticsMessaging>(messaging);
        // Memory size and app version are process-wide statics that several tests overwrite;
        // TearDown restores them for the tests that follow.
        savedMemory = engine::SystemInfo::systemMemorySize;
        savedVersion = engine::Application::version;
        AdsManagerFixture::SetUp();
        // The connectivity object comes from the base fixture, so its mode can be set once the
        // base SetUp has run.
        connectivity->SetMode(platform::NetworkMode::Online);
    }
    void TearDown() override {
        // The workers stop before the base tears down, so they deliver nothing into objects that
        // are going away.
        consent->Worker().Stop();
        messaging->Worker().Stop();
        AdsManagerFixture::TearDown();
        engine::SystemInfo::systemMemorySize = savedMemory;
        engine::Application::version = savedVersion;
    }
    // Gives the manager its consent, internet-panel and remote-config components, each on its own
    // child object under the manager.
    void Configure(game::AdsManager& m) override {
        auto child = [&m](const char* name) {
            auto* go = GameObject::Create(name);
            go->transform()->SetParent(m.gameObject()->transform());
            return go;
        };
        m.ConsentSettings.reset(child("Consent")->AddComponent<game::AdmobConsentController>());
        m.InternetPanel.reset(child("InternetPanel")->AddComponent<game::InternetPanelManager>());
        m.RemoteConfig.reset(child("RemoteConfig")->AddComponent<game::FetchRemoteSettings>());
    }

    // The start-up's steps and the real time each ran at.
    std::vector<std::pair<std::string, float>> Steps() const {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& r : engine::trace::Captured("kit_startup"))
            out.emplace_back(r["step"].get<std::string>(), r["realtime"].get<float>());
        return out;
    }
    // Returns the real time of the first trace entry for the step, or -1 if it has not run. Real
    // times are not negative, so "less than 0" in the tests means "did not happen".
    float At(const std::string& step) const {
        for (const auto& [s, t] : Steps())
            if (s == step) return t;
        return -1.0f;
    }
    std::vector<std::string> KitLines() const {
        std::vector<std::string> out;
        for (const auto& r : engine::trace::Captured("device_log")) out.push_back(r["message"]);
        return out;
    }
    // Compares whole lines, so a message that merely contains the text does not count.
    bool KitLogged(const std::string& line) const {
        auto lines = KitLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::shared_ptr<platform::SimulatedDefaultPreferences> preferences;
    std::shared_ptr<platform::SimulatedUserConsent> consent;
    std::shared_ptr<platform::SimulatedAnalyticsMessaging> messaging;
    int savedMemory = 0;
    std::string savedVersion;
};

TEST_F(KitStartupTest, WithConsentKnownTheServicesStartOneRealSecondApartWhileGameTimeIsHeld) {
    // With this preference set the consent answer counts as known, and the sequence goes on
    // although the consent worker is not advanced in this test.
    PlayerPrefs::SetInt("UMP_initializeAds", 1);
    engine::Time::timeScale = 0.0f;  // the waits are real time: a held game does not hold them
    manager->Initialize_AdNetworks();
    // No frame has run since the call, so finding "fetch" here means that it runs inside
    // Initialize_AdNetworks itself. Its time is the zero point for the offsets below.
    const float t0 = At("fetch");
    ASSERT_GE(t0, 0.0f);
    EXPECT_TRUE(KitLogged("Initializing Ads v3.0.0 Beta"));
    // The last step is due at 5 seconds; the sixth leaves room for it.
    Seconds(6.0f);
    std::vector<std::string> order;
    for (const auto& [s, t] : Steps()) order.push_back(s);
    EXPECT_EQ(order, (std::vector<std::string>{"fetch", "consent", "forwarding", "mobile_ads", "mediation",
                                               "mediation_check", "analytics_messaging", "memory_report"}));
    // The offsets are counted from "fetch". Forwarding follows in the same moment, then each later
    // step adds one second; the 0.1 tolerance covers the length of a frame.
    const std::map<std::string, float> offsets{{"forwarding", 0}, {"mobile_ads", 1}, {"mediation", 2},
                                               {"mediation_check", 3}, {"analytics_messaging", 4},
                                               {"memory_report", 5}};
    for (const auto& [step, offset] : offsets) EXPECT_NEAR(At(step) - t0, offset, 0.1f) << step;
    EXPECT_TRUE(admost->enabled());
    EXPECT_TRUE(static_cast<bool>(manager->OnADMOSTBannerLoaded));
    EXPECT_FALSE(DesignEvents().empty());
    EXPECT_EQ(DesignEvents().back(), "Extras:Ram:4GB");

    manager->Initialize_AdNetworks();
    EXPECT_TRUE(KitLogged("Ads v3.0.0 Beta already Initialized"));
    Seconds(2.0f);
    EXPECT_EQ(Steps().size(), order.size()) << "the second call starts nothing";
}

TEST_F(KitStartupTest, UnderTwoGigabytesWithoutRemotePermissionMediationStaysOff) {
    PlayerPrefs::SetInt("UMP_initializeAds", 1);
    // 1900 / 1024 is about 1.86, which Ram() rounds up to 1.9, just under the 2 GB limit that
    // makes the remote flag matter.
    engine::SystemInfo::systemMemorySize = 1900;
    game::AdsRemoteSettings remote;
    remote.ShowMediationOn2GB = false;
    game::AdsManager::SetRemoteSettings(remote);
    manager->Initialize_AdNetworks();
    const float t0 = At("fetch");
    Seconds(4.0f);
    EXPECT_FLOAT_EQ(manager->Ram(), 1.9f);
    EXPECT_LT(At("mediation"), 0.0f);
    // Leaving mediation out also removes its check and both one-second waits, so the later steps
    // move forward: analytics messaging from 4 to 2 seconds, the memory report from 5 to 3.
    EXPECT_NEAR(At("analytics_messaging") - t0, 2.0f, 0.1f);
    EXPECT_NEAR(At("memory_report") - t0, 3.0f, 0.1f);
    EXPECT_FALSE(admost->enabled());
    EXPECT_FALSE(static_cast<bool>(manager->OnADMOSTBannerLoaded)) << "its banner handlers are not installed";
}

TEST_F(KitStartupTest, WithoutNetworkTheSequenceWaitsAndGoesOnASecondAfterItReturns) {
    PlayerPrefs::SetInt("UMP_initializeAds", 1);
    // SetUp has put the network online, so it must be switched off before the sequence starts.
    connectivity->SetMode(platform::NetworkMode::Offline);
    manager->Initialize_AdNetworks();
    Seconds(5.0f);
    EXPECT_TRUE(Steps().empty()) << "no fetch, no consent, no ads";
    connectivity->SetMode(platform::NetworkMode::Online);
    const float back = engine::Time::realtimeSinceStartup;
    Seconds(1.1f);
    ASSERT_GE(At("fetch"), 0.0f);
    // The wait may notice the returning network up to one second late; the extra 0.05 allows for
    // the frame in which it does.
    EXPECT_LE(At("fetch") - back, 1.05f);
}

TEST_F(KitStartupTest, AFirstRunWaitsForTheConsentAnswerAndLogsItsStatus) {
    // The "UMP_initializeAds" preference is not set here, so the sequence depends on the consent
    // module's answer.
    manager->Initialize_AdNetworks();
    Seconds(1.0f);
    EXPECT_LT(At("forwarding"), 0.0f) << "waits for the consent module";
    // Moves the consent worker far enough to deliver its answer. The region is outside the EEA, so
    // the status is NotRequired and no form has to be answered; the frames afterwards let the main
    // thread take the result up.
    consent->Worker().Advance(300ms);
    Frames(3);
    EXPECT_GE(At("forwarding"), 0.0f);
    EXPECT_TRUE(KitLogged("Consent is gathered with status : NotRequired"));
}

TEST_F(KitStartupTest, ARefusalInTheEeaMakesEveryRequestNonPersonalisedMediationIncluded) {
    // Region and choice are set before the start, because the sequence asks for consent as soon as
    // it runs.
    consent->SetRegion(platform::ConsentRegion::EEA);
    consent->SetUserChoice(platform::ConsentChoice::RejectAll());
    manager->Initialize_AdNetworks();
    consent->Worker().Advance(300ms);  // the update: consent is required
    // The main thread gets frames to act on the update before the worker's time moves on to the
    // form.
    Frames(2);
    consent->Worker().Advance(200ms + 1500ms);  // the form is shown and refused
    Frames(2);
    EXPECT_FALSE(game::AdmobConsentController::isPersonalized());
    EXPECT_TRUE(game::AdmobConsentController::isEurArea());
    Seconds(1.1f);  // the mobile-ads network starts
    AdvanceMobileAds();
    ASSERT_TRUE(FramesUntil([&] { return admob->IsInitialized(); }, 10));
    AdvanceMobileAds();
    Frames(2);
    Seconds(1.0f);  // the mediation network starts
    // Captured hands back the requests made so far, so it is read after both networks have had
    // time to start.
    auto requests = engine::trace::Captured("ad_request");
    // Without this count the loop would pass unnoticed if no mobile-ads request had been made at
    // all.
    int mobileAdsRequests = 0;
    for (const auto& r : requests)
        if (r["sdk"] == "mobile_ads") {
            ++mobileAdsRequests;
            EXPECT_EQ(r["extras"]["npa"], "1") << r.dump();
        }
    EXPECT_GT(mobileAdsRequests, 0);
    auto config = mediation->Config();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->userConsent, "0");
    EXPECT_EQ(config->subjectToGDPR, "1");
    bool denied = false;
    // Each consent report overwrites the flag, so the last one decides; an earlier report with
    // another status does not fail the test.
    for (const auto& r : engine::trace::Captured("analytics_report"))
        if (r["report"] == "consent") denied = r["consent"][3]["status"] == "Denied";
    EXPECT_TRUE(denied) << "the analytics-and-messaging service is told too";
}

TEST_F(KitStartupTest, RamIsTheMemoryInGigabytesWithOneDecimalRoundedUpAndKept) {
    struct Case {
        int mb;
        float gb;
    } cases[] = {{3800, 3.8f}, {2048, 2.0f}, {1900, 1.9f}, {12000, 11.8f}};
    for (const auto& c : cases) {
        engine::SystemInfo::systemMemorySize = c.mb;
        // A RamSize of -1 marks the value as not computed yet, so the next Ram() call works it out
        // again.
        manager->RamSize = -1.0f;
        EXPECT_FLOAT_EQ(manager->Ram(), c.gb) << c.mb;
        // Computing afresh from 100 MB would give 0.1, so an unchanged result shows that the kept
        // value was returned.
        engine::SystemInfo::systemMemorySize = 100;
        EXPECT_FLOAT_EQ(manager->Ram(), c.gb) << "computed once";
    }
}

TEST_F(KitStartupTest, TheMemoryClassIsReportedOncePerAppVersion) {
    struct Case {
        int mb;
        const char* memoryClass;
    } cases[] = {{1900, "2GB"}, {3800, "4GB"}, {8192, "8GB"}, {12000, "8GB"}};
    int version = 0;
    for (const auto& c : cases) {
        engine::SystemInfo::systemMemorySize = c.mb;
        manager->RamSize = -1.0f;
        // Each case gets a new version, "1.1" to "1.4", because the report is skipped when the
        // stored "AppVersion" already equals the running one.
        engine::Application::version = "1." + std::to_string(++version);
        const size_t before = DesignEvents().size();
        manager->ReportAnalytics();
        ASSERT_EQ(DesignEvents().size(), before + 1);
        EXPECT_EQ(DesignEvents().back(), std::string("Extras:Ram:") + c.memoryClass);
        EXPECT_EQ(platform::DesignEvent::customDimension01(), c.memoryClass);
        EXPECT_EQ(platform::DesignEvent::customDimension02(), "Unknown");
        EXPECT_EQ(PlayerPrefs::GetString("AppVersion"), engine::Application::version);
        // The first call stored the version, so this one must add no event.
        manager->ReportAnalytics();
        EXPECT_EQ(DesignEvents().size(), before + 1) << "the same version reports nothing more";
    }
    EXPECT_EQ(KitLines().back(), "isPersonalized = True, isEurArea = False");
}

TEST(DeviceSettingsTest, ReadsTheDeviceValuesAndNamesWhatIsBad) {
    const std::string path = ::testing::TempDir() + "device_settings_test.json";
    auto write = [&](const char* text) { std::ofstream(path) << text; };
    // One object takes every load in this test, so values from the good file stay visible after
    // the bad ones.
    game::DeviceSettings s;
    std::string error;
    write(R"({"systemMemoryMB": 1900, "appVersion": "1.2", "systemLanguage": "German"})");
    ASSERT_TRUE(game::DeviceSettings::Load(path, &s, &error)) << error;
    EXPECT_EQ(s.systemMemoryMB, 1900);
    EXPECT_EQ(s.appVersion, "1.2");
    EXPECT_EQ(s.systemLanguage, engine::SystemLanguage::German);
    struct Bad {
        const char* text;
        const char* key;
    } bad[] = {{R"({"systemMemoryMB": -1})", "systemMemoryMB"},
               {R"({"systemMemoryMB": 2.5})", "systemMemoryMB"},
               {R"({"appVersion": ""})", "appVersion"},
               {R"({"systemLanguage": "Klingon"})", "systemLanguage"}};
    for (const auto& b : bad) {
        write(b.text);
        // Cleared so that each check sees the message of its own case and not one left by the case
        // before.
        error.clear();
        EXPECT_FALSE(game::DeviceSettings::Load(path, &s, &error)) << b.text;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(b.key), std::string::npos) << error;
    }
    EXPECT_EQ(s.systemMemoryMB, 1900) << "a bad file changes nothing";
    std::remove(path.c_str());

    // The device file in the content directory must pass the same checks as the texts above.
    ASSERT_TRUE(game::DeviceSettings::Load(std::string(CITYPATROL_CONTENT_DIR) + "/settings/device.json", &s, &error))
        << error;
}

}  // namespace
