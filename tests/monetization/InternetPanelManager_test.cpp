// The connectivity watch: when the no-internet panel comes and goes in each mode, what it holds
// while it is up, and its retry button.
#include "monetization/InternetPanelManager.h"

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/models/Audio.h"
#include "engine/ui/UI.h"
#include "monetization/AdsManager.h"
#include "monetization/AdsRemoteSettings.h"
#include "monetization/CheckInternetOverTime.h"
#include "monetization/NoInternetPanel.h"
#include "services/ServiceRegistry.h"
#include "services/android/SimulatedAndroidBridge.h"
#include "services/connectivity/IConnectivity.h"

namespace {

using namespace engine;
using game::InternetPanelManager;
using Popup = InternetPanelManager::PopupStatus;

// Reachability as the test sets it; no probes here.
class SwitchedConnectivity final : public platform::IConnectivity {
public:
    bool online = true;
    platform::NetworkReachability Reachability() const override {
        return online ? platform::NetworkReachability::ReachableViaLocalArea
                      : platform::NetworkReachability::NotReachable;
    }
    // Ignores the callback and returns a future that is already fulfilled with a default result,
    // so a caller that waits on it returns at once.
    std::shared_future<platform::ProbeResult> Probe(std::function<void(const platform::ProbeResult&)>) override {
        std::promise<platform::ProbeResult> p;
        p.set_value({});
        return p.get_future().share();
    }
    // The setters do nothing and the getters return fixed values; the online field is the only
    // thing that changes what this class reports.
    void SetMode(platform::NetworkMode) override {}
    platform::NetworkMode Mode() const override { return platform::NetworkMode::Probe; }
    void SetProbeUrl(std::string) override {}
    std::string ProbeUrl() const override { return {}; }
    void SetProbeTimeout(std::chrono::milliseconds) override {}
    std::chrono::milliseconds ProbeTimeout() const override { return std::chrono::seconds(10); }
};

class InternetPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::SetRoot(CITYPATROL_CONTENT_DIR);
        platform::ServiceRegistry::Reset();
        net = std::make_shared<SwitchedConnectivity>();
        platform::ServiceRegistry::Provide<platform::IConnectivity>(net);
        platform::AndroidBridgeSettings bs;
        bs.echoDeviceLog = false;
        bridge = std::make_shared<platform::SimulatedAndroidBridge>(bs);
        platform::ServiceRegistry::Provide<platform::IAndroidBridge>(bridge);
        // Scene builders that succeed and add nothing, so whatever a test finds in a scene was
        // made by the kit or the test itself.
        auto empty = [](Scene&, std::string*) { return true; };
        SceneManager::SetBuildList({{"Splash", empty}, {"Menu", empty}, {"Other", empty}});
        trace::StartCapture();
        Debug::StartCapture();
        // Remote settings and the audio pause are static state that outlives a test. Both are put
        // back to defaults here, since some tests close the popup switch or pause the audio.
        game::AdsManager::SetRemoteSettings(game::AdsRemoteSettings{});
        AudioListener::pause = false;
        // Boots scene 0, "Splash", so the build list has to be set first. A failed boot ends SetUp
        // with a fatal failure and the test body is not run.
        ASSERT_TRUE(engine.Boot(0));
    }
    void TearDown() override {
        platform::ServiceRegistry::Reset();
        trace::StopCapture();
        Debug::StopCapture();
        // The retry test switches to German, which changes what the button does, so English is
        // restored for later tests.
        Application::systemLanguage = SystemLanguage::English;
        AudioListener::pause = false;
    }

    // The kit's object with its manager; the panel manager as its child, as in the splash scene.
    InternetPanelManager* MakeKit(Popup visibility) {
        auto* root = GameObject::Create("AdsManager");
        auto* child = GameObject::Create("InternetPanel");
        child->transform()->SetParent(root->transform());
        auto* manager = child->AddComponent<InternetPanelManager>();
        manager->Visibility = visibility;
        // Re-enabling wires the scene-change mode as the scene's load would with this value.
        manager->set_enabled(false);
        // Visibility was assigned after AddComponent, so the first enabling ran with the old
        // value; this second one runs with the mode the test asked for.
        manager->set_enabled(true);
        kit = root->AddComponent<game::AdsManager>();
        kit->InternetPanel.reset(manager);
        engine.StepFrame();
        return manager;
    }
    // Looks the panel up by its instance name, so null means that no panel exists at the moment,
    // whatever the manager's own Panel field holds.
    static GameObject* PanelObject() { return GameObject::Find("InternetPanel(Clone)"); }
    // Two frames follow the request, so the scene change and the panel's coming or going that it
    // sets off are both done before the test looks.
    void ChangeScene(const std::string& name) {
        SceneManager::LoadScene(name);
        engine.StepFrame();
        engine.StepFrame();
    }
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (const auto& r : trace::Captured("toast")) out.push_back(r["text"]);
        return out;
    }

    Engine engine;
    std::shared_ptr<SwitchedConnectivity> net;
    std::shared_ptr<platform::SimulatedAndroidBridge> bridge;
    // Not owned, and null until MakeKit adds the component to the root object.
    game::AdsManager* kit = nullptr;
};

TEST_F(InternetPanelTest, OnSceneChangeShowsThePanelAtTheNextChangeAndHoldsTimeAndAudio) {
    InternetPanelManager* manager = MakeKit(Popup::OnSceneChange);
    manager->Initialize();
    EXPECT_EQ(manager->GetComponent<game::CheckInternetOverTime>(), nullptr) << "no poller in this mode";
    net->online = false;
    // Three seconds is longer than the roughly 2 s a poller needs for its first test, so a poller
    // added by mistake would show the panel here.
    engine.RunSeconds(3.0f);
    EXPECT_EQ(PanelObject(), nullptr) << "not before a scene change";

    ChangeScene("Menu");
    GameObject* panel = PanelObject();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(manager->Panel.get(), panel);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(AudioListener::pause);

    ChangeScene("Other");
    // Comparing the pointer, not just testing for null, proves that the same object was kept and
    // not removed and built again.
    EXPECT_EQ(PanelObject(), panel) << "survives the scene change; one panel at a time";

    net->online = true;
    // Going online is not enough by itself: with no poller the panel is removed only at the next
    // scene change.
    engine.RunSeconds(2.0f);
    EXPECT_NE(PanelObject(), nullptr) << "stays until the next test in this mode";
    ChangeScene("Menu");
    EXPECT_EQ(PanelObject(), nullptr);
    EXPECT_FALSE(manager->Panel);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
}

TEST_F(InternetPanelTest, ThePanelGivesBackTheTimeScaleAndAudioPauseItFound) {
    // NeverShow keeps automatic tests out of the way, so the direct Hide calls alone decide when
    // the panel comes and goes.
    InternetPanelManager* manager = MakeKit(Popup::NeverShow);
    // A scale of 0.25 and a paused listener differ from the defaults, so a panel that reset them
    // to 1 and false, instead of restoring what it found, would fail.
    Time::timeScale = 0.25f;
    AudioListener::pause = true;
    // The argument says whether to hide: false brings the panel up and true takes it away.
    manager->Hide(false);
    engine.StepFrame();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    manager->Hide(true);
    engine.StepFrame();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.25f);
    EXPECT_TRUE(AudioListener::pause) << "audio was paused before the panel came";
}

TEST_F(InternetPanelTest, OnUpdateLoopPollsOnRealTimeAndRemovesThePanelWithoutATap) {
    InternetPanelManager* manager = MakeKit(Popup::OnUpdateLoop);
    manager->Initialize();
    ASSERT_NE(manager->GetComponent<game::CheckInternetOverTime>(), nullptr);
    net->online = false;
    // The two runs bracket the first test at about 2 s: nothing after 1.8 s, a panel after 1.8 +
    // 0.4 = 2.2 s.
    engine.RunSeconds(1.8f);
    EXPECT_EQ(PanelObject(), nullptr) << "the first test comes about 2 s after the poller was added";
    engine.RunSeconds(0.4f);
    ASSERT_NE(PanelObject(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);

    net->online = true;
    // The time scale is 0 by now, so a poller counting game time would never test again and the
    // panel would stay for good.
    engine.RunSeconds(1.2f);  // real time goes on while game time is held
    EXPECT_EQ(PanelObject(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(InternetPanelTest, NeverShowAndAClosedRemoteSwitchShowNoPanel) {
    InternetPanelManager* never = MakeKit(Popup::NeverShow);
    never->Initialize();
    net->online = false;
    ChangeScene("Menu");
    // Covers both automatic triggers while offline: the scene change just made and more time than
    // a first poll would need.
    engine.RunSeconds(3.0f);
    EXPECT_EQ(PanelObject(), nullptr);
    EXPECT_EQ(never->GetComponent<game::CheckInternetOverTime>(), nullptr);

    game::AdsRemoteSettings remote;
    remote.ShowInternetPopup = false;
    game::AdsManager::SetRemoteSettings(remote);
    // Under NeverShow a direct Hide(false) still creates a panel while the remote switch is open,
    // so here the closed switch alone prevents it.
    never->Hide(false);
    engine.StepFrame();
    EXPECT_EQ(PanelObject(), nullptr);
}

TEST_F(InternetPanelTest, AnExistingPanelStillGoesWhenTheRemoteSwitchIsClosed) {
    InternetPanelManager* manager = MakeKit(Popup::NeverShow);
    manager->Hide(false);
    engine.StepFrame();
    ASSERT_NE(PanelObject(), nullptr);
    game::AdsRemoteSettings remote;
    remote.ShowInternetPopup = false;
    game::AdsManager::SetRemoteSettings(remote);
    // The closed switch blocks only the creation of a panel. Asking to show again must not destroy
    // the one that is up, and Hide(true) must still work, or game time would stay held.
    manager->Hide(false);
    EXPECT_NE(PanelObject(), nullptr) << "an existing panel is left untouched";
    manager->Hide(true);
    engine.StepFrame();
    EXPECT_EQ(PanelObject(), nullptr);
}

TEST_F(InternetPanelTest, RetryClosesThePanelOnlineElseToastsOrOpensTheWifiPicker) {
    InternetPanelManager* manager = MakeKit(Popup::NeverShow);
    manager->Hide(false);
    engine.StepFrame();
    GameObject* panel = PanelObject();
    ASSERT_NE(panel, nullptr);
    Button* retry = panel->transform()->Find("RetryBtn")->gameObject()->GetComponent<Button>();
    ASSERT_NE(retry, nullptr);

    net->online = false;
    retry->onClick.Invoke();
    // Offline with the language still English, a tap gives the toast and does not open the picker.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"No Internet Connection!"});
    EXPECT_TRUE(trace::Captured("wifi_picker").empty());

    Application::systemLanguage = SystemLanguage::German;
    retry->onClick.Invoke();
    // The same tap in German opens the picker instead; the toast count stays at 1 from the tap
    // before.
    EXPECT_EQ(trace::Captured("wifi_picker").size(), 1u);
    EXPECT_EQ(Toasts().size(), 1u);

    // A picker that cannot open falls back to the toast (which the failing bridge cannot show
    // either); nothing escapes the button.
    bridge->SetFailing(true);
    EXPECT_NO_THROW(retry->onClick.Invoke());
    // Still 1, from the earlier German tap: the failing attempt leaves no picker record.
    EXPECT_EQ(trace::Captured("wifi_picker").size(), 1u);
    bridge->SetFailing(false);
    // The frame gives any pending removal a chance to happen, so finding the same panel shows that
    // none of the three offline taps closed it.
    engine.StepFrame();
    EXPECT_EQ(PanelObject(), panel) << "offline, the panel stays";

    net->online = true;
    // The language is still German, yet being online comes first: the tap closes the panel, and
    // the time scale is back at 1.
    retry->onClick.Invoke();
    engine.StepFrame();
    EXPECT_EQ(PanelObject(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
