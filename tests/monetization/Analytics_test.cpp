// Ad revenue to the three analytics services, and the placement event.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "AdsManagerFixture.h"
#include "RecordingAppAnalytics.h"
#include "engine/core/Engine.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/FirebaseManager.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/IAnalyticsMessaging.h"
#include "services/analytics/IAppAnalytics.h"
#include "services/analytics/IAttribution.h"

namespace kit_test {
namespace {

using game::AdFormat;
using game::AnalyticsManager;
using platform::AdValue;
using platform::AppAnalyticsAdType;
using platform::MediationAdRecord;

// --- services that keep what they were handed (any thread) ---

struct Event {
    std::string name;
    // Kept in the order they were sent, because the tests check the order as well as the contents.
    std::vector<platform::AnalyticsParameter> parameters;
};

// Only LogEvent does anything. CheckAndFixDependencies never calls back, so this service cannot
// report itself as started, and the tests set FirebaseManager::hasInitialized themselves.
class RecordingMessaging final : public platform::IAnalyticsMessaging {
public:
    void SetLogLevel(platform::AnalyticsLogLevel) override {}
    void CheckAndFixDependencies(std::function<void(platform::DependencyStatus)>) override {}
    void LogEvent(std::string_view name, const std::vector<platform::AnalyticsParameter>& p) override {
        // The lock covers writers on any thread. The tests read events from the main thread, once
        // the report has returned or the dispatcher has drained.
        std::lock_guard lock(mutex);
        events.push_back({std::string(name), p});
    }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetConsent(const platform::AnalyticsConsentMap&) override {}
    int AddMessageReceived(MessageHandler) override { return 1; }
    void RemoveMessageReceived(int) override {}
    int AddTokenReceived(TokenHandler) override { return 1; }
    void RemoveTokenReceived(int) override {}
    void GetToken(std::function<void(const platform::TokenResult&)>) override {}

    std::mutex mutex;
    std::vector<Event> events;
};

// Keeps every revenue record whole, including the optional network and unit, so a test can tell a
// field left empty from one filled with an empty text.
class RecordingAttribution final : public platform::IAttribution {
public:
    void SetLogLevel(platform::AttributionLogLevel) override {}
    void TrackAdRevenue(const platform::AttributionAdRevenue& r) override {
        std::lock_guard lock(mutex);
        records.push_back(r);
    }
    void TrackThirdPartySharing(const platform::ThirdPartySharing&) override {}

    std::mutex mutex;
    std::vector<platform::AttributionAdRevenue> records;
};

using Param = std::pair<std::string, std::variant<std::string, double>>;
// Turns the parameters into plain pairs, so that one comparison covers names, values, order and
// count. The type counts too: the number 0.25 and the text "0.25" do not compare equal.
std::vector<Param> Params(const Event& e) {
    std::vector<Param> out;
    for (const auto& p : e.parameters) out.emplace_back(p.name, p.value);
    return out;
}

// A mix-in for both fixtures below. The registry gets the same objects that the test holds, so
// whatever a report hands to a service can be read here afterwards. GoogleTest builds a new
// fixture object for each test, so the records start empty.
class RecordingServices {
protected:
    // Has to run after any set-up that provides its own analytics or attribution, since the
    // service provided last is the one the reports reach.
    void Install() {
        platform::ServiceRegistry::Provide<platform::IAnalyticsMessaging>(messaging);
        platform::ServiceRegistry::Provide<platform::IAttribution>(attribution);
        platform::ServiceRegistry::Provide<platform::IAppAnalytics>(app);
    }
    std::shared_ptr<RecordingMessaging> messaging = std::make_shared<RecordingMessaging>();
    std::shared_ptr<RecordingAttribution> attribution = std::make_shared<RecordingAttribution>();
    std::shared_ptr<kit_test::RecordingAppAnalytics> app =
        std::make_shared<kit_test::RecordingAppAnalytics>();
};

// The engine is never booted here. The tests call the reporting functions directly on their own
// thread, so the results can be checked as soon as the call returns.
class AnalyticsTest : public ::testing::Test, protected RecordingServices {
protected:
    void SetUp() override {
        Install();
        // Without this flag the messaging service gets no impression event, and the checks on
        // messaging->events would find nothing.
        game::FirebaseManager::hasInitialized = true;
    }
    void TearDown() override { platform::ServiceRegistry::Reset(); }
    // The amount is in millionths of the currency unit: 250000 stands for 0.25 and 1000000 for
    // 1.0.
    static AdValue Paid(std::int64_t micros, std::string currency) {
        return AdValue{micros, std::move(currency), platform::AdValuePrecision::Precise};
    }
    engine::Engine engine;  // a clean process: placement "none", analytics not yet started
};

// ---------------------------------------------------------------- mobile-ads impressions

TEST_F(AnalyticsTest, MobileAdsRewardedImpressionReportsEveryFieldInOrderInItsOwnCurrency) {
    // The mixed case is deliberate input: the app analytics record must carry it in lower case, as
    // "_menucash".
    AnalyticsManager::PlacementName = "_MenuCash";
    AnalyticsManager::ReportRevenue_Admob(Paid(250000, "EUR"), AdFormat::Rewarded, "unit-r");

    ASSERT_EQ(messaging->events.size(), 1u);
    EXPECT_EQ(messaging->events[0].name, "ad_impression");
    // The unit name is built as format, underscore, unit id, and the format as network,
    // underscore, format. The value is 250000 / 1000000 = 0.25, which binary floating point holds
    // exactly, so comparing with EXPECT_EQ works.
    std::vector<Param> expected = {{"ad_platform", std::string("Admob")},
                                   {"ad_source", std::string("Admob_Native")},
                                   {"ad_unit_name", std::string("Rewarded_unit-r")},
                                   {"ad_format", std::string("Admob_Rewarded")},
                                   {"value", 0.25},
                                   {"currency", std::string("EUR")}};
    EXPECT_EQ(Params(messaging->events[0]), expected);

    ASSERT_EQ(attribution->records.size(), 1u);
    const auto& a = attribution->records[0];
    EXPECT_EQ(a.source, "admob_sdk");
    EXPECT_EQ(a.revenue, 0.25);
    EXPECT_EQ(a.currency, "EUR");
    // The attribution service gets neither network nor unit for a mobile-ads impression. The
    // mediation report fills both.
    EXPECT_EQ(a.adRevenueNetwork, std::nullopt);
    EXPECT_EQ(a.adRevenueUnit, std::nullopt);

    ASSERT_EQ(app->revenues.size(), 1u);
    const auto& r = app->revenues[0];
    EXPECT_EQ(r.revenue, 0.25);
    EXPECT_EQ(r.currency, "EUR");
    EXPECT_EQ(r.adType, AppAnalyticsAdType::Rewarded);
    EXPECT_EQ(r.adNetwork, "Admob_Native");
    EXPECT_EQ(r.adUnitId, "unit-r");
    EXPECT_EQ(r.adPlacementName, "_menucash");
}

TEST_F(AnalyticsTest, TheValueIsTheThirtyTwoBitQuotientWidened) {
    AnalyticsManager::ReportRevenue_Admob(Paid(12345, "USD"), AdFormat::Interstitial, "unit-i");
    // The division is done in float and only its result is widened to double, so it keeps the
    // float's rounding and differs from the double 0.012345. Doing the division in double would
    // change the reported amounts in the last digits and fail here.
    const double expected = static_cast<double>(12345.0f / 1000000.0f);
    ASSERT_EQ(app->revenues.size(), 1u);
    EXPECT_EQ(app->revenues[0].revenue, expected);
    EXPECT_NE(app->revenues[0].revenue, 0.012345);
    EXPECT_EQ(attribution->records[0].revenue, expected);
    // Index 4 is the value in the fixed order of six parameters, and index 5 is the currency.
    EXPECT_EQ(std::get<double>(messaging->events[0].parameters[4].value), expected);
}

// The paid value's currency reaches every service unchanged.
TEST_F(AnalyticsTest, CurrencyPassesThroughToEveryService) {
    for (const char* currency : {"USD", "EUR", "JPY", "TRY"}) {
        SCOPED_TRACE(currency);
        AnalyticsManager::ReportRevenue_Admob(Paid(1000000, currency), AdFormat::Banner, "unit-b");
        // The records pile up over the rounds, so each round looks at the newest entry with
        // back().
        EXPECT_EQ(std::get<std::string>(messaging->events.back().parameters[5].value), currency);
        EXPECT_EQ(attribution->records.back().currency, currency);
        EXPECT_EQ(app->revenues.back().currency, currency);
    }
}

TEST_F(AnalyticsTest, BannerImpressionNamesFormatAndUnitAndCarriesNoPlacement) {
    // A placement is set on purpose, so that the empty adPlacementName below shows it was left out
    // for the format and not because none was known.
    AnalyticsManager::PlacementName = "LevelComplete";
    AnalyticsManager::ReportRevenue_Admob(Paid(1500, "USD"), AdFormat::Banner, "unit-b");
    const auto& p = messaging->events[0].parameters;
    EXPECT_EQ(std::get<std::string>(p[2].value), "Banner_unit-b");
    EXPECT_EQ(std::get<std::string>(p[3].value), "Admob_Banner");
    EXPECT_EQ(app->revenues[0].adType, AppAnalyticsAdType::Banner);
    EXPECT_EQ(app->revenues[0].adPlacementName, std::nullopt);
}

TEST_F(AnalyticsTest, AppOpenImpressionIsBookedAsOther) {
    AnalyticsManager::ReportRevenue_Admob(Paid(3000, "USD"), AdFormat::AppOpen, "unit-a");
    // App analytics has no type of its own for app-open ads in this mapping, so they are booked as
    // Other, and like banners they carry no placement.
    EXPECT_EQ(app->revenues[0].adType, AppAnalyticsAdType::Other);
    EXPECT_EQ(app->revenues[0].adPlacementName, std::nullopt);
}

// SetUp has marked the messaging service as started, so its silence here comes from the missing
// value and not from the flag. Neither report may fall back to a revenue of zero.
TEST_F(AnalyticsTest, AbsentValueOrRecordReportsNothing) {
    AnalyticsManager::ReportRevenue_Admob(std::nullopt, AdFormat::Rewarded, "unit-r");
    AnalyticsManager::ReportRevenue_Admost(std::nullopt, AdFormat::Interstitial);
    EXPECT_TRUE(messaging->events.empty());
    EXPECT_TRUE(attribution->records.empty());
    EXPECT_TRUE(app->revenues.empty());
}

TEST_F(AnalyticsTest, BeforeTheServiceStartedNoImpressionEventIsSentOrReplayed) {
    // The flag holds back the messaging service alone. Attribution and app analytics receive the
    // first impression all the same.
    game::FirebaseManager::hasInitialized = false;
    AnalyticsManager::ReportRevenue_Admob(Paid(5000, "USD"), AdFormat::Interstitial, "unit-i");
    EXPECT_TRUE(messaging->events.empty());
    EXPECT_EQ(attribution->records.size(), 1u);
    EXPECT_EQ(app->revenues.size(), 1u);
    game::FirebaseManager::hasInitialized = true;
    AnalyticsManager::ReportRevenue_Admob(Paid(5000, "USD"), AdFormat::Interstitial, "unit-i");
    // One event after two reports: the first was dropped and not queued for the time the service
    // starts.
    EXPECT_EQ(messaging->events.size(), 1u);
}

// ---------------------------------------------------------------- mediation impressions

TEST_F(AnalyticsTest, MediationInterstitialReportsEveryFieldInOrderWithTheLowerCasePlacement) {
    AnalyticsManager::PlacementName = "LevelComplete";
    // The unit reported everywhere is "space-7", the fourth field. "zone-i", the first, turns up
    // in none of the reports.
    MediationAdRecord ad{"zone-i", "NetworkB", 0.0042, "space-7", "EUR"};
    AnalyticsManager::ReportRevenue_Admost(ad, AdFormat::Interstitial);

    ASSERT_EQ(messaging->events.size(), 1u);
    std::vector<Param> expected = {{"ad_platform", std::string("Admost")},
                                   {"ad_source", std::string("AdmostAd")},
                                   {"ad_unit_name", std::string("Interstitial_space-7")},
                                   {"ad_format", std::string("Admost_Interstitial")},
                                   {"value", 0.0042},
                                   {"currency", std::string("EUR")}};
    EXPECT_EQ(Params(messaging->events[0]), expected);

    // Using at(0) makes a missing record fail the test with an exception, where plain indexing
    // into an empty vector would be undefined.
    const auto& a = attribution->records.at(0);
    EXPECT_EQ(a.source, "admost_sdk");
    EXPECT_EQ(a.revenue, 0.0042);
    EXPECT_EQ(a.currency, "EUR");
    EXPECT_EQ(a.adRevenueNetwork, "NetworkB");
    // Attribution gets the unit with the format in front, while app analytics below gets the bare
    // "space-7".
    EXPECT_EQ(a.adRevenueUnit, "Interstitial_space-7");

    const auto& r = app->revenues.at(0);
    EXPECT_EQ(r.revenue, 0.0042);
    EXPECT_EQ(r.currency, "EUR");
    EXPECT_EQ(r.adType, AppAnalyticsAdType::Interstitial);
    EXPECT_EQ(r.adNetwork, "NetworkB");
    EXPECT_EQ(r.adUnitId, "space-7");
    EXPECT_EQ(r.adPlacementName, "levelcomplete");
}

// ---------------------------------------------------------------- ad types and placements

TEST_F(AnalyticsTest, AdTypeAndPlacementRulesByFormat) {
    // Each row gives a format, the type it is booked under and whether its placement is passed on.
    // The less obvious rows are RewardedInt, booked as Interstitial, and Collapsible, booked as
    // Other and not as Banner. The last row is a number outside the named formats, which must fall
    // back to Other without a placement.
    struct Case {
        AdFormat format;
        AppAnalyticsAdType type;
        bool placement;
    };
    const Case cases[] = {
        {AdFormat::Banner, AppAnalyticsAdType::Banner, false},
        {AdFormat::MREC, AppAnalyticsAdType::MREC, false},
        {AdFormat::Interstitial, AppAnalyticsAdType::Interstitial, true},
        {AdFormat::Rewarded, AppAnalyticsAdType::Rewarded, true},
        {AdFormat::AppOpen, AppAnalyticsAdType::Other, false},
        {AdFormat::NativeAd, AppAnalyticsAdType::Native, false},
        {AdFormat::RewardedInt, AppAnalyticsAdType::Interstitial, true},
        {AdFormat::Collapsible, AppAnalyticsAdType::Other, false},
        {static_cast<AdFormat>(42), AppAnalyticsAdType::Other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::AdFormatName(c.format));
        EXPECT_EQ(AnalyticsManager::GetAdType(c.format), c.type);
        EXPECT_EQ(AnalyticsManager::isValidPlacementName(c.format), c.placement);
    }
    // An unnamed format is written as its number, so it still leaves a readable name in a report.
    EXPECT_EQ(game::AdFormatName(static_cast<AdFormat>(42)), "42");
}

TEST_F(AnalyticsTest, PlacementEventBeforeAnyRequestNamesNone) {
    // Nothing has set a placement since the engine was created, so the name is still "none". The
    // payload holds just the format and the placement, and the network passed in does not appear
    // in it.
    AnalyticsManager::ReportPlacementEvent(game::AdNetwork::Admob, AdFormat::Interstitial);
    ASSERT_EQ(app->events.size(), 1u);
    EXPECT_EQ(app->events[0].first, "Placements");
    EXPECT_EQ(app->events[0].second, R"({"Interstitial":"none"})");
}

// Here the placement keeps its case, unlike in the revenue record, which carries it in lower case.
TEST_F(AnalyticsTest, PlacementEventKeepsTheCaseAndEscapesThePlacement) {
    struct Case {
        const char* placement;
        const char* json;
    };
    // The left column is the text as the game sets it, the right one the exact JSON. In the last
    // row the input holds a real line break, while the raw string on the right holds a backslash
    // followed by the letter n.
    const Case cases[] = {
        {"DoubleReward:Clicked", R"({"Rewarded":"DoubleReward:Clicked"})"},
        {R"(Say "hi")", R"({"Rewarded":"Say \"hi\""})"},
        {R"(back\slash)", R"({"Rewarded":"back\\slash"})"},
        {"line\nbreak", R"({"Rewarded":"line\nbreak"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        AnalyticsManager::PlacementName = c.placement;
        AnalyticsManager::ReportPlacementEvent(game::AdNetwork::Admob, AdFormat::Rewarded);
        ASSERT_FALSE(app->events.empty());
        EXPECT_EQ(app->events.back().second, c.json);
        // Parsing the payload as well catches a text that matches the table but is not valid JSON.
        EXPECT_TRUE(nlohmann::json::accept(app->events.back().second));
    }
}

// ---------------------------------------------------------------- from the SDK's thread

class RevenueFromSdkTest : public AdsManagerFixture, protected RecordingServices {
protected:
    void SetUp() override {
        // The fixture's set-up provides simulated analytics and attribution, so Install comes
        // after it. The other way round, they would replace the recording services and the tests
        // would see no records.
        AdsManagerFixture::SetUp();
        Install();
        game::FirebaseManager::hasInitialized = true;
    }
};

// The mediation network is not started, so the spinner's retry ends in the mobile-ads
// interstitial. From there the paid event goes from the SDK's thread through the dispatcher to all
// three services, and one impression must give one record in each.
TEST_F(RevenueFromSdkTest, PaidEventOfAMobileAdsInterstitialReachesTheServicesOnTheMainThread) {
    StartMobileAds();
    manager->ShowInterstitial("LevelComplete");
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    ASSERT_TRUE(mobileAds->IsFullScreenAdOpen());
    AdvanceMobileAds(0ms);  // opened, impression and paid arrive on the SDK's thread
    Frames(1);              // and reach the services when the dispatcher drains
    ASSERT_EQ(app->revenues.size(), 1u);
    EXPECT_EQ(app->revenues[0].adType, AppAnalyticsAdType::Interstitial);
    // The unit is compared with what the adapter reports, so the test does not depend on the id in
    // the kit settings.
    EXPECT_EQ(app->revenues[0].adUnitId, admob->InterstitialAdUnit());
    EXPECT_EQ(app->revenues[0].adPlacementName, "levelcomplete");
    EXPECT_EQ(app->revenues[0].currency, "USD");
    ASSERT_EQ(app->events.size(), 1u);
    // One show gives a placement event next to the revenue. This event keeps "LevelComplete" as it
    // was set, while the revenue record above has it in lower case.
    EXPECT_EQ(app->events[0].second, R"({"Interstitial":"LevelComplete"})");
    EXPECT_EQ(attribution->records.size(), 1u);
    EXPECT_EQ(messaging->events.size(), 1u);
}

TEST_F(RevenueFromSdkTest, MediationRewardedImpressionIsReportedWithItsRecord) {
    StartMediation();
    LoadMediationVideo();
    // The action is empty because only the impression matters here, not the reward. It is tied to
    // the menu object, which is part of the kit scene.
    manager->ShowRewarded(game::AdsManager::RewardAction(menu, [] {}), "_RwdCashOnSelection");
    // A rewarded request first waits for a connectivity answer from another thread. Waiting for
    // that answer before counting frames keeps the test independent of how long the probe takes.
    AnswerProbes();
    ASSERT_GT(FramesUntilSpinnerCloses(), 0);
    ASSERT_TRUE(mediation->IsFullScreenAdOpen());
    // Advancing by zero runs the callbacks already due on the mediation SDK's thread, and the next
    // frame brings the impression to the services.
    AdvanceMediation(0ms);
    Frames(1);
    ASSERT_EQ(app->revenues.size(), 1u);
    EXPECT_EQ(app->revenues[0].adType, AppAnalyticsAdType::Rewarded);
    EXPECT_EQ(app->revenues[0].adPlacementName, "_rwdcashonselection");
    EXPECT_EQ(app->revenues[0].currency, "USD");
    ASSERT_EQ(attribution->records.size(), 1u);
    EXPECT_EQ(attribution->records[0].source, "admost_sdk");
}

}  // namespace
}  // namespace kit_test
