// The consent step against the consent module's stand-in on its own thread, in manual time: the
// saved decision, the time limits, the forwarding and the privacy-options button.
#include "monetization/AdmobConsentController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UI.h"
#include "monetization/AdsManager.h"
#include "monetization/ConsentPreferences.h"
#include "monetization/ThreadDispatcher.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/SimulatedAnalyticsMessaging.h"
#include "services/analytics/SimulatedAttribution.h"
#include "services/android/SimulatedAndroidBridge.h"
#include "services/consent/SimulatedUserConsent.h"

namespace {

using namespace std::chrono_literals;
using namespace engine;
using game::AdmobConsentController;
using platform::ConsentChoice;

// Boots a one-scene game around the consent controller. The consent and messaging workers run on
// manual time, so a consent answer arrives only when a test advances the module and then steps a
// frame. The two clocks are separate: engine.RunSeconds moves the controller's time limits but not
// the module.
class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::SetRoot(CITYPATROL_CONTENT_DIR);
        platform::ServiceRegistry::Reset();
        // Both captures start before the boot, so records from the start-up are kept too.
        trace::StartCapture();
        Debug::StartCapture();
        platform::AndroidBridgeSettings bs;
        bs.echoDeviceLog = false;
        platform::ServiceRegistry::Provide<platform::IAndroidBridge>(
            std::make_shared<platform::SimulatedAndroidBridge>(bs));
        platform::ServiceRegistry::Provide<platform::IAttribution>(std::make_shared<platform::SimulatedAttribution>());
        platform::AnalyticsMessagingSettings ms;
        ms.time = platform::SdkWorker::TimeMode::Manual;
        messaging = std::make_shared<platform::SimulatedAnalyticsMessaging>(ms);
        platform::ServiceRegistry::Provide<platform::IAnalyticsMessaging>(messaging);
        // Has to exist before MakeModule, which hands it to the module's settings.
        preferences = std::make_shared<platform::SimulatedDefaultPreferences>();
        platform::ServiceRegistry::Provide<platform::IDefaultPreferences>(preferences);
        MakeModule(platform::ConsentRegion::EEA);

        // The raw pointers set here are usable only once Boot has built the scene. The kit is
        // given its controller by hand, as no prefab wires the two.
        auto scene = [this](Scene&, std::string*) {
            auto* root = GameObject::Create("AdsManager");
            auto* child = GameObject::Create("Consent");
            child->transform()->SetParent(root->transform());
            controller = child->AddComponent<AdmobConsentController>();
            kit = root->AddComponent<game::AdsManager>();
            kit->ConsentSettings.reset(controller);
            return true;
        };
        SceneManager::SetBuildList({{"Splash", scene}});
        // A failed ASSERT in SetUp skips the test body but TearDown still runs; both workers it
        // stops were created above.
        ASSERT_TRUE(engine.Boot(0));
        engine.StepFrame();
        ASSERT_TRUE(game::ThreadDispatcher::isInitialized());
    }
    void TearDown() override {
        // The workers stop before the registry is emptied, so no module task runs on their threads
        // while the services go away.
        module->Worker().Stop();
        messaging->Worker().Stop();
        platform::ServiceRegistry::Reset();
        trace::StopCapture();
        Debug::StopCapture();
    }

    // Puts a fresh module into the registry, also in the middle of a test. The preferences object
    // is shared between modules, so a decision stored by one is seen by the next unless the test
    // clears it.
    void MakeModule(platform::ConsentRegion region, std::chrono::milliseconds updateLatency = 300ms) {
        // Null on the first call from SetUp; later the replaced module's thread must end before
        // its successor takes over.
        if (module) module->Worker().Stop();
        platform::UserConsentSettings s;
        s.time = platform::SdkWorker::TimeMode::Manual;
        s.region = region;
        s.preferences = preferences;
        // A fixed latency makes the answer due at an exact moment: Advance(300ms) reaches it with
        // the default.
        s.updateLatency = platform::LatencyRange::Fixed(updateLatency);
        module = std::make_shared<platform::SimulatedUserConsent>(s);
        platform::ServiceRegistry::Provide<platform::IUserConsent>(module);
    }

    // The gathering's completions, as the start-up's handler would see them.
    struct Completion {
        std::optional<std::string> error;
        std::thread::id thread;
    };
    // Completions are appended, not overwritten, because one gathering can complete twice: once by
    // timeout and again when the late answer comes. The vector has no lock and relies on the
    // handler running on the test's thread.
    void Gather(bool debugConsent = false, bool underAge = false) {
        controller->GatherConsent(debugConsent, underAge, [this](const std::optional<std::string>& e) {
            completions.push_back({e, std::this_thread::get_id()});
        });
    }
    // The module's thread runs what is due by then; the answer reaches the game in the next frame.
    void Module(std::chrono::milliseconds by) {
        module->Worker().Advance(by);
        engine.StepFrame();
    }
    // -1 marks a key that was never saved, which tells it apart from a saved 0.
    static int Saved(const char* key) { return PlayerPrefs::GetInt(key, -1); }

    // Returns the captured analytics reports of one kind in the order they were sent, so back() is
    // the latest.
    std::vector<nlohmann::json> Reports(const std::string& report) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : trace::Captured("analytics_report"))
            if (r["report"] == report) out.push_back(r);
        return out;
    }
    std::vector<std::string> KitLines() const {
        std::vector<std::string> out;
        for (const auto& r : trace::Captured("device_log")) out.push_back(r["message"]);
        return out;
    }

    Engine engine;
    std::shared_ptr<platform::SimulatedDefaultPreferences> preferences;
    std::shared_ptr<platform::SimulatedUserConsent> module;
    std::shared_ptr<platform::SimulatedAnalyticsMessaging> messaging;
    AdmobConsentController* controller = nullptr;
    game::AdsManager* kit = nullptr;
    std::vector<Completion> completions;
};

TEST_F(ConsentTest, OutsideTheEeaTheGatheringCompletesWithoutAFormAndKeepsTheDefaults) {
    // Replaces the EEA module from SetUp after the scene has booted, so the controller has to use
    // the module registered when the gathering starts.
    MakeModule(platform::ConsentRegion::NotEEA);
    EXPECT_FALSE(controller->CanInitializeAds());
    Gather();
    EXPECT_TRUE(controller->loading());
    Module(300ms);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].error, std::nullopt);
    EXPECT_EQ(completions[0].thread, std::this_thread::get_id()) << "handled on the main thread";
    EXPECT_FALSE(controller->loading());
    EXPECT_TRUE(controller->CanInitializeAds());
    // Nothing was saved, so these are the defaults: personalized, and not in the EEA.
    EXPECT_TRUE(AdmobConsentController::isPersonalized());
    EXPECT_FALSE(AdmobConsentController::isEurArea());
    EXPECT_EQ(module->FormsShown(), 0);
    EXPECT_FALSE(controller->PrivacyOptionsRequired());
}

TEST_F(ConsentTest, InTheEeaAnAcceptedFormSavesBothFlagsAndTheForwardingGrantsEverything) {
    Gather();
    Module(300ms);
    EXPECT_TRUE(completions.empty()) << "the form is up";
    EXPECT_FLOAT_EQ(controller->waitLimit(), 10.0f) << "once the form is needed the limit is 10 s";
    // The form comes up after 200 ms and the simulated user answers 1500 ms later; one advance
    // covers both.
    Module(200ms + 1500ms);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].error, std::nullopt);
    EXPECT_EQ(Saved("UMP_isPersonalized"), 1);
    EXPECT_EQ(Saved("UMP_isEurArea"), 1);
    EXPECT_TRUE(controller->PrivacyOptionsRequired());

    // A first gathering saves the decision but sends nothing; the reports below come from this
    // call.
    game::AdsManager::ApplyConsentSettings();
    auto sharing = Reports("third_party_sharing");
    ASSERT_EQ(sharing.size(), 1u);
    // JSON arrays compare in order, so a changed order of options fails here as well as a changed
    // value.
    EXPECT_EQ(sharing[0]["options"], nlohmann::json::parse(R"([
        {"partner": "google_dma", "key": "eea", "value": "1"},
        {"partner": "google_dma", "key": "ad_personalization", "value": "1"},
        {"partner": "google_dma", "key": "ad_user_data", "value": "1"}])"));
    EXPECT_FALSE(sharing[0].contains("enabled")) << "the record's enabled state is left unset";
    auto consent = Reports("consent");
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0]["consent"], nlohmann::json::parse(R"([
        {"type": "AdStorage", "status": "Granted"}, {"type": "AnalyticsStorage", "status": "Granted"},
        {"type": "AdUserData", "status": "Granted"}, {"type": "AdPersonalization", "status": "Granted"}])"));
    const auto lines = KitLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PurposeConsents = 11111111111, gdprApplies = 1"), lines.end());
    EXPECT_EQ(lines.back(), "Applying Consent Settings.");
}

TEST_F(ConsentTest, ARefusalIsHonouredWhenALaterUpdateSaysAdsCanBeRequested) {
    module->SetUserChoice(ConsentChoice::RejectAll());
    Gather();
    Module(300ms);
    Module(200ms + 1500ms);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(Saved("UMP_isPersonalized"), 0);
    EXPECT_EQ(Saved("UMP_isEurArea"), 1);

    // The saved progress lost the flag; the platform's preferences still hold the refusal.
    PlayerPrefs::DeleteKey("UMP_isPersonalized");
    // A missing flag reads as personalized, so without a fresh look at the purposes the refusal
    // would turn into consent.
    ASSERT_TRUE(AdmobConsentController::isPersonalized());
    Gather();
    // The update alone completes this gathering: the choice is already made, so there is no form
    // to wait for.
    Module(300ms);
    ASSERT_EQ(completions.size(), 2u);
    // Being allowed to request ads says nothing about personalization; it is true here although
    // the user refused everything.
    EXPECT_TRUE(module->CanRequestAds());
    EXPECT_EQ(module->FormsShown(), 1) << "no second form";
    EXPECT_FALSE(AdmobConsentController::isPersonalized());
    EXPECT_TRUE(AdmobConsentController::isEurArea());

    game::AdsManager::ApplyConsentSettings();
    auto consent = Reports("consent");
    ASSERT_EQ(consent.size(), 1u);
    for (const auto& entry : consent[0]["consent"]) EXPECT_EQ(entry["status"], "Denied");
}

TEST_F(ConsentTest, PurposeCheckNeedsPurposesOneToFourSevenNineAndTen) {
    // An empty optional means the key is absent, which is not the same as an empty string or a 0.
    struct Case {
        std::optional<std::string> purposes;
        std::optional<int> gdprApplies;
        bool personalized;
        // Only a gdprApplies of exactly 1 counts as the EEA; 0, 2 and a missing key do not. The
        // purposes are judged separately, so "11111111111" with 0 is personalized outside the EEA.
        bool eea;
    } cases[] = {
        {"11111111111", 1, true, true},
        {"1111001011", 1, true, true},     // exactly 10: 5, 6 and 8 do not count
        {"1111101010", 1, false, true},    // purpose 10 refused
        {"1111101101", 1, false, true},    // purpose 9 refused
        {"111111111", 1, false, true},     // 9 characters
        {"", 1, false, true},
        {std::nullopt, 1, false, true},
        {"11111111111", 0, true, false},
        {"11111111111", std::nullopt, true, false},
        {"11111111111", 2, true, false},
    };
    for (const auto& c : cases) {
        // Without this a value from the previous row would stand in for a missing key: the row
        // without gdprApplies would still read the 0 stored before it.
        preferences->Clear();
        if (c.purposes) preferences->SetString("IABTCF_PurposeConsents", *c.purposes);
        if (c.gdprApplies) preferences->SetInt("IABTCF_gdprApplies", *c.gdprApplies);
        controller->CheckPurposeConsent();
        EXPECT_EQ(AdmobConsentController::isPersonalized(), c.personalized) << c.purposes.value_or("(none)");
        EXPECT_EQ(AdmobConsentController::isEurArea(), c.eea) << c.gdprApplies.value_or(-1);
    }
    // Strings of different length never match, even when the shorter one agrees in each place:
    // seven ones against six is false.
    EXPECT_FALSE(AdmobConsentController::CompareStringWithChars("1111111", "111111"));
    EXPECT_TRUE(AdmobConsentController::CompareStringWithChars("1111111", "1111111"));
}

TEST_F(ConsentTest, NoAnswerWithinFiveSecondsSavesBothFlagsFalseAndALateAnswerIsForwarded) {
    // Eight seconds is past the 5-second limit. RunSeconds does not advance the module anyway, so
    // the answer comes only with the Module call further down.
    MakeModule(platform::ConsentRegion::EEA, 8s);
    Gather();
    // Gathering does not start the time limit by itself; the test starts the wait as a separate
    // coroutine.
    controller->StartCoroutine(controller->WaitForConsentForm());
    engine.RunSeconds(4.9f);
    EXPECT_TRUE(completions.empty());
    // 4.9 s and 0.2 s make 5.1 s, which puts the limit between the two checks.
    engine.RunSeconds(0.2f);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].error, "Consent Timeout : Failed to get consent info within 5 seconds.");
    EXPECT_EQ(Saved("UMP_isPersonalized"), 0);
    EXPECT_EQ(Saved("UMP_isEurArea"), 0);
    // A timeout counts as an outcome: ads may start, with both flags saved as 0.
    EXPECT_TRUE(controller->CanInitializeAds());
    // This first forwarding matters for the rest of the test, because a later decision is sent
    // again only if one was sent before.
    game::AdsManager::ApplyConsentSettings();  // the start-up's forwarding
    ASSERT_EQ(Reports("third_party_sharing").size(), 1u);

    // The module answers late, the form is accepted: the decision changes and is sent again.
    Module(8s);
    Module(200ms + 1500ms);
    ASSERT_EQ(completions.size(), 2u) << "the caller hears the late completion too";
    EXPECT_EQ(Saved("UMP_isPersonalized"), 1);
    auto sharing = Reports("third_party_sharing");
    ASSERT_EQ(sharing.size(), 2u);
    // Option 0 is "eea", which the late acceptance turns to "1" in the second report.
    EXPECT_EQ(sharing[1]["options"][0]["value"], "1");
    EXPECT_EQ(Reports("consent").back()["consent"][0]["status"], "Granted");
}

TEST_F(ConsentTest, AFormLeftUnansweredTimesOutAfterTenSeconds) {
    // The form comes up and stays up, so only the time limit can end the gathering.
    module->SetUserChoice(ConsentChoice::NoAnswer());
    Gather();
    controller->StartCoroutine(controller->WaitForConsentForm());
    // The first advance delivers the update's answer, which raises the limit from 5 to 10 s; the
    // second brings up the form.
    Module(300ms);
    Module(200ms);
    ASSERT_TRUE(module->IsFormShowing());
    // The frame stepped with the form also counts towards the limit, so the checks leave a margin
    // on either side: a little over 9.8 s, then a little over 10.2 s.
    engine.RunSeconds(9.8f);
    EXPECT_TRUE(completions.empty()) << "the wait restarted at the update's answer";
    engine.RunSeconds(0.4f);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].error, "Consent Timeout : Failed to get consent info within 10 seconds.");
}

TEST_F(ConsentTest, UpdateAndFormErrorsCompleteWithTheirPrefixAndKeepTheFlags) {
    // Both flags start as 1 so that keeping them can be told from saving 0, which is what a
    // timeout does, and from the EEA default of false.
    PlayerPrefs::SetInt("UMP_isPersonalized", 1);
    PlayerPrefs::SetInt("UMP_isEurArea", 1);
    module->FailNextUpdate({platform::ConsentErrorCode::Internal, "boom"});
    Gather();
    Module(300ms);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].error, "Consent UpdateError : boom");
    EXPECT_EQ(Saved("UMP_isPersonalized"), 1);
    EXPECT_EQ(Saved("UMP_isEurArea"), 1);
    // A failed update still lets ads start; the error reaches the caller through the completion.
    EXPECT_TRUE(controller->CanInitializeAds());
    EXPECT_FALSE(controller->loading());

    // Here the update succeeds and the form fails, so the error comes one stage later, after the
    // extra 200 ms.
    module->FailNextForm({platform::ConsentErrorCode::Internal, "no form"});
    Gather();
    Module(300ms);
    Module(200ms);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[1].error, "Consent ShowError : no form");
    // The counterpart of the late answer after a timeout: ApplyConsentSettings was never called in
    // this test, so completing a gathering sends no report.
    EXPECT_TRUE(Reports("third_party_sharing").empty()) << "nothing forwarded yet, nothing forwarded again";
}

TEST_F(ConsentTest, DebugConsentAsksForTheEeaWithTheTestDeviceFromTheSettings) {
    EXPECT_EQ(controller->testDeviceId(), "0123456789ABCDEF0123456789ABCDEF");
    Gather(false, true);
    // The parameters can be read before any advance, as the request is recorded when it is made
    // and not when it is answered.
    auto plain = module->LastParameters();
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->tagForUnderAgeOfConsent);
    EXPECT_FALSE(plain->debugSettings.has_value()) << "the test device is used only with debug consent";
    // Finishes the first gathering, form included, before the module is replaced.
    Module(300ms);
    Module(1700ms);

    preferences->Clear();  // another device: nothing answered there yet
    // The region is outside the EEA on purpose: a form can then appear only because the debug
    // geography took effect.
    MakeModule(platform::ConsentRegion::NotEEA);
    Gather(true, false);
    auto debug = module->LastParameters();
    ASSERT_TRUE(debug && debug->debugSettings);
    EXPECT_EQ(debug->debugSettings->geography, platform::DebugGeography::EEA);
    EXPECT_EQ(debug->debugSettings->testDeviceHashedIds, std::vector<std::string>{controller->testDeviceId()});
    Module(300ms);
    EXPECT_EQ(module->FormsShown(), 1) << "the simulated device is the listed one: treated as in the EEA";
}

class PrivacyOptionsTest : public ConsentTest {
protected:
    // Builds the settings screen with its loading panel hidden. Both references are set before the
    // frame is stepped, because the component uses them to show or hide the button. Tests gather
    // first, since the button depends on whether privacy options are required by then.
    game::ConsentPreferences* MakeButton() {
        auto* go = GameObject::Create("Settings");
        auto* panel = GameObject::Create("Loading");
        panel->SetActive(false);
        auto* btnGo = GameObject::Create("PrivacyBtn");
        auto* prefs = go->AddComponent<game::ConsentPreferences>();
        prefs->LoadingPanel.reset(panel);
        prefs->SettingsBtn.reset(btnGo->AddComponent<Button>());
        engine.StepFrame();
        return prefs;
    }
};

TEST_F(PrivacyOptionsTest, TheButtonShowsWhenRequiredAndTheFormForwardsTheNewDecision) {
    Gather();
    Module(300ms);
    Module(1700ms);
    game::ConsentPreferences* prefs = MakeButton();
    EXPECT_TRUE(prefs->SettingsBtn->gameObject()->activeSelf());

    // The earlier acceptance saved 1, so the 0 checked below can only come from this second form.
    module->SetUserChoice(ConsentChoice::RejectAll());
    prefs->OpenSettings();
    EXPECT_TRUE(prefs->LoadingPanel->activeSelf());
    // The same timing as the first form: 200 ms to load and 1500 ms to answer.
    Module(200ms + 1500ms);
    EXPECT_FALSE(prefs->LoadingPanel->activeSelf());
    EXPECT_EQ(Saved("UMP_isPersonalized"), 0);
    // The test never calls ApplyConsentSettings; closing the privacy form forwards the decision
    // itself.
    ASSERT_EQ(Reports("third_party_sharing").size(), 1u);
    // Entry 3 is AdPersonalization, the last of the four consent types in the report.
    EXPECT_EQ(Reports("consent")[0]["consent"][3]["status"], "Denied");

    module->FailNextForm({platform::ConsentErrorCode::Internal, "gone"});
    prefs->OpenSettings();
    // The failure arrives when the form would have come up, so there is no answer time to add.
    Module(200ms);
    EXPECT_FALSE(prefs->LoadingPanel->activeSelf());
    EXPECT_EQ(KitLines().back(), "Failed to show privacy options with error : gone");
    EXPECT_EQ(Reports("third_party_sharing").size(), 1u) << "no forwarding after an error";
}

TEST_F(PrivacyOptionsTest, OutsideTheEeaTheButtonIsHiddenAndWithoutTheKitTheLoadingPanelDoesNotStay) {
    MakeModule(platform::ConsentRegion::NotEEA);
    Gather();
    Module(300ms);
    game::ConsentPreferences* prefs = MakeButton();
    EXPECT_FALSE(prefs->SettingsBtn->gameObject()->activeSelf());

    Destroy(kit->gameObject());
    // The destruction takes effect with this frame. The fixture's kit pointer must not be used
    // afterwards.
    engine.StepFrame();
    ASSERT_EQ(game::AdsManager::Instance(), nullptr);
    // Switched on by hand so that the check below proves OpenSettings hides the panel, and not
    // just that it was never shown.
    prefs->LoadingPanel->SetActive(true);
    prefs->OpenSettings();
    EXPECT_FALSE(prefs->LoadingPanel->activeSelf());
}

}  // namespace
