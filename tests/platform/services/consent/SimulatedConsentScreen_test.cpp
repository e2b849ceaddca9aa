// The run's consent module: its form in the UI model, answered by a tap, and the answer kept in
// the default preferences' own file, so the next launch remembers it.
#include "services/consent/SimulatedConsentScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/UI.h"
#include "services/ServiceRegistry.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Gives a test an empty data directory and an empty service registry. The directory is what
// survives between two launches within a test, standing in for the device's storage.
class ConsentScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceRegistry::Reset();
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::path(::testing::TempDir()) / ("consent_screen_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        ServiceRegistry::Reset();
        fs::remove_all(dir);
    }

    // One launch: an engine, the module in the EEA, an update, then `taps` on the form if one comes.
    // Returns the module's status after the launch.
    ConsentStatus Launch(const char* tap, bool* formShown) {
        // Local to the call, so a second launch starts with a new engine and can know the earlier
        // answer only from the files in dir.
        engine::Engine engine;
        // A scene that builds nothing and reports success, enough for Boot to have a first scene
        // to load.
        auto empty = [](engine::Scene&, std::string*) { return true; };
        engine::SceneManager::SetBuildList({{"Splash", empty}});
        EXPECT_TRUE(engine.Boot(0));
        SimulatedConsentScreen::Options o;
        o.region = ConsentRegion::EEA;
        o.dataDir = dir.string();
        std::string error;
        SimulatedConsentScreen* screen = SimulatedConsentScreen::Install(engine, o, &error);
        EXPECT_TRUE(error.empty()) << error;
        auto module = screen->module();
        // The outer optional says whether the callback ran, the inner one whether it carried an
        // error. A call without an error therefore still makes has_value() true.
        std::optional<std::optional<ConsentError>> updated;
        module->RequestConsentInfoUpdate({}, [&](std::optional<ConsentError> e) { updated = e; });
        engine.RunSeconds(1.0f);
        EXPECT_TRUE(updated.has_value());
        std::optional<std::optional<ConsentError>> answered;
        // The form is requested only while ads may not be requested yet, so a launch that
        // remembers an answer can skip this.
        if (!module->CanRequestAds())
            module->LoadAndShowConsentFormIfRequired([&](std::optional<ConsentError> e) { answered = e; });
        engine.RunSeconds(1.0f);
        engine::GameObject* form = engine::GameObject::Find("ConsentForm");
        *formShown = form != nullptr;
        // A null tap leaves the form alone and just reports whether it appeared.
        if (form && tap) {
            auto* button = form->transform()->Find(tap)->gameObject()->GetComponent<engine::Button>();
            button->onClick.Invoke();
            engine.RunSeconds(1.0f);
            EXPECT_TRUE(answered.has_value());
            EXPECT_EQ(engine::GameObject::Find("ConsentForm"), nullptr) << "the form goes with the answer";
        }
        // Read before the registry is reset, while the module is still in place.
        ConsentStatus status = module->Status();
        ServiceRegistry::Reset();
        return status;
    }

    fs::path dir;
};

TEST_F(ConsentScreenTest, ARefusalOnTheFormIsKeptInItsOwnFileAndRememberedNextLaunch) {
    bool shown = false;
    // Obtained means that the user has answered, not that they agreed: a refusal ends in this
    // status as well.
    EXPECT_EQ(Launch("RefuseBtn", &shown), ConsentStatus::Obtained);
    EXPECT_TRUE(shown);
    std::ifstream in(dir / "default_preferences.json");
    const auto doc = nlohmann::json::parse(in);
    // The file holds the decision itself: the rules apply, as the launch was in the EEA, and no
    // purpose was consented to.
    EXPECT_EQ(doc["IABTCF_gdprApplies"], 1);
    EXPECT_EQ(doc["IABTCF_PurposeConsents"], SimulatedUserConsent::kNoPurposes);

    EXPECT_EQ(Launch(nullptr, &shown), ConsentStatus::Obtained);
    EXPECT_FALSE(shown) << "the second launch asks nothing";
}

TEST_F(ConsentScreenTest, AnUnreadablePreferencesFileIsNamedAndLeftAlone) {
    {
        std::ofstream(dir / "default_preferences.json") << "{ not json";
    }
    engine::Engine engine;
    auto empty = [](engine::Scene&, std::string*) { return true; };
    engine::SceneManager::SetBuildList({{"Splash", empty}});
    ASSERT_TRUE(engine.Boot(0));
    SimulatedConsentScreen::Options o;
    o.dataDir = dir.string();
    std::string error;
    // Install still returns a screen when the file cannot be parsed; the problem is reported
    // through the error text instead.
    ASSERT_NE(SimulatedConsentScreen::Install(engine, o, &error), nullptr);
    EXPECT_NE(error.find("default_preferences.json"), std::string::npos) << error;
    std::ifstream in(dir / "default_preferences.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The broken file must keep its exact text, so installing may not replace it with fresh
    // defaults.
    EXPECT_EQ(text, "{ not json");
    ServiceRegistry::Reset();
}

TEST_F(ConsentScreenTest, RegionFlagValues) {
    ConsentRegion r;
    EXPECT_TRUE(SimulatedConsentScreen::ParseRegion("eea", &r));
    EXPECT_EQ(r, ConsentRegion::EEA);
    EXPECT_TRUE(SimulatedConsentScreen::ParseRegion("other", &r));
    EXPECT_EQ(r, ConsentRegion::NotEEA);
    // Values outside the accepted spellings are refused rather than mapped to a near match.
    EXPECT_FALSE(SimulatedConsentScreen::ParseRegion("EU", &r));
}

}  // namespace
