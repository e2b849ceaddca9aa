/*
 * Covers the ads and mission remote-settings records from JSON text to their cached copies in
 * PlayerPrefs. The first group checks parsing and serialising alone. The second boots an engine,
 * registers a remote-config double whose futures the test completes, and runs frames so that the
 * fetcher can pick up each result. Data goes from the service's text through FromJson into
 * RemoteSettingsCache, which holds the record in memory and writes it to PlayerPrefs. Since reads
 * are served from memory once loaded, a test must prepare the preferences before it first reads a
 * record.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "monetization/AdsRemoteSettings.h"
#include "monetization/FetchRemoteSettings.h"
#include "monetization/MissionRemoteSettings.h"
#include "monetization/RemoteSettingsCache.h"
#include "services/ServiceRegistry.h"
#include "services/remoteconfig/IRemoteConfig.h"
#include "services/remoteconfig/SimulatedRemoteConfig.h"

namespace {

using namespace engine;
using game::AdsRemoteSettings;
using game::MissionRemoteSettings;
using game::RemoteSettingsCache;

// Compared as exact text with both ToJson and the cached preference, so key order and the absence
// of spaces matter too.
const char* kAdsDefaults =
    R"({"ShowAdmobBanner":true,"ShowInternetPopup":true,"ShowMediationOn2GB":true,"NextInterstitialDelay":10,"InGameInterstitialDelay":60,"RelexPanelDelayTime":50})";
const char* kMissionDefaults =
    R"({"EnableMissionManager":true,"NotificationTimer":80,"ReportToOffice":0,"ProvideHelp":1,"FindThief":2,"StopCar":3,"FollowVehicle":4})";

TEST(RemoteSettingsRecords, DefaultsSerialiseExactly) {
    EXPECT_EQ(AdsRemoteSettings{}.ToJson(), kAdsDefaults);
    EXPECT_EQ(MissionRemoteSettings{}.ToJson(), kMissionDefaults);
    AdsRemoteSettings a;
    a.ShowAdmobBanner = false;
    a.NextInterstitialDelay = 30;
    EXPECT_EQ(AdsRemoteSettings::FromJson(a.ToJson()), a) << "round trip";
}

TEST(RemoteSettingsRecords, ReadingStartsFromTheDefaults) {
    // The expected values show which fields a text changes: the first case sets one delay to 30
    // and leaves the banner true and the panel delay 50. Unknown keys are ignored, and 0 is a
    // valid delay although a negative one is not.
    struct Case {
        const char* text;
        int next;
        bool banner;
        int relex;
    } cases[] = {
        {R"({"NextInterstitialDelay":30})", 30, true, 50},
        {"{ }", 10, true, 50},
        {R"({"ShowAdmobBanner":false,"Unknown":[1,2],"RelexPanelDelayTime":0})", 10, false, 0},
        {R"({"NextInterstitialDelay":-5,"RelexPanelDelayTime":-1})", 10, true,
         50},  // negative delays keep defaults
    };
    for (const auto& c : cases) {
        AdsRemoteSettings s = AdsRemoteSettings::FromJson(c.text);
        EXPECT_EQ(s.NextInterstitialDelay, c.next) << c.text;
        EXPECT_EQ(s.ShowAdmobBanner, c.banner) << c.text;
        EXPECT_EQ(s.RelexPanelDelayTime, c.relex) << c.text;
        EXPECT_EQ(s.InGameInterstitialDelay, 60) << c.text;
    }
    // One text shows both rules: the timer is a delay, so -1 leaves it at 80, while -2 is kept for
    // an order index.
    MissionRemoteSettings m =
        MissionRemoteSettings::FromJson(R"({"NotificationTimer":-1,"StopCar":-2,"FindThief":0})");
    EXPECT_EQ(m.NotificationTimer, 80);
    EXPECT_EQ(m.StopCar, -2) << "order indexes are not delays";
    EXPECT_EQ(m.FindThief, 0);
}

// A reply of DEPTH arrays inside one another.
std::string Nested(int depth) {
    // Nested(2) gives "[[]]". The brackets are balanced, so depth is the sole reason for a parser
    // to refuse the text.
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(RemoteSettingsRecords, UnreadableTextIsAnErrorNamingRecordAndKey) {
    // The numbers fail at different stages. 1e400 is beyond the range of a double, so parsing
    // itself fails. 1e300 parses but does not fit an int, and neither do 18446744073709551615
    // (2^64 - 1) or -2147483649, one below the smallest 32-bit int. Text that parses but is not an
    // object gets a message of its own.
    struct Case {
        std::string text;
        const char* mentions;
    } cases[] = {
        {Nested(200000), "not valid JSON (nested deeper than"},
        {R"({"NextInterstitialDelay":)" + Nested(300) + "}", "not valid JSON (nested deeper than"},
        {R"({"NextInterstitialDelay":1e400})", "not valid JSON (number too large for a double: 1e400"},
        {R"({"NextInterstitialDelay":1e300})", "'NextInterstitialDelay' must be a whole number"},
        {R"({"NextInterstitialDelay":-1e300})", "'NextInterstitialDelay' must be a whole number"},
        {R"({"RelexPanelDelayTime":18446744073709551615})", "'RelexPanelDelayTime' must be a whole number"},
        {R"({"InGameInterstitialDelay":-2147483649})", "'InGameInterstitialDelay' must be a whole number"},
        {"{not json", "not valid JSON"},
        {"[1,2,3]", "expected a JSON object"},
        {"12345", "expected a JSON object"},
        {R"("text")", "expected a JSON object"},
        {R"({"ShowAdmobBanner":1})", "'ShowAdmobBanner'"},
        {R"({"NextInterstitialDelay":"30"})", "'NextInterstitialDelay'"},
        {R"({"NextInterstitialDelay":2.5})", "'NextInterstitialDelay'"},
        {R"({"NextInterstitialDelay":99999999999})", "'NextInterstitialDelay'"},
    };
    for (const auto& c : cases) {
        // Errors must arrive as std::runtime_error. The JSON library's own exceptions do not
        // derive from that type, so one that leaked out would pass the handler and fail the test.
        try {
            AdsRemoteSettings::FromJson(c.text);
            // The first case is 400000 characters long, so only its beginning goes into the
            // message.
            ADD_FAILURE() << "no error for " << c.text.substr(0, 80);
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            // rfind with start position 0 can match just at the beginning, so this asserts that
            // the message starts with the record's name.
            EXPECT_EQ(what.rfind("AdsRemoteSettings: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
    EXPECT_THROW(MissionRemoteSettings::FromJson(R"({"EnableMissionManager":"yes"})"), std::runtime_error);
    EXPECT_THROW(MissionRemoteSettings::FromJson(R"({"NotificationTimer":1e300})"), std::runtime_error);
    // The largest 32-bit int is still accepted, which fixes the upper edge of the range.
    EXPECT_EQ(AdsRemoteSettings::FromJson(R"({"NextInterstitialDelay":2147483647})").NextInterstitialDelay,
              2147483647);
}

TEST(RemoteSettingsRecords, TheShippedConfigurationHoldsTheDefaults) {
    std::ifstream in(std::string(CITYPATROL_CONTENT_DIR) + "/remote_config.json");
    // Stops here if the file cannot be opened, before the parser is given an unreadable stream.
    ASSERT_TRUE(in);
    auto doc = nlohmann::json::parse(in);
    EXPECT_EQ(AdsRemoteSettings::FromJson(doc.at("AdsSettings").dump()), AdsRemoteSettings{});
    EXPECT_EQ(MissionRemoteSettings::FromJson(doc.at("MissionSettings").dump()), MissionRemoteSettings{});
    // Every field is present, so the file shows the whole record.
    EXPECT_EQ(doc["AdsSettings"].size(), nlohmann::json::parse(kAdsDefaults).size());
    // Comparing records cannot reveal a missing key, because FromJson fills it with its default;
    // comparing the number of keys can.
    EXPECT_EQ(doc["MissionSettings"].size(), nlohmann::json::parse(kMissionDefaults).size());
}

// A remote-configuration double whose waits the test completes.
class ScriptedRemoteConfig final : public platform::IRemoteConfig {
public:
    // Each promise can be completed once, with set_value or set_exception, so a test scripts one
    // outcome for each wait.
    std::promise<void> init, fetch;
    std::map<std::string, std::string> values;
    int fetches = 0;

    std::shared_future<void> InitializeServices() override {
        // get_future may be called once per promise, so the shared future is kept and repeated
        // calls get the same one.
        if (!initFuture.valid()) initFuture = init.get_future().share();
        return initFuture;
    }
    std::shared_future<void> FetchConfigs(const platform::RemoteConfigAttributes& user,
                                          const platform::RemoteConfigAttributes& app) override {
        ++fetches;
        // The kit is expected to send no user or app attributes with its fetch.
        EXPECT_TRUE(user.values.empty());
        EXPECT_TRUE(app.values.empty());
        // The future is taken from the promise directly, so this double serves one fetch per test;
        // a second call would throw std::future_error.
        return fetch.get_future().share();
    }
    std::string GetJson(std::string_view key, std::string_view def) const override {
        auto it = values.find(std::string(key));
        // An absent key yields the caller's default, as a test sees when it leaves a key out of
        // the map.
        return it == values.end() ? std::string(def) : it->second;
    }

private:
    std::shared_future<void> initFuture;
};

class RemoteFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ServiceRegistry::Reset();
        service = std::make_shared<ScriptedRemoteConfig>();
        platform::ServiceRegistry::Provide<platform::IRemoteConfig>(service);
        Debug::SetEnabled(true);
        // A scene loader that creates nothing; the engine just needs one scene to boot.
        auto one = [](Scene&, std::string*) { return true; };
        SceneManager::SetBuildList({{"Splash", one}});
        // Capturing begins before the boot, so log lines from the first frames are kept as well.
        Debug::StartCapture();
        ASSERT_TRUE(engine.Boot(0));
    }
    void TearDown() override {
        Debug::StopCapture();
        platform::ServiceRegistry::Reset();
    }
    // The fetcher without its own start-up path (AddComponent runs Start at the next frame).
    game::FetchRemoteSettings* Fetcher() {
        auto* go = GameObject::Create("RemoteConfig");
        // Deactivated before the component is added, so its Start cannot run until Fetch activates
        // the object.
        go->SetActive(false);
        return go->AddComponent<game::FetchRemoteSettings>();
    }
    void Fetch(game::FetchRemoteSettings* f) {
        // Activation also lets the component's own Start run in the next frame. With the double,
        // that attempt stays waiting for the services core, whose promise is not completed here,
        // so the direct call below makes the one fetch.
        f->gameObject()->SetActive(true);
        f->InitializeRemoteConfig();
        // The future is ready before any frame runs; the frames then let the waiting fetch resume
        // and apply the values.
        service->fetch.set_value();
        engine.RunFrames(2);
    }
    static int Count(const std::string& fragment) {
        // Counts messages that contain the fragment, while Logged wants the exact message and log
        // type.
        int n = 0;
        for (const auto& l : Debug::Captured())
            if (l.message.find(fragment) != std::string::npos) ++n;
        return n;
    }
    static bool Logged(LogType type, const std::string& message) {
        for (const auto& l : Debug::Captured())
            if (l.type == type && l.message == message) return true;
        return false;
    }

    Engine engine;
    std::shared_ptr<ScriptedRemoteConfig> service;
};

TEST_F(RemoteFetchTest, FirstLaunchWithoutNetworkUsesAndCachesTheDefaults) {
    EXPECT_FALSE(PlayerPrefs::HasKey("RemoteValues"));
    // The first read is more than a getter: finding no cached text, it takes the defaults, writes
    // them to PlayerPrefs and logs them.
    const AdsRemoteSettings& ads = RemoteSettingsCache::Ads();
    EXPECT_EQ(ads, AdsRemoteSettings{});
    EXPECT_EQ(PlayerPrefs::GetString("RemoteValues"), kAdsDefaults);
    EXPECT_TRUE(Logged(LogType::Log, std::string("Local RemoteValues : ") + kAdsDefaults));
    RemoteSettingsCache::Ads();
    EXPECT_EQ(Count("Local RemoteValues"), 1) << "later reads come from memory";
    EXPECT_EQ(RemoteSettingsCache::Mission(), MissionRemoteSettings{});
    EXPECT_EQ(PlayerPrefs::GetString("MissionRemoteValues"), kMissionDefaults);
}

TEST_F(RemoteFetchTest, ACachedRecordOfAnEarlierLaunchIsUsed) {
    // Stored before the first Mission() call, since that call decides what is kept in memory.
    PlayerPrefs::SetString("MissionRemoteValues", R"({"NotificationTimer":40,"StopCar":0})");
    EXPECT_EQ(RemoteSettingsCache::Mission().NotificationTimer, 40);
    EXPECT_EQ(RemoteSettingsCache::Mission().StopCar, 0);
    // The log shows the cached text as it was stored, with its two keys, not the full record built
    // from it.
    EXPECT_TRUE(Logged(LogType::Log, R"(Local MissionRemoteValues : {"NotificationTimer":40,"StopCar":0})"));
}

TEST_F(RemoteFetchTest, AnUnreadableCacheIsReplacedByTheDefaults) {
    for (const std::string& bad :
         {std::string("{broken"), std::string("[1,2]"), std::string(R"({"ShowAdmobBanner":"no"})"),
          Nested(200000), std::string(R"({"NextInterstitialDelay":1e400})")}) {
        SCOPED_TRACE(bad.substr(0, 40));
        // Forgets the record held in memory, so that each pass reads the bad text from the
        // preferences; otherwise the defaults from the pass before would answer.
        RemoteSettingsCache::ResetForNewEngine();
        // Emptied for each pass so that the expected count of 1 applies to that pass alone.
        Debug::ClearCaptured();
        PlayerPrefs::SetString("RemoteValues", bad);
        EXPECT_EQ(RemoteSettingsCache::Ads(), AdsRemoteSettings{});
        EXPECT_EQ(PlayerPrefs::GetString("RemoteValues"), kAdsDefaults) << "the cache is rewritten";
        EXPECT_EQ(Count("Cached RemoteValues unreadable, defaults used: AdsRemoteSettings: "), 1);
        EXPECT_TRUE(Logged(LogType::Log, std::string("Local RemoteValues : ") + kAdsDefaults));
    }
}

TEST_F(RemoteFetchTest, AFetchedAdsRecordReplacesRecordAndCacheAtOnce) {
    service->values["AdsSettings"] = R"({"NextInterstitialDelay":30})";
    auto* f = Fetcher();
    // Reading first puts the defaults in memory and in the preferences, so the fetch has to
    // replace both copies.
    EXPECT_EQ(RemoteSettingsCache::Ads().NextInterstitialDelay, 10);
    Fetch(f);
    // The reply has a single key; the fields it lacks come from the defaults, so the expected
    // record is the defaults with one delay changed.
    AdsRemoteSettings expected;
    expected.NextInterstitialDelay = 30;
    EXPECT_EQ(RemoteSettingsCache::Ads(), expected);
    EXPECT_EQ(PlayerPrefs::GetString("RemoteValues"), expected.ToJson()) << "the full record is cached";
    EXPECT_TRUE(Logged(LogType::Log, "Cloud RemoteValues : " + expected.ToJson()));
    EXPECT_FALSE(PlayerPrefs::HasKey("MissionRemoteValues")) << "an absent key changes nothing";
}

TEST_F(RemoteFetchTest, TwoCharactersAreIgnoredAndThreeAreRead) {
    // Both records start with a non-default value, so a reset would show.
    AdsRemoteSettings tuned;
    tuned.ShowAdmobBanner = false;
    RemoteSettingsCache::SetAds(tuned);
    MissionRemoteSettings mission;
    mission.FindThief = 0;
    RemoteSettingsCache::SetMission(mission);
    Debug::ClearCaptured();
    // "{}" has two characters and is skipped, so the tuned record stays. "{ }" has three, is
    // parsed, and as an empty object gives all defaults, which brings FindThief back to 2.
    service->values["AdsSettings"] = "{}";
    service->values["MissionSettings"] = "{ }";
    Fetch(Fetcher());
    EXPECT_EQ(RemoteSettingsCache::Ads(), tuned) << "\"{}\" is like an absent key";
    EXPECT_EQ(Count("Cloud RemoteValues"), 0);
    EXPECT_EQ(RemoteSettingsCache::Mission(), MissionRemoteSettings{}) << "\"{ }\" resets every field";
    EXPECT_EQ(PlayerPrefs::GetString("MissionRemoteValues"), kMissionDefaults);
}

TEST_F(RemoteFetchTest, InvalidAdsTextResetsThatRecordAndEndsTheAttempt) {
    AdsRemoteSettings tuned;
    // A value other than the default of 10 makes the reset visible.
    tuned.NextInterstitialDelay = 99;
    RemoteSettingsCache::SetAds(tuned);
    service->values["AdsSettings"] = "{\"NextInterstitialDelay\":";
    // This text is valid, but the ads record is applied first and its error ends the attempt
    // before the mission record is reached.
    service->values["MissionSettings"] = R"({"NotificationTimer":5})";
    Fetch(Fetcher());
    EXPECT_EQ(Count("Remote Config init failed: AdsRemoteSettings: not valid JSON"), 1);
    EXPECT_EQ(RemoteSettingsCache::Ads(), AdsRemoteSettings{}) << "replaced by the defaults";
    EXPECT_EQ(PlayerPrefs::GetString("RemoteValues"), kAdsDefaults) << "and the cache rewritten";
    EXPECT_FALSE(PlayerPrefs::HasKey("MissionRemoteValues"))
        << "the mission record is not applied in that attempt";
}

TEST_F(RemoteFetchTest, ADeeplyNestedReplyIsRefusedAsMalformed) {
    // Nested inside the text of a key...
    service->values["AdsSettings"] = Nested(200000);
    service->values["MissionSettings"] = R"({"NotificationTimer":5})";
    Fetch(Fetcher());
    EXPECT_EQ(Count("Remote Config init failed: AdsRemoteSettings: not valid JSON (nested deeper than"), 1);
    EXPECT_EQ(RemoteSettingsCache::Ads(), AdsRemoteSettings{});
    EXPECT_FALSE(PlayerPrefs::HasKey("MissionRemoteValues"));
}

TEST_F(RemoteFetchTest, ADeeplyNestedConfigurationIsRefusedByTheStandIn) {
    // ...or the whole configuration the stand-in fetches: refused before any key is read.
    const std::string file = ::testing::TempDir() + "remote_settings_deep.json";
    // The file also contains a readable ads delay of 30. It must not be applied, because the
    // document is refused as a whole.
    std::ofstream(file) << R"({"AdsSettings": {"NextInterstitialDelay": 30}, "Deep": )" << Nested(200000)
                        << "}";
    PlayerPrefs::SetString("MissionRemoteValues", R"({"NotificationTimer":40})");
    platform::RemoteConfigSettings s;
    s.defaultFile = file;
    s.initLatency = std::chrono::milliseconds(0);
    // Takes the place of the double that SetUp registered, so the fetcher talks to the simulated
    // service instead.
    platform::ServiceRegistry::Provide<platform::IRemoteConfig>(
        std::make_shared<platform::SimulatedRemoteConfig>(s));
    // The object stays active, so this goes through the component's own Start rather than the
    // Fetch helper.
    GameObject::Create("RemoteConfig")->AddComponent<game::FetchRemoteSettings>();
    ASSERT_TRUE(engine.RunUntil([] { return Debug::Contains("Remote Config init failed"); }, 1000000));
    EXPECT_EQ(
        Count("Remote Config init failed: remote config " + file + ": not valid JSON (nested deeper than"),
        1);
    EXPECT_EQ(RemoteSettingsCache::Ads(), AdsRemoteSettings{}) << "the defaults apply";
    // This is the first Mission() read in the test, so 40 comes from the preferences and shows
    // that the failed attempt left them alone.
    EXPECT_EQ(RemoteSettingsCache::Mission().NotificationTimer, 40) << "the cache stays as it was";
    std::remove(file.c_str());
}

TEST_F(RemoteFetchTest, AFailedFetchLeavesRecordsAndCacheAlone) {
    PlayerPrefs::SetString("MissionRemoteValues", R"({"NotificationTimer":40})");
    auto* f = Fetcher();
    f->gameObject()->SetActive(true);
    f->InitializeRemoteConfig();
    // The failure travels through the future; its text must appear unchanged after the log prefix.
    service->fetch.set_exception(std::make_exception_ptr(std::runtime_error("network down")));
    engine.RunFrames(2);
    EXPECT_TRUE(Logged(LogType::Error, "Remote Config init failed: network down"));
    // Checked before Mission() is called, because a read may itself write to the preferences.
    EXPECT_EQ(PlayerPrefs::GetString("MissionRemoteValues"), R"({"NotificationTimer":40})");
    EXPECT_EQ(RemoteSettingsCache::Mission().NotificationTimer, 40);
    EXPECT_TRUE(Logged(LogType::Log, R"(Local MissionRemoteValues : {"NotificationTimer":40})"));
}

TEST_F(RemoteFetchTest, StartWaitsForTheServicesCoreThenFetches) {
    service->values["MissionSettings"] = R"({"EnableMissionManager":false})";
    GameObject::Create("RemoteConfig")->AddComponent<game::FetchRemoteSettings>();
    // Start has run by now, but the init promise is still open, so the fetch count must remain 0.
    engine.RunFrames(3);
    EXPECT_EQ(service->fetches, 0) << "waits for the services core";
    service->init.set_value();
    engine.RunFrames(2);
    EXPECT_EQ(service->fetches, 1);
    service->fetch.set_value();
    engine.RunFrames(2);
    EXPECT_FALSE(RemoteSettingsCache::Mission().EnableMissionManager);
}

TEST_F(RemoteFetchTest, AServicesCoreFailureIsCaughtAndLogged) {
    GameObject::Create("RemoteConfig")->AddComponent<game::FetchRemoteSettings>();
    engine.StepFrame();
    // Set after a frame has run, so Start is already waiting when the failure arrives.
    service->init.set_exception(std::make_exception_ptr(std::runtime_error("no project id")));
    engine.RunFrames(3);
    EXPECT_TRUE(Logged(LogType::Error, "Remote Config init failed: no project id"));
    // The engine logs this line for an exception that escapes a coroutine; none here means the
    // fetcher caught its own.
    EXPECT_EQ(Count("Exception in coroutine"), 0) << "not left to the engine";
    EXPECT_EQ(service->fetches, 0);
}

TEST_F(RemoteFetchTest, WithoutAServiceTheAttemptEndsWithTheErrorLine) {
    // Removes the double that SetUp registered, so the lookup finds nothing. Fetch still completes
    // the double's promise, but nobody waits on it.
    platform::ServiceRegistry::Reset();
    Fetch(Fetcher());
    // Both attempts, the component's start and the direct call, end with the line.
    EXPECT_EQ(Count("Remote Config init failed: no remote-configuration service installed"), 2);
}

TEST_F(RemoteFetchTest, TheStandInServesTheShippedDefaultsEndToEnd) {
    platform::RemoteConfigSettings s;
    s.defaultFile = std::string(CITYPATROL_CONTENT_DIR) + "/remote_config.json";
    s.initLatency = std::chrono::milliseconds(0);
    auto real = std::make_shared<platform::SimulatedRemoteConfig>(s);
    platform::ServiceRegistry::Provide<platform::IRemoteConfig>(real);
    GameObject::Create("RemoteConfig")->AddComponent<game::FetchRemoteSettings>();
    // The mission record is applied after the ads record, so once its line appears both cached
    // texts can be checked.
    ASSERT_TRUE(engine.RunUntil([] { return Debug::Contains("Cloud MissionRemoteValues"); }, 1000000));
    EXPECT_EQ(PlayerPrefs::GetString("RemoteValues"), kAdsDefaults);
    EXPECT_EQ(PlayerPrefs::GetString("MissionRemoteValues"), kMissionDefaults);
}

}  // namespace
