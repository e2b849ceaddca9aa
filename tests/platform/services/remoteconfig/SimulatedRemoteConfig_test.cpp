/*
 * Drives SimulatedRemoteConfig through its public calls: initialise, fetch, then read keys back as
 * JSON text. The fixture writes throw-away JSON files as sources, while the HTTP tests point the
 * same setting at a loopback server. Initialising and fetching give shared futures, so a test
 * waits with a bound first and calls get() afterwards to bring out a stored failure. The order
 * matters, because a fetch made before initialisation ends in an error.
 */
#include "services/remoteconfig/SimulatedRemoteConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "engine/core/Trace.h"
#include "platform/services/connectivity/LoopbackHttpServer.h"

namespace {

using platform::RemoteConfigSettings;
using platform::SimulatedRemoteConfig;
namespace fs = std::filesystem;

// Ready does not mean successful: wait_for says nothing about a stored exception, so tests that
// need success also call get() on the future.
void Wait(const std::shared_future<void>& f) {
    ASSERT_EQ(f.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

// Gives the exception's text for a failed future and an empty string for a successful one. EXPECT
// is used because ASSERT needs a function that returns void.
std::string ErrorOf(const std::shared_future<void>& f) {
    EXPECT_EQ(f.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    try {
        f.get();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class RemoteConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& f : files) fs::remove(f);
    }
    std::string File(const std::string& text) {
        // The count of files so far keeps names apart within a test, and the process id keeps
        // parallel runs apart: the first two files of process 4242 end in 0_4242.json and
        // 1_4242.json.
        auto path = fs::temp_directory_path() / ("remote_config_test_" + std::to_string(files.size()) + "_" +
                                                 std::to_string(::getpid()) + ".json");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed out.
        std::ofstream(path) << text;
        files.push_back(path);
        return path.string();
    }
    static RemoteConfigSettings From(const std::string& source) {
        RemoteConfigSettings s;
        s.source = source;
        s.initLatency = std::chrono::milliseconds(0);
        return s;
    }
    std::vector<fs::path> files;
};

TEST_F(RemoteConfigTest, ReadsKeysOfAFetchedFileAsJsonText) {
    SimulatedRemoteConfig rc(
        From(File(R"({"AdsSettings": {"NextInterstitialDelay": 30}, "Text": "{ }", "N": 5})")));
    EXPECT_EQ(rc.GetJson("AdsSettings", "{}"), "{}") << "nothing fetched yet";
    Wait(rc.InitializeServices());
    EXPECT_TRUE(rc.ServicesInitialized());
    auto fetch = rc.FetchConfigs({}, {});
    Wait(fetch);
    fetch.get();
    // The object is written out again in compact form, so the space after the colon in the file is
    // gone here.
    EXPECT_EQ(rc.GetJson("AdsSettings", "{}"), R"({"NextInterstitialDelay":30})");
    EXPECT_EQ(rc.GetJson("Text", "{}"), "{ }") << "a text value is given as it stands";
    EXPECT_EQ(rc.GetJson("N", "{}"), "5");
    EXPECT_EQ(rc.GetJson("MissionSettings", "{}"), "{}");
}

TEST_F(RemoteConfigTest, TheShippedDefaultsAreUsedWithoutASource) {
    RemoteConfigSettings s = From("");
    // With an empty source the service reads this file. The 10 and 80 expected below are its
    // contents, so a change to those defaults must be made here too.
    s.defaultFile = std::string(CITYPATROL_CONTENT_DIR) + "/remote_config.json";
    SimulatedRemoteConfig rc(s);
    Wait(rc.InitializeServices());
    auto fetch = rc.FetchConfigs({}, {});
    Wait(fetch);
    fetch.get();
    auto ads = nlohmann::json::parse(rc.GetJson("AdsSettings", "{}"));
    EXPECT_EQ(ads["NextInterstitialDelay"], 10);
    auto mission = nlohmann::json::parse(rc.GetJson("MissionSettings", "{}"));
    EXPECT_EQ(mission["NotificationTimer"], 80);
}

TEST_F(RemoteConfigTest, FailuresNameTheirCauseAndKeepTheLastConfiguration) {
    std::string good = File(R"({"K": 1})");
    SimulatedRemoteConfig rc(From(good));
    EXPECT_NE(ErrorOf(rc.FetchConfigs({}, {})).find("not initialised"), std::string::npos)
        << "a fetch before the services core is ready fails";
    Wait(rc.InitializeServices());
    // Loads K = 1, the value that must survive each failing fetch below.
    Wait(rc.FetchConfigs({}, {}));
    struct Case {
        std::string source;
        const char* mentions;
    } cases[] = {{"/nonexistent/rc.json", "cannot read"},
                 {File("{not json"), "not valid JSON"},
                 {File("[1,2]"), "not a JSON object"}};
    for (const auto& c : cases) {
        // The same service is pointed at the next bad source; a new one would have no earlier
        // configuration to keep.
        rc.SetSource(c.source);
        std::string error = ErrorOf(rc.FetchConfigs({}, {}));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find(c.source), std::string::npos) << error;
        EXPECT_EQ(rc.GetJson("K", "{}"), "1");
    }
}

TEST_F(RemoteConfigTest, AnInitialisationFailureReachesEveryWaiter) {
    RemoteConfigSettings s = From(File("{}"));
    s.initFailure = "project not configured";
    SimulatedRemoteConfig rc(s);
    auto a = rc.InitializeServices();
    // Asked for before the first result is looked at, so both futures must carry the failure.
    auto b = rc.InitializeServices();
    EXPECT_EQ(ErrorOf(a), "project not configured");
    EXPECT_EQ(ErrorOf(b), "project not configured");
    EXPECT_FALSE(rc.ServicesInitialized());
}

TEST_F(RemoteConfigTest, FetchesAnHttpUrl) {
    testkit::LoopbackHttpServer server;
    server.AnswerStatus(200, R"({"MissionSettings": {"FindThief": 0}})", "application/json");
    SimulatedRemoteConfig rc(From(server.Url("/config.json")));
    Wait(rc.InitializeServices());
    auto fetch = rc.FetchConfigs({}, {});
    Wait(fetch);
    fetch.get();
    EXPECT_EQ(rc.GetJson("MissionSettings", "{}"), R"({"FindThief":0})");
    // ASSERT, because the next line indexes the first request.
    ASSERT_EQ(server.RequestLines().size(), 1u);
    EXPECT_EQ(server.RequestLines()[0], "GET /config.json HTTP/1.1");

    // The scheme is matched without regard to case, and starting with "http" is not enough:
    // "httpdocs/rc.json" counts as a file path.
    EXPECT_TRUE(SimulatedRemoteConfig::IsUrl("HTTPS://config.example/x"));
    EXPECT_FALSE(SimulatedRemoteConfig::IsUrl("httpdocs/rc.json"));

    server.AnswerStatus(404);
    std::string error = ErrorOf(rc.FetchConfigs({}, {}));
    EXPECT_NE(error.find("HTTP status 404"), std::string::npos) << error;
}

// Quitting stops the service while its fetch waits on a server that never answers: the fetch ends
// at once (far inside its time-out), reported as cancelled, whether the worker is stopped first
// (as the runner does) or the service simply goes.
TEST_F(RemoteConfigTest, StoppingTheServiceCancelsAFetchInFlight) {
    for (bool stopWorkerFirst : {true, false}) {
        SCOPED_TRACE(stopWorkerFirst ? "worker stopped" : "service destroyed");
        testkit::LoopbackHttpServer server;
        server.SetBehaviour(testkit::LoopbackHttpServer::Behaviour::Silent);
        RemoteConfigSettings settings = From(server.Url("/config.json"));
        // Well above the five seconds allowed for quitting, so meeting that limit shows the fetch
        // was cut short and did not just time out.
        settings.fetchTimeout = std::chrono::seconds(20);
        auto rc = std::make_unique<SimulatedRemoteConfig>(settings);
        Wait(rc->InitializeServices());
        auto fetch = rc->FetchConfigs({}, {});
        // Polls for up to 500 x 10 ms = 5 s, so that the stop hits a request the server has
        // already received.
        for (int i = 0; i < 500 && server.RequestLines().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(server.RequestLines().size(), 1u) << "the request reached the server";
        // Quitting runs on its own thread so that its duration can be bounded. A future from
        // std::async joins in its destructor, so even a failed check waits for the quit to end
        // before rc and the server go.
        auto quit = std::async(std::launch::async, [&] {
            if (stopWorkerFirst) rc->Worker().Stop();
            rc.reset();
        });
        ASSERT_EQ(quit.wait_for(std::chrono::seconds(5)), std::future_status::ready)
            << "stopping waited for the request's time-out";
        // The shared future keeps its result after the service that made it is destroyed.
        std::string error = ErrorOf(fetch);
        EXPECT_NE(error.find("cancelled"), std::string::npos) << error;
    }
}

}  // namespace
