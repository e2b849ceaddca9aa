/*
 * Tests how HttpConnectivity decides whether the network is reachable, using real HTTP requests to
 * a loopback server whose replies the test chooses. ProbeAt builds the settings, Probe hands back
 * a shared future, and Wait turns that into a result to compare. HeadProbe gives the result
 * directly, without a service object. Other tests cover forced modes, callback order, changes
 * between probes, cancelling on destruction and the errors from loading settings.
 */
#include "services/connectivity/HttpConnectivity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "engine/core/Trace.h"
#include "platform/services/connectivity/LoopbackHttpServer.h"

namespace {

using platform::ConnectivitySettings;
using platform::HttpConnectivity;
using platform::NetworkMode;
using platform::ProbeResult;
using Outcome = ProbeResult::Outcome;

// Reports a failure if the result takes over 30 seconds, which is longer than the longest probe
// time-out used here (20 seconds), so a slow but working probe does not trip it.
ProbeResult Wait(std::shared_future<ProbeResult> f) {
    EXPECT_EQ(f.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    return f.get();
}

// The mode is set to Probe explicitly because the forced modes never contact the address.
ConnectivitySettings ProbeAt(const std::string& url,
                             std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    ConnectivitySettings s;
    s.mode = NetworkMode::Probe;
    s.probeUrl = url;
    s.probeTimeout = timeout;
    return s;
}

TEST(HttpConnectivity, ProbeTableAgainstALoopbackServer) {
    using B = testkit::LoopbackHttpServer::Behaviour;
    struct Case {
        const char* name;
        B behaviour;
        int status;  // for Answer
        bool reachable;
        Outcome outcome;
    } cases[] = {
        {"200", B::Answer, 200, true, Outcome::Success},
        {"204", B::Answer, 204, true, Outcome::Success},
        {"404", B::Answer, 404, false, Outcome::ProtocolError},
        {"503", B::Answer, 503, false, Outcome::ProtocolError},
        {"closes without answering", B::CloseAtOnce, 0, false, Outcome::ConnectionError},
        {"never answers", B::Silent, 0, false, Outcome::ConnectionError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so the connection count and request lines start from
        // nothing.
        testkit::LoopbackHttpServer server;
        if (c.behaviour == B::Answer)
            server.AnswerStatus(c.status);
        else
            server.SetBehaviour(c.behaviour);
        // A short time-out keeps the silent case quick; nothing here measures time.
        HttpConnectivity connectivity(ProbeAt(server.Url(), std::chrono::milliseconds(300)));
        ProbeResult r = Wait(connectivity.Probe());
        EXPECT_EQ(r.reachable, c.reachable);
        EXPECT_EQ(r.outcome, c.outcome);
        // The other two cases have no HTTP status to compare, and a server that closes at once
        // never reads the request line.
        if (c.behaviour == B::Answer) {
            EXPECT_EQ(r.httpStatus, c.status);
            ASSERT_EQ(server.RequestLines().size(), 1u);
            EXPECT_EQ(server.RequestLines()[0], "HEAD / HTTP/1.1");
        }
        // Exactly one connection, also after a failure: a probe does not retry.
        EXPECT_EQ(server.Connections(), 1);
    }
}

TEST(HttpConnectivity, AnAnswerWhoseHandlingFailsStillCountsAsConnected) {
    testkit::LoopbackHttpServer server;
    // A status line followed by a header line that cannot be read.
    server.Answer("HTTP/1.1 200 OK\r\nno colon here\r\n\r\n");
    ProbeResult r = HttpConnectivity::HeadProbe(server.Url(), std::chrono::seconds(10));
    EXPECT_TRUE(r.reachable) << r.error;
    EXPECT_EQ(r.outcome, Outcome::DataProcessingError) << r.error;
    EXPECT_EQ(r.httpStatus, 200);

    server.Answer("HTTP/1.1 404 Not Found\r\nno colon here\r\n\r\n");
    r = HttpConnectivity::HeadProbe(server.Url(), std::chrono::seconds(10));
    EXPECT_FALSE(r.reachable) << "an error status wins over the broken header";
    EXPECT_EQ(r.outcome, Outcome::ProtocolError);
}

TEST(HttpConnectivity, NothingListeningIsAConnectionError) {
    int port;
    {
        // Borrows a port the system handed out, then frees it when the scope ends, so the address
        // is well formed but nobody listens there.
        testkit::LoopbackHttpServer gone;
        port = std::stoi(gone.Url().substr(gone.Url().rfind(':') + 1));
    }
    ProbeResult r = HttpConnectivity::HeadProbe("http://127.0.0.1:" + std::to_string(port) + "/",
                                                std::chrono::seconds(10));
    EXPECT_FALSE(r.reachable);
    EXPECT_EQ(r.outcome, Outcome::ConnectionError);
}

TEST(HttpConnectivity, ForcedModesAnswerWithoutARequest) {
    testkit::LoopbackHttpServer server;
    struct Case {
        NetworkMode mode;
        bool reachable;
        platform::NetworkReachability flag;
    } cases[] = {{NetworkMode::Online, true, platform::NetworkReachability::ReachableViaLocalArea},
                 {NetworkMode::Offline, false, platform::NetworkReachability::NotReachable}};
    for (const auto& c : cases) {
        // The address points at a working server, so the zero connections checked at the end show
        // that forced modes send nothing, rather than that a request failed.
        auto s = ProbeAt(server.Url());
        s.mode = c.mode;
        HttpConnectivity connectivity(s);
        ProbeResult r = Wait(connectivity.Probe());
        EXPECT_EQ(r.reachable, c.reachable);
        EXPECT_EQ(r.outcome, Outcome::Forced);
        EXPECT_EQ(connectivity.Reachability(), c.flag);
    }
    EXPECT_EQ(server.Connections(), 0);
}

TEST(HttpConnectivity, TheCallbackRunsOnTheServiceThreadBeforeTheFutureIsReady) {
    testkit::LoopbackHttpServer server;
    HttpConnectivity connectivity(ProbeAt(server.Url()));
    std::thread::id callbackThread;
    bool seenBeforeReady = false;
    std::shared_future<ProbeResult> f;
    // The callback has to look at the very future Probe returns, but it may run before that return
    // value is assigned to f. It blocks on this promise until the future is handed over; reading f
    // directly would be a data race.
    std::promise<std::shared_future<ProbeResult>> handOver;
    auto mine = handOver.get_future().share();
    f = connectivity.Probe([&](const ProbeResult& r) {
        callbackThread = std::this_thread::get_id();
        // A zero wait only polls. If the future were already ready here, the callback would have
        // come too late.
        seenBeforeReady =
            r.reachable && mine.get().wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    });
    handOver.set_value(f);
    // Waiting first also makes it sound to read the two variables written on the other thread,
    // because the callback finishes before the future becomes ready.
    EXPECT_TRUE(Wait(f).reachable);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(seenBeforeReady);
}

TEST(HttpConnectivity, ModeAndAddressCanChangeBetweenProbes) {
    testkit::LoopbackHttpServer ok, failing;
    failing.AnswerStatus(500);
    HttpConnectivity connectivity(ProbeAt(ok.Url()));
    EXPECT_TRUE(Wait(connectivity.Probe()).reachable);
    connectivity.SetProbeUrl(failing.Url());
    EXPECT_EQ(connectivity.ProbeUrl(), failing.Url());
    EXPECT_FALSE(Wait(connectivity.Probe()).reachable);
    connectivity.SetMode(NetworkMode::Online);
    EXPECT_TRUE(Wait(connectivity.Probe()).reachable);
    // The address still pointed at the failing server during the third probe, so a count of 1
    // shows that Online mode answered without connecting.
    EXPECT_EQ(failing.Connections(), 1);
}

// Quitting while a probe waits on a server that never answers ends the probe at once, far inside
// its time-out.
TEST(HttpConnectivity, GoingAwayCancelsAProbeInFlight) {
    testkit::LoopbackHttpServer server;
    server.SetBehaviour(testkit::LoopbackHttpServer::Behaviour::Silent);
    auto service = std::make_unique<HttpConnectivity>(ProbeAt(server.Url(), std::chrono::seconds(20)));
    auto probe = service->Probe();
    // Waits up to 500 times 10 ms, 5 seconds, for the request to arrive. Without this the service
    // might be destroyed before the probe is in flight, and the test would miss the case it is
    // about.
    for (int i = 0; i < 500 && server.RequestLines().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.RequestLines().size(), 1u) << "the request reached the server";
    // Destroyed on another thread so that this one can put a limit on it: 5 seconds, against the
    // probe's 20.
    auto quit = std::async(std::launch::async, [&] { service.reset(); });
    ASSERT_EQ(quit.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "going away waited for the probe's time-out";
    // The shared future stays usable after the service is gone, and it must hold a result rather
    // than be abandoned.
    ProbeResult r = Wait(probe);
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
    EXPECT_FALSE(r.reachable);
}

TEST(ConnectivitySettings, ReadsTheShippedFileAndNamesBadKeys) {
    ConnectivitySettings s;
    std::string error;
    ASSERT_TRUE(ConnectivitySettings::Load(
        std::string(CITYPATROL_CONTENT_DIR) + "/settings/connectivity.json", &s, &error))
        << error;
    EXPECT_EQ(s.probeTimeout, std::chrono::seconds(10));
    EXPECT_EQ(s.probeUrl.rfind("https://", 0), 0u);

    struct Case {
        const char* text;
        const char* mentions;
    } bad[] = {{"[1]", "not a JSON object"},
               {"{\"probeUrl\": 3}", "probeUrl"},
               {"{\"probeUrl\": \"\"}", "probeUrl"},
               {"{\"probeTimeoutSeconds\": -1}", "probeTimeoutSeconds"},
               {"{\"probeTimeoutSeconds\": \"10\"}", "probeTimeoutSeconds"}};
    auto file = std::filesystem::temp_directory_path() / "connectivity_settings_test.json";
    for (const auto& c : bad) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load opens the file. Opening it again truncates the previous case.
        std::ofstream(file) << c.text;
        ConnectivitySettings t;
        EXPECT_FALSE(ConnectivitySettings::Load(file.string(), &t, &error)) << c.text;
        // The message must name the offending key and, below, the file, so that a bad setting can
        // be found from the error alone.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    std::filesystem::remove(file);
    EXPECT_FALSE(ConnectivitySettings::Load("/nonexistent/connectivity.json", &s, &error));
    EXPECT_NE(error.find("/nonexistent/connectivity.json"), std::string::npos);
}

}  // namespace
