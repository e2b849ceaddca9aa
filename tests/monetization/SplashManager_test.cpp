// The splash scene as the content holds it: the policy gate on the first launch, the pass on later
// ones, the policy page, and the 7-second loading bar that hands over to the menu.
#include "monetization/SplashManager.h"

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UI.h"
#include "monetization/AdsManager.h"
#include "monetization/SplashLoadingDummy.h"
#include "services/ServiceRegistry.h"
#include "services/android/SimulatedAndroidBridge.h"

namespace {

using namespace engine;

// The tests step a real engine through a build list in which only Splash has real content; the
// other scenes are stubs with one root object. Registry, captures and build list are static state,
// so they are set up before Boot and the services and captures are dropped again afterwards.
class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::SetRoot(CITYPATROL_CONTENT_DIR);
        platform::ServiceRegistry::Reset();
        platform::AndroidBridgeSettings bs;
        bs.echoDeviceLog = false;
        // Must follow the Reset above, which would otherwise drop this bridge again.
        platform::ServiceRegistry::Provide<platform::IAndroidBridge>(
            std::make_shared<platform::SimulatedAndroidBridge>(bs));
        trace::StartCapture();
        Debug::StartCapture();
        // The outer call fixes the root's name and returns the loader, which creates that object
        // and reports success. The captured pointers are string literals, so they stay valid for
        // later loads.
        auto stub = [](const char* root) {
            return [root](Scene&, std::string*) {
                GameObject::Create(root);
                return true;
            };
        };
        // Order matters: BootSplash boots index 1, which is Splash.
        SceneManager::SetBuildList({{"Boot", stub("BootRoot")},
                                    {"Splash", Content::SceneFile("Splash.json")},
                                    {"VehicleSelection", stub("SelectionRoot")},
                                    {"Menu", stub("MenuRoot")}});
    }
    void TearDown() override {
        platform::ServiceRegistry::Reset();
        trace::StopCapture();
        Debug::StopCapture();
    }
    void BootSplash() {
        ASSERT_TRUE(engine.Boot(1)) << "the splash scene's content loads";
        engine.StepFrame();
    }
    static GameObject* Panel() { return GameObject::Find("PolicyPanel(Clone)"); }
    // The panel must exist when this is called. A missing child gives nullptr.
    static Button* PanelButton(const char* name) {
        Transform* t = Panel()->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<Button>() : nullptr;
    }
    static std::string ActiveScene() { return SceneManager::GetActiveScene()->name(); }

    Engine engine;
};

TEST_F(SplashTest, FirstLaunchShowsThePanelAndAcceptingStartsTheKitSavesAndLoadsTheMenuAfterSevenSeconds) {
    BootSplash();
    // Held from the start, so the checks after the acceptance can tell that this same panel still
    // exists and is merely inactive.
    Ref<GameObject> panel(Panel());
    ASSERT_TRUE(panel);
    EXPECT_NE(GameObject::Find("MonetizationDebugger"), nullptr) << "the hidden log switch comes with the panel";
    game::AdsManager* kit = game::AdsManager::Instance();
    ASSERT_NE(kit, nullptr);
    EXPECT_FALSE(kit->Initialized) << "nothing of the kit starts before the acceptance";
    // Waiting here shows that the gate holds the scene, and that these two seconds do not count
    // towards the seven measured from the acceptance.
    engine.RunSeconds(2.0f);
    EXPECT_EQ(ActiveScene(), "Splash");

    ASSERT_NE(PanelButton("AcceptBtn"), nullptr);
    PanelButton("AcceptBtn")->onClick.Invoke();
    // No frame is stepped between the click and the checks below, so the kit's start and the saved
    // flag must both happen inside the click handler.
    const float acceptedAt = Time::time;
    EXPECT_TRUE(kit->Initialized);
    EXPECT_EQ(PlayerPrefs::GetInt("PrivacyPolicy"), 1);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->activeSelf());

    auto* bar = GameObject::Find("Canvas/LoadingBar")->GetComponent<Slider>();
    auto* text = GameObject::Find("Canvas/LoadingBar/Progress")->GetComponent<Text>();
    engine.RunSeconds(3.5f);
    // Half of the seven seconds has passed, so the bar stands at 3.5 / 7 = 0.5. The tolerance of
    // 0.02 is 0.14 s of loading.
    EXPECT_NEAR(bar->value(), 0.5f, 0.02f);
    EXPECT_NE(text->text.find(" %"), std::string::npos);
    ASSERT_TRUE(engine.RunUntil([] { return ActiveScene() == "Menu"; }, 1000));
    EXPECT_NEAR(Time::time - acceptedAt, 7.0f, 0.1f);
    EXPECT_EQ(game::AdsManager::Instance(), kit) << "the kit lives on into the menu";
}

TEST_F(SplashTest, ALaterLaunchPassesAtOnce) {
    PlayerPrefs::SetInt("PrivacyPolicy", 1);
    BootSplash();
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(GameObject::Find("MonetizationDebugger"), nullptr);
    ASSERT_NE(game::AdsManager::Instance(), nullptr);
    EXPECT_TRUE(game::AdsManager::Instance()->Initialized);
    ASSERT_TRUE(engine.RunUntil([] { return ActiveScene() == "Menu"; }, 1000));
    // Here the clock is read from the engine's start and not from a click, so the startup frames
    // fall within the tolerance too.
    EXPECT_NEAR(Time::time, 7.0f, 0.2f);
}

TEST_F(SplashTest, ThePolicyButtonOpensThePageAndThePanelStays) {
    BootSplash();
    PanelButton("PolicyBtn")->onClick.Invoke();
    auto opened = trace::Captured("open_url");
    ASSERT_EQ(opened.size(), 1u);
    // Compared with the kit's own field, so the test holds whatever address the content sets.
    EXPECT_EQ(opened[0]["url"], game::AdsManager::Instance()->PrivacyPolicy);
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(game::AdsManager::Instance()->Initialized);

    // With no address to open, the button answers with a toast. The panel stays either way, since
    // reading the policy is not accepting it.
    game::AdsManager::Instance()->PrivacyPolicy.clear();
    PanelButton("PolicyBtn")->onClick.Invoke();
    bool toast = false;
    for (const auto& r : trace::Captured("toast")) toast |= r["text"] == "PrivacyPolicy is missing!";
    EXPECT_TRUE(toast);
    EXPECT_TRUE(Panel()->activeSelf());
}

TEST_F(SplashTest, AtThirtyFramesASecondTheMenuLoadsAfterAbout210Frames) {
    PlayerPrefs::SetInt("PrivacyPolicy", 1);
    engine.set_frameTime(1.0f / 30.0f);
    BootSplash();
    // Starts at 1 because BootSplash has already stepped a frame. Seven seconds at 30 frames a
    // second are 210 frames, and the tolerance of 3 is 0.1 s. If the menu never loads, the loop
    // stops at 400 and the check fails.
    int frames = 1;
    while (ActiveScene() != "Menu" && frames < 400) {
        engine.StepFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, 210, 3);
}

}  // namespace
