/*
 * Checks that one kit survives a scene change: the copy of the first scene becomes AdsManager's
 * instance, and the copy of the next scene goes away without starting mediation again. The fixture
 * puts a simulated SDK in the service registry before a scene is built, so the adapters reach that
 * one, and the test counts starts from its call log.
 */
#include "shell/StandaloneKit.h"

#include <gtest/gtest.h>

#include "ShellKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "monetization/AMRDemoScript.h"
#include "services/mediation/SimulatedMediationSdk.h"

namespace {

using namespace engine;

// A scene's own kit copy: the guard first, then the manager, with the mediation adapter below it.
GameObject* KitCopy(const std::string& name) {
    auto* root = GameObject::Create(name);
    root->AddComponent<game::StandaloneKit>();
    root->AddComponent<game::AdsManager>();
    auto* admost = GameObject::Create("Admost");
    admost->transform()->SetParent(root->transform());
    admost->AddComponent<game::AMRDemoScript>();
    return root;
}

class StandaloneKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell_test::ProvideKitServices();
        platform::MediationSettings ms;
        ms.time = platform::SdkWorker::TimeMode::Manual;
        mediation = std::make_shared<platform::SimulatedMediationSdk>(ms);
        platform::ServiceRegistry::Provide<platform::IMediationSdk>(mediation);
        auto first = [](Scene&, std::string*) {
            KitCopy("FirstKit");
            return true;
        };
        auto second = [](Scene&, std::string*) {
            KitCopy("SecondKit");
            return true;
        };
        SceneManager::SetBuildList({{"Splash", first}, {"Menu", second}});
    }
    void TearDown() override {
        // The fixture shares the SDK with the registry, so its worker is stopped here, before
        // Reset drops the registered services.
        mediation->Worker().Stop();
        platform::ServiceRegistry::Reset();
    }
    int Starts() const {
        int n = 0;
        // Adds 1 for a call whose text begins with Start; one that holds it further on gives rfind
        // a result other than 0 and adds nothing.
        for (const auto& c : mediation->Calls()) n += c.rfind("Start", 0) == 0;
        return n;
    }
    Engine engine;
    std::shared_ptr<platform::SimulatedMediationSdk> mediation;
};

TEST_F(StandaloneKitTest, TheFirstCopyIsTheKitAndALaterOneNeverStartsItsAdapter) {
    ASSERT_TRUE(engine.Boot(0));
    engine.StepFrame();
    ASSERT_NE(game::AdsManager::Instance(), nullptr);
    EXPECT_EQ(game::AdsManager::Instance()->gameObject()->name(), "FirstKit");
    EXPECT_EQ(Starts(), 1);
    SceneManager::LoadScene("Menu");
    engine.RunFrames(3);
    EXPECT_EQ(game::AdsManager::Instance()->gameObject()->name(), "FirstKit");
    EXPECT_EQ(GameObject::Find("SecondKit"), nullptr);
    // Still 1 from the first scene: a start by the second copy's adapter would make it 2.
    EXPECT_EQ(Starts(), 1);
}

}  // namespace
