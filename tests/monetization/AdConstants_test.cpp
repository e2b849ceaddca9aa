#include "monetization/AdConstants.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/ui/UI.h"
#include "monetization/EventSystemEnabler.h"
#include "monetization/MonetizationDebugger.h"
#include "services/connectivity/IConnectivity.h"
#include "services/ServiceRegistry.h"
#include "services/android/SimulatedAndroidBridge.h"

namespace {

using namespace engine;
using game::AdConstants;

// Counts the saves that reach the disk.
class CountingStore final : public KeyValueStore {
public:
    // Rises only in Save. The setters write to the in-memory store below without touching it, so a
    // count of 1 proves that the code under test asked for the save itself.
    int saves = 0;
    int GetInt(const std::string& k, int d) const override { return inner.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return inner.GetFloat(k, d); }
    std::string GetString(const std::string& k, std::string d) const override {
        return inner.GetString(k, d);
    }
    void SetInt(const std::string& k, int v) override { inner.SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { inner.SetFloat(k, v); }
    void SetString(const std::string& k, std::string v) override { inner.SetString(k, std::move(v)); }
    bool HasKey(const std::string& k) const override { return inner.HasKey(k); }
    void DeleteKey(const std::string& k) override { inner.DeleteKey(k); }
    void Save() override { ++saves; }
    std::vector<std::string> Keys() const override { return inner.Keys(); }
    MemoryKeyValueStore inner;
};

// A connectivity double whose probe the test answers.
class ScriptedConnectivity final : public platform::IConnectivity {
public:
    platform::NetworkReachability reachability = platform::NetworkReachability::ReachableViaLocalArea;
    // A promise hands out its future only once, so one double serves one probe. The test that
    // probes repeatedly builds a new double for each case.
    std::promise<platform::ProbeResult> answer;
    int probes = 0;

    platform::NetworkReachability Reachability() const override { return reachability; }
    // The callback is ignored, so the answer can reach the caller only through the returned
    // future, at the moment the test sets it.
    std::shared_future<platform::ProbeResult> Probe(
        std::function<void(const platform::ProbeResult&)>) override {
        ++probes;
        return answer.get_future().share();
    }
    void SetMode(platform::NetworkMode) override {}
    platform::NetworkMode Mode() const override { return platform::NetworkMode::Probe; }
    void SetProbeUrl(std::string) override {}
    std::string ProbeUrl() const override { return {}; }
    void SetProbeTimeout(std::chrono::milliseconds) override {}
    std::chrono::milliseconds ProbeTimeout() const override { return std::chrono::seconds(10); }
};

class Host final : public Component {};

class KitTest : public ::testing::Test {
protected:
    // Builds the options in a function because the engine member needs them in its initialiser,
    // before SetUp runs.
    static Engine::Options WithStore(CountingStore* s) {
        Engine::Options o;
        o.store = s;
        return o;
    }
    void SetUp() override {
        // Drops services another suite may have left registered; some tests depend on there being
        // no connectivity service at all.
        platform::ServiceRegistry::Reset();
        platform::AndroidBridgeSettings bridge;
        bridge.echoDeviceLog = false;
        platform::ServiceRegistry::Provide<platform::IAndroidBridge>(
            std::make_shared<platform::SimulatedAndroidBridge>(bridge));
        Debug::SetEnabled(true);
        // The only scene builds nothing and reports success, which is enough for Boot to have an
        // entry at index 0.
        auto one = [](Scene&, std::string*) { return true; };
        SceneManager::SetBuildList({{"Splash", one}});
        trace::StartCapture();
        ASSERT_TRUE(engine.Boot(0));
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        trace::StopCapture();
        platform::ServiceRegistry::Reset();
        // The editor flag and the log switch are static and outlive the engine, so they are put
        // back for the tests that follow.
        Application::isEditor = false;
        Debug::SetEnabled(true);
    }
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (const auto& r : trace::Captured("toast")) out.push_back(r["text"]);
        return out;
    }

    CountingStore store;
    // The store is declared above the engine and must stay there: the engine keeps its address, so
    // the store has to be built first and destroyed last.
    Engine engine{WithStore(&store)};
    Host* host = nullptr;
};

// Outside the editor only a stored 1 turns logs on, so 2 counts as off. In the editor logs are on
// even with a stored 0. Changing the store between cases also shows that the flag is not cached.
TEST_F(KitTest, UseLogsIsTheStoresFlagReadAfreshOrAlwaysOnInTheEditor) {
    struct Case {
        std::optional<int> stored;
        bool editor;
        bool expected;
    } cases[] = {{std::nullopt, false, false}, {0, false, false}, {1, false, true}, {2, false, false},
                 {std::nullopt, true, true},   {0, true, true}};
    for (const auto& c : cases) {
        // Without this the case with nothing stored would still see the value of the case before
        // it.
        PlayerPrefs::DeleteKey("UseLogs");
        if (c.stored) PlayerPrefs::SetInt("UseLogs", *c.stored);
        Application::isEditor = c.editor;
        EXPECT_EQ(AdConstants::UseLogs(), c.expected)
            << "stored " << c.stored.value_or(-1) << " editor " << c.editor;
    }
}

TEST_F(KitTest, EnableLogsToastsStoresAndSavesAtOnce) {
    AdConstants::EnableLogs();
    EXPECT_EQ(PlayerPrefs::GetInt("UseLogs"), 1);
    EXPECT_EQ(store.saves, 1);
    ASSERT_EQ(Toasts(), std::vector<std::string>{"Logs Enabled"});
    EXPECT_EQ(trace::Captured("toast")[0]["long"], false);
}

TEST_F(KitTest, InternetAvailableFollowsTheReachabilityFlag) {
    // This test assumes a connection when no service is registered, whereas
    // CheckInternetConnection answers false in the same situation.
    EXPECT_TRUE(AdConstants::InternetAvailable()) << "no service reports otherwise";
    auto c = std::make_shared<ScriptedConnectivity>();
    platform::ServiceRegistry::Provide<platform::IConnectivity>(c);
    c->reachability = platform::NetworkReachability::NotReachable;
    EXPECT_FALSE(AdConstants::InternetAvailable());
    c->reachability = platform::NetworkReachability::ReachableViaCarrier;
    EXPECT_TRUE(AdConstants::InternetAvailable());
    EXPECT_EQ(c->probes, 0) << "the cheap test sends nothing";
}

// The answer follows the probe's reachable flag and not its outcome: a DataProcessingError with
// reachable true still answers true.
TEST_F(KitTest, CheckInternetConnectionAnswersOnTheMainThreadAfterTheProbe) {
    struct Case {
        bool reachable;
        platform::ProbeResult::Outcome outcome;
    } cases[] = {{true, platform::ProbeResult::Outcome::Success},
                 {true, platform::ProbeResult::Outcome::DataProcessingError},
                 {false, platform::ProbeResult::Outcome::ProtocolError},
                 {false, platform::ProbeResult::Outcome::ConnectionError}};
    for (const auto& c : cases) {
        auto conn = std::make_shared<ScriptedConnectivity>();
        platform::ServiceRegistry::Provide<platform::IConnectivity>(conn);
        std::optional<bool> answer;
        // The coroutine runs up to its first wait inside StartCoroutine, so the probe is counted
        // before any frame has been stepped.
        host->StartCoroutine(AdConstants::CheckInternetConnection([&](bool ok) { answer = ok; }));
        EXPECT_EQ(conn->probes, 1);
        engine.RunFrames(3);
        EXPECT_FALSE(answer.has_value()) << "waits for the probe";
        platform::ProbeResult r;
        r.reachable = c.reachable;
        r.outcome = c.outcome;
        // Makes the future ready. The waiting coroutine sees that in the next frame, and the
        // callback runs there.
        conn->answer.set_value(r);
        engine.StepFrame();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.reachable);
    }
}

// With nothing to wait for, the answer comes inside StartCoroutine, and no frame is needed.
TEST_F(KitTest, CheckInternetConnectionWithoutAServiceAnswersFalse) {
    std::optional<bool> answer;
    host->StartCoroutine(AdConstants::CheckInternetConnection([&](bool ok) { answer = ok; }));
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
    host->StartCoroutine(AdConstants::CheckInternetConnection(nullptr));  // no callback: nothing to call
}

// A probe that fails, before it starts or in its answer: the caller still hears, and hears offline.
class ThrowingConnectivity final : public platform::IConnectivity {
public:
    // Chooses between the two failures: true throws out of Probe itself, false returns a future
    // that throws when its result is read.
    bool throwAtStart = true;
    platform::NetworkReachability Reachability() const override {
        return platform::NetworkReachability::ReachableViaLocalArea;
    }
    std::shared_future<platform::ProbeResult> Probe(std::function<void(const platform::ProbeResult&)>) override {
        if (throwAtStart) throw std::runtime_error("no socket");
        std::promise<platform::ProbeResult> p;
        // The exception is stored before the local promise dies, so the future delivers this error
        // and not a broken promise.
        p.set_exception(std::make_exception_ptr(std::runtime_error("request torn down")));
        return p.get_future().share();
    }
    void SetMode(platform::NetworkMode) override {}
    platform::NetworkMode Mode() const override { return platform::NetworkMode::Probe; }
    void SetProbeUrl(std::string) override {}
    std::string ProbeUrl() const override { return {}; }
    void SetProbeTimeout(std::chrono::milliseconds) override {}
    std::chrono::milliseconds ProbeTimeout() const override { return std::chrono::seconds(10); }
};

// An exception must not escape the coroutine or leave the caller without an answer; either way the
// callback gets false.
TEST_F(KitTest, CheckInternetConnectionWhoseProbeThrowsAnswersFalse) {
    for (bool atStart : {true, false}) {
        auto conn = std::make_shared<ThrowingConnectivity>();
        conn->throwAtStart = atStart;
        platform::ServiceRegistry::Provide<platform::IConnectivity>(conn);
        std::optional<bool> answer;
        host->StartCoroutine(AdConstants::CheckInternetConnection([&](bool ok) { answer = ok; }));
        engine.StepFrame();
        ASSERT_TRUE(answer.has_value()) << "throw at start " << atStart;
        EXPECT_FALSE(*answer);
    }
}

TEST_F(KitTest, AcceptPolicyStoresAndSavesAtOnce) {
    EXPECT_FALSE(AdConstants::PolicyAccepted());
    PlayerPrefs::SetInt("PrivacyPolicy", 2);
    EXPECT_FALSE(AdConstants::PolicyAccepted()) << "only 1 counts";
    AdConstants::AcceptPolicy();
    EXPECT_EQ(PlayerPrefs::GetInt("PrivacyPolicy"), 1);
    EXPECT_EQ(store.saves, 1);
    EXPECT_TRUE(AdConstants::PolicyAccepted());
}

// Only presses count: the OnGUI(false) call below leaves the counter alone. The fifth press
// switches logs on, and the counter goes on to 6 without a second toast.
TEST_F(KitTest, TheFifthTapSwitchesLogsOnAndThePanelGoesAfterTenSeconds) {
    // Starts with logging off so that the fifth press can be seen to turn it back on.
    Debug::SetEnabled(false);
    auto* go = GameObject::Create("MonetizationDebugger");
    auto* dbg = go->AddComponent<game::MonetizationDebugger>();
    // For a width of 1920 the strip is 0.2 times that, 384 wide, and starts at 960 minus 192,
    // which is 768. That centres it along the top edge.
    EXPECT_FLOAT_EQ(dbg->topMid.x, 1920.0f / 2 - 0.2f * 1920.0f / 2);
    EXPECT_FLOAT_EQ(dbg->topMid.y, 0.0f);
    EXPECT_FLOAT_EQ(dbg->topMid.width, 0.2f * 1920.0f);
    EXPECT_FLOAT_EQ(dbg->topMid.height, 0.25f * 1080.0f);
    EXPECT_EQ(dbg->OnGUI(false).a, 0.0f) << "drawn invisible";
    engine.StepFrame();
    for (int i = 0; i < 4; ++i) dbg->OnGUI(true);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_FALSE(AdConstants::UseLogs());
    dbg->OnGUI(true);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Logs Enabled"});
    EXPECT_TRUE(AdConstants::UseLogs());
    EXPECT_TRUE(Debug::IsEnabled());
    dbg->OnGUI(true);
    EXPECT_EQ(Toasts().size(), 1u) << "the sixth does nothing more";
    EXPECT_EQ(dbg->logsCount, 6);
    // A tracked reference is used because the raw pointer says nothing about whether the object
    // still exists. The two runs below stop at about 9.5 and 10.5 seconds, on either side of the
    // panel's ten.
    Ref<GameObject> panel(go);
    engine.RunSeconds(9.5f);
    EXPECT_TRUE(IsAlive(panel));
    engine.RunSeconds(1.0f);
    EXPECT_FALSE(IsAlive(panel));
}

// The guard may enable its own event system only if no other one is current, and must not take its
// own, already running, for another.
TEST(EventSystemEnabler, ItsOwnSystemRunsOnlyWhereNoOtherIsCurrent) {
    struct Case {
        const char* name;
        bool otherCurrent;
        bool ownFirst;  // its own system was enabled (so current) before the guard ran
        bool expectOwnEnabled;
    } cases[] = {{"alone", false, false, true},
                 {"own already current", false, true, true},
                 {"another current", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps an event system from one case from being current in the
        // next.
        Engine engine;
        auto one = [](Scene&, std::string*) { return true; };
        SceneManager::SetBuildList({{"Scene", one}});
        ASSERT_TRUE(engine.Boot(0));
        if (c.otherCurrent) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* canvas = GameObject::Create("Canvas");
        // The canvas stays inactive while it is put together, so the guard does not act before its
        // two references are set. Activating it below runs everything at once.
        canvas->SetActive(false);
        auto* own = canvas->AddComponent<EventSystem>();
        auto* module = canvas->AddComponent<Host>();
        // In the case where its own system comes first this is skipped. That system was added
        // before the guard, so it is already current when the guard looks.
        if (!c.ownFirst) {
            own->set_enabled(false);
            module->set_enabled(false);
        }
        auto* guard = canvas->AddComponent<game::EventSystemEnabler>();
        guard->m_EventSystem.reset(own);
        guard->m_InputModule.reset(module);
        canvas->SetActive(true);
        EXPECT_EQ(own->enabled(), c.expectOwnEnabled);
        EXPECT_EQ(module->enabled(), c.expectOwnEnabled);
        EXPECT_NE(EventSystem::current(), nullptr) << "one event system runs";
    }
}

}  // namespace
