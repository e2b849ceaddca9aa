/*
 * Checks the simulated analytics, messaging and attribution services by the reports they leave in
 * the engine's trace and by the answers they give to callbacks. The fixture captures the trace for
 * the length of a test, and Reports picks one service's records out of it. Answers to token,
 * dependency and message calls arrive on the service's worker thread, so a Mailbox carries them
 * over to the test thread. Where a test wants to show that something did not happen, it first
 * waits for the worker to go idle.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/Trace.h"
#include "services/analytics/SimulatedAnalyticsMessaging.h"
#include "services/analytics/SimulatedAppAnalytics.h"
#include "services/analytics/SimulatedAttribution.h"

namespace {

using namespace platform;

// Keeps the order of the captured trace, which the tests rely on when they pick reports by index.
std::vector<nlohmann::json> Reports(const char* service) {
    std::vector<nlohmann::json> out;
    for (const auto& r : engine::trace::Captured("analytics_report"))
        if (r["service"] == service) out.push_back(r);
    return out;
}

// Waits (bounded) for a value handed over from the service's thread.
template <class T>
class Mailbox {
public:
    // Holds a single value: a second Put before a Take replaces the first.
    void Put(T v) {
        std::lock_guard lock(m_);
        value_ = std::move(v);
        cv_.notify_all();
    }
    std::optional<T> Take() {
        std::unique_lock lock(m_);
        // The predicate also covers a value put before the wait began, which no later notify would
        // announce. After 30 seconds the result is an empty optional, so a lost answer fails the
        // test and does not hang it.
        cv_.wait_for(lock, std::chrono::seconds(30), [&] { return value_.has_value(); });
        auto v = std::move(value_);
        // Moving out of an optional leaves it engaged, so without the reset the next Take would
        // return at once with a moved-from value.
        value_.reset();
        return v;
    }
    // Does not wait, so an empty result means nothing was delivered only once the worker is known
    // to be idle.
    std::optional<T> TryTake() {
        std::lock_guard lock(m_);
        auto v = std::move(value_);
        value_.reset();
        return v;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::optional<T> value_;
};

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::trace::StartCapture(); }
    void TearDown() override { engine::trace::StopCapture(); }
    // No simulated latency, so the answers come as soon as the worker gets to them.
    static AnalyticsMessagingSettings Fast() {
        AnalyticsMessagingSettings s;
        s.dependencyCheckLatency = std::chrono::milliseconds(0);
        s.tokenLatency = std::chrono::milliseconds(0);
        return s;
    }
};

TEST_F(AnalyticsTest, TheTokenNeverReachesTheTrace) {
    SimulatedAnalyticsMessaging service(Fast());
    Mailbox<std::string> fromRequest, fromEvent;
    service.AddTokenReceived([&](const std::string& t) { fromEvent.Put(t); });
    // Collection has to be on, or the event logged below would leave no report to search.
    service.SetAnalyticsCollectionEnabled(true);
    service.GetToken([&](const TokenResult& r) { fromRequest.Put(r.token); });
    auto requested = fromRequest.Take();
    ASSERT_TRUE(requested && !requested->empty());
    service.RotateToken();
    auto rotated = fromEvent.Take();
    ASSERT_TRUE(rotated && !rotated->empty());
    EXPECT_NE(*rotated, *requested);
    service.LogEvent("ad_impression", {{"value", 0.25}});
    // Lets the worker finish, so that whatever it still had to trace is in the text searched
    // below.
    service.Worker().WaitIdle();
    std::string everything;
    // Every captured record is searched, not just this service's, since a token could leak through
    // another record. The check for token_request at the end shows that the capture was really
    // running.
    for (const auto& r : engine::trace::Captured()) everything += r.dump() + "\n";
    EXPECT_EQ(everything.find(*requested), std::string::npos);
    EXPECT_EQ(everything.find(*rotated), std::string::npos);
    EXPECT_NE(everything.find("token_request"), std::string::npos) << "the request itself is traced";
}

TEST_F(AnalyticsTest, AnswersComeFromTheServicesOwnThread) {
    AnalyticsMessagingSettings s = Fast();
    s.dependencies = DependencyStatus::UnavailableMissing;
    // With a failure text set, GetToken answers with the outcome Failed and this text as its
    // error.
    s.tokenFailure = "no network";
    SimulatedAnalyticsMessaging service(s);
    Mailbox<std::pair<DependencyStatus, std::thread::id>> check;
    Mailbox<std::pair<TokenResult, std::thread::id>> token;
    // The thread id has to be taken inside the callback; by the time the mailbox is read, the
    // test's own thread is running.
    service.CheckAndFixDependencies([&](DependencyStatus d) { check.Put({d, std::this_thread::get_id()}); });
    service.GetToken([&](const TokenResult& r) { token.Put({r, std::this_thread::get_id()}); });
    auto c = check.Take();
    auto t = token.Take();
    ASSERT_TRUE(c && t);
    EXPECT_EQ(c->first, DependencyStatus::UnavailableMissing);
    EXPECT_STREQ(DependencyStatusName(c->first), "UnavailableMissing");
    EXPECT_EQ(t->first.outcome, TokenResult::Outcome::Failed);
    EXPECT_EQ(t->first.error, "no network");
    EXPECT_EQ(c->second, service.Worker().ThreadId());
    EXPECT_EQ(t->second, service.Worker().ThreadId());
}

TEST_F(AnalyticsTest, EventsGoOutOnlyWhileCollectionIsOnWithTheirParametersInOrder) {
    SimulatedAnalyticsMessaging service(Fast());
    // Logged before collection is switched on. It must be dropped and not kept for later, which is
    // why exactly one event is expected below.
    service.LogEvent("early", {});
    service.SetAnalyticsCollectionEnabled(true);
    service.LogEvent(
        "ad_impression",
        {{"ad_platform", std::string("Admob")}, {"value", 0.25}, {"currency", std::string("EUR")}});
    service.SetConsent({{AnalyticsConsentType::AdStorage, AnalyticsConsentStatus::Granted},
                        {AnalyticsConsentType::AdPersonalization, AnalyticsConsentStatus::Denied}});
    std::vector<nlohmann::json> events, consent;
    for (const auto& r : Reports("analytics_messaging")) {
        if (r["report"] == "event") events.push_back(r);
        if (r["report"] == "consent") consent.push_back(r);
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "ad_impression");
    // The parameters are reported as an array of name and value pairs, so comparing them checks
    // their order too; a JSON object would be compared without regard to the order of insertion.
    EXPECT_EQ(
        events[0]["parameters"],
        nlohmann::json::parse(
            R"([{"name":"ad_platform","value":"Admob"},{"name":"value","value":0.25},{"name":"currency","value":"EUR"}])"));
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(
        consent[0]["consent"],
        nlohmann::json::parse(
            R"([{"type":"AdStorage","status":"Granted"},{"type":"AdPersonalization","status":"Denied"}])"));
}

TEST_F(AnalyticsTest, MessagesReachSubscribersUntilTheyLeave) {
    SimulatedAnalyticsMessaging service(Fast());
    Mailbox<MessagingMessage> box;
    // The id is the only handle on the subscription; RemoveMessageReceived needs it below.
    int id = service.AddMessageReceived([&](const MessagingMessage& m) { box.Put(m); });
    MessagingMessage m;
    m.notification = MessagingMessage::Notification{"Title", "Body"};
    m.data = {{"k", "v"}};
    service.DeliverMessage(m);
    auto got = box.Take();
    ASSERT_TRUE(got && got->notification);
    EXPECT_EQ(got->notification->title, "Title");
    EXPECT_EQ(got->data.at("k"), "v");
    service.RemoveMessageReceived(id);
    service.DeliverMessage(m);
    // Once the worker is idle the second message has been dealt with, so the empty mailbox shows
    // that the subscriber was left out and not merely late.
    ASSERT_TRUE(service.Worker().WaitIdle());
    EXPECT_FALSE(box.TryTake().has_value());
}

TEST_F(AnalyticsTest, AppAnalyticsAndAttributionReportWhatTheyAreGiven) {
    SimulatedAppAnalytics app;
    SimulatedAttribution attribution;
    app.SetLogging(true);
    EXPECT_TRUE(app.Logging());
    AppAnalyticsAdRevenue rev;
    rev.revenue = 0.25;
    rev.currency = "USD";
    rev.adType = AppAnalyticsAdType::Other;
    rev.adNetwork = "Admob_Native";
    app.ReportAdRevenue(rev);
    app.ReportEvent("Placements", R"({"Interstitial":"none"})");
    // The report's message is the exception's what(), and the second argument becomes its label.
    app.ReportError(std::make_exception_ptr(std::logic_error("broken")), "Dispatcher");
    attribution.SetLogLevel(AttributionLogLevel::Suppress);
    AttributionAdRevenue a;
    a.source = "admob_sdk";
    a.revenue = 0.25;
    a.currency = "USD";
    attribution.TrackAdRevenue(a);
    ThirdPartySharing sharing;
    sharing.AddGranularOption("google_dma", "eea", "1");
    sharing.AddGranularOption("google_dma", "ad_personalization", "0");
    attribution.TrackThirdPartySharing(sharing);

    auto appReports = Reports("app_analytics");
    // Four reports for four calls: SetLogging leaves the one at index 0, then come revenue, event
    // and error at 1, 2 and 3.
    ASSERT_EQ(appReports.size(), 4u);
    EXPECT_EQ(appReports[1]["adType"], "other");
    EXPECT_FALSE(appReports[1].contains("adPlacementName")) << "unset fields are not sent";
    EXPECT_EQ(appReports[2]["json"], R"({"Interstitial":"none"})");
    EXPECT_EQ(appReports[3]["label"], "Dispatcher");
    EXPECT_EQ(appReports[3]["message"], "broken");
    auto attr = Reports("attribution");
    // Again in call order: log level, revenue, sharing. The granular options also keep the order
    // they were added in, so index 1 is ad_personalization.
    ASSERT_EQ(attr.size(), 3u);
    EXPECT_EQ(attr[0]["level"], "suppress");
    EXPECT_FALSE(attr[1].contains("network"));
    EXPECT_EQ(attr[2]["options"][1]["key"], "ad_personalization");
    EXPECT_FALSE(attr[2].contains("enabled")) << "left unset";
}

}  // namespace
