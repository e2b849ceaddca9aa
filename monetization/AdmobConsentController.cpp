/*
 * Runs a consent gathering as a chain: GatherConsent sends the update request, OnUpdateResult
 * decides whether a form is needed and OnFormResult reads the choice. Each way out goes through
 * Complete, which runs the caller's callback and then OwnCompletion. WaitForConsentForm runs
 * beside the chain and completes it with an error when the limit passes; it must start after
 * GatherConsent, which raises the flag it waits on. The decision is kept in PlayerPrefs, so the
 * static getters need no instance and the last decision survives a restart.
 */
#include "monetization/AdmobConsentController.h"

#include <cstdio>

#include "engine/content/Content.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "monetization/AdsManager.h"
#include "monetization/MainThreadCallback.h"
#include "monetization/MonetizationLogger.h"
#include "services/ServiceRegistry.h"
#include "services/consent/IUserConsent.h"
#include "services/mobileads/IDefaultPreferences.h"

namespace game {

namespace {

constexpr const char* kPersonalizedKey = "UMP_isPersonalized";
constexpr const char* kEurAreaKey = "UMP_isEurArea";
constexpr const char* kInitializeAdsKey = "UMP_initializeAds";

std::shared_ptr<platform::IUserConsent> Module() {
    return platform::ServiceRegistry::Get<platform::IUserConsent>();
}

// A file that cannot be read and an entry that is missing or not a text both give an empty result
// with a warning, which GatherConsent takes as no test device, so a broken settings file does not
// stop the consent step.
std::string ReadTestDeviceId() {
    const std::string file = engine::Content::Root() + "/settings/consent.json";
    nlohmann::json doc;
    std::string error;
    if (!engine::ReadJsonFile(file, &doc, &error)) {
        engine::Debug::LogWarning("[AdmobConsentController] " + error + "; debug consent lists no test device");
        return {};
    }
    if (!doc.is_object() || !doc.contains("testDeviceHashedId") || !doc["testDeviceHashedId"].is_string()) {
        engine::Debug::LogWarning("[AdmobConsentController] " + file +
                                  ": 'testDeviceHashedId' is missing or not a text; debug consent lists no test device");
        return {};
    }
    return doc["testDeviceHashedId"].get<std::string>();
}

// %g drops trailing zeros: 10.0f becomes "10", where std::to_string would give "10.000000".
std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
    return buf;
}

}  // namespace

void AdmobConsentController::Reflect(engine::TypeBuilder<AdmobConsentController>&) {}
ENGINE_REGISTER_COMPONENT(AdmobConsentController);

bool AdmobConsentController::isPersonalized() { return engine::PlayerPrefs::GetInt(kPersonalizedKey, 1) == 1; }
bool AdmobConsentController::isEurArea() { return engine::PlayerPrefs::GetInt(kEurAreaKey, 0) == 1; }
bool AdmobConsentController::CanInitializeAds() const {
    return engine::PlayerPrefs::GetInt(kInitializeAdsKey, 0) == 1;
}

bool AdmobConsentController::PrivacyOptionsRequired() const {
    auto module = Module();
    return module && module->PrivacyOptionsRequirementStatus() == platform::PrivacyOptionsRequirement::Required;
}

std::string AdmobConsentController::ConsentStatusName() {
    auto module = Module();
    return platform::ConsentStatusName(module ? module->Status() : platform::ConsentStatus::Unknown);
}

void AdmobConsentController::Awake() { TestDeviceID = ReadTestDeviceId(); }

void AdmobConsentController::GatherConsent(bool debugConsent, bool targetUnderAge, Completion onComplete) {
    // The caller's callback runs first, so it still sees loading() as true.
    m_OnComplete = [this, caller = std::move(onComplete)](const std::optional<std::string>& error) {
        if (caller) caller(error);
        OwnCompletion();
    };
    // Raised before anything can complete. Without a module, Complete runs inside this call and
    // lowers the flag; raised afterwards, it would stay up and the wait would run to its limit.
    isLoading = true;
    platform::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = targetUnderAge;
    if (debugConsent) {
        platform::ConsentDebugSettings debug;
        debug.geography = platform::DebugGeography::EEA;
        if (!TestDeviceID.empty()) debug.testDeviceHashedIds.push_back(TestDeviceID);
        parameters.debugSettings = debug;
    }
    auto module = Module();
    if (!module) {
        Complete(std::string("Consent UpdateError : no consent module is installed"));
        return;
    }
    module->RequestConsentInfoUpdate(parameters,
                                     MainThreadCallback<std::optional<platform::ConsentError>>(
                                         this, &AdmobConsentController::OnUpdateResult));
}

void AdmobConsentController::OnUpdateResult(std::optional<platform::ConsentError> error) {
    if (error) {
        // A failed update leaves the saved EEA and personalisation flags at the last decision.
        Complete("Consent UpdateError : " + error->message);
        return;
    }
    CheckPurposeConsentAfterUpdate();
    auto module = Module();
    if (!module || module->CanRequestAds()) {
        Complete(std::nullopt);
        return;
    }
    // A person now has to read and answer a form, so the wait starts again from zero with 10
    // seconds instead of the initial 5.
    timeout = 0.0f;
    duration = 10.0f;
    // Keeps an app-open ad that finishes loading in the meantime from appearing over the form.
    if (AdsManager* kit = AdsManager::Instance()) kit->SetAppOpenAutoShow(false);
    module->LoadAndShowConsentFormIfRequired(MainThreadCallback<std::optional<platform::ConsentError>>(
        this, &AdmobConsentController::OnFormResult));
}

void AdmobConsentController::OnFormResult(std::optional<platform::ConsentError> error) {
    if (error) {
        Complete("Consent ShowError : " + error->message);
        return;
    }
    // The flags have to be written before Complete, because OwnCompletion compares them with the
    // decision already forwarded.
    CheckPurposeConsent();
    Complete(std::nullopt);
}

void AdmobConsentController::Complete(const std::optional<std::string>& error) {
    // The callback is kept after use, so an answer that arrives after the time-out completes again
    // and reaches the caller a second time.
    if (m_OnComplete) m_OnComplete(error);
}

void AdmobConsentController::OwnCompletion() {
    isLoading = false;
    // Set after an error or a time-out as well, so later start-ups do not wait for the answer.
    engine::PlayerPrefs::SetInt(kInitializeAdsKey, 1);
    // A completion after the start-up forwarded the decision (a late answer after the time-out,
    // a form answered later) sends the new decision on.
    AdsManager::ApplyConsentSettingsIfChanged();
}

engine::Coroutine AdmobConsentController::WaitForConsentForm() {
    while (isLoading) {
        // Unscaled time keeps the limit in real seconds when the game clock is slowed or paused.
        timeout = timeout + engine::Time::unscaledDeltaTime;
        if (timeout > duration) {
            // Without an answer in time the saved decision becomes outside the EEA and not
            // personalised. Both are written before Complete so that the completion works with
            // them; a later form answer overwrites them.
            engine::PlayerPrefs::SetInt(kEurAreaKey, 0);
            engine::PlayerPrefs::SetInt(kPersonalizedKey, 0);
            Complete("Consent Timeout : Failed to get consent info within " + Seconds(duration) + " seconds.");
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Runs apart from a gathering: isLoading and m_OnComplete stay untouched. Without a module the
// completion gets its error at once, inside this call.
void AdmobConsentController::ShowPrivacyOptionsForm(Completion onComplete) {
    auto module = Module();
    if (!module) {
        if (onComplete) onComplete(std::string("no consent module is installed"));
        return;
    }
    // The user may take any time to answer, so the callback holds a Ref and not a bare pointer to
    // this component.
    engine::Ref<AdmobConsentController> self(this);
    module->ShowPrivacyOptionsForm([self, onComplete](std::optional<platform::ConsentError> error) {
        PostToMainThread(self, [error, onComplete](AdmobConsentController& c) {
            if (error) {
                if (onComplete) onComplete(error->message);
                return;
            }
            c.CheckPurposeConsent();
            if (onComplete) onComplete(std::nullopt);
        });
    });
}

void AdmobConsentController::CheckPurposeConsent() {
    auto preferences = platform::ServiceRegistry::Get<platform::IDefaultPreferences>();
    const std::string purposes = preferences ? preferences->GetString("IABTCF_PurposeConsents", "") : "";
    const int gdprApplies = preferences ? preferences->GetInt("IABTCF_gdprApplies", 0) : 0;
    MonetizationLogger::Log("PurposeConsents = " + purposes + ", gdprApplies = " + std::to_string(gdprApplies));
    engine::PlayerPrefs::SetInt(kEurAreaKey, gdprApplies == 1 ? 1 : 0);
    bool personalized = false;
    // Index 9 is read below, so a text shorter than ten characters leaves personalisation off.
    if (purposes.size() >= 10) {
        std::string picked;
        // Purpose n stands at index n - 1, with '1' for given. "1111001011" yields "1111111" and
        // allows personalised ads; "1111000011" lacks purpose 7, yields "1111011" and does not.
        for (int i : {0, 1, 2, 3, 6, 8, 9}) picked += purposes[static_cast<std::size_t>(i)];
        personalized = CompareStringWithChars("1111111", picked);
    }
    engine::PlayerPrefs::SetInt(kPersonalizedKey, personalized ? 1 : 0);
}

void AdmobConsentController::CheckPurposeConsentAfterUpdate() {
    auto preferences = platform::ServiceRegistry::Get<platform::IDefaultPreferences>();
    // A missing entry or preferences service counts as 0, so the purposes are not read and only
    // the EEA flag is cleared.
    const int gdprApplies = preferences ? preferences->GetInt("IABTCF_gdprApplies", 0) : 0;
    // Outside the consent law there are no purposes to read: personalisation keeps its value.
    if (gdprApplies == 1)
        CheckPurposeConsent();
    else
        engine::PlayerPrefs::SetInt(kEurAreaKey, 0);
}

bool AdmobConsentController::CompareStringWithChars(const std::string& pattern, const std::string& chars) {
    return pattern.size() == chars.size() && pattern == chars;
}

}  // namespace game
