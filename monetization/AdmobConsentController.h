#pragma once
// The consent step: asks the consent module whether consent must be gathered, shows its form when
// required and keeps the decision (EEA, personalised ads) in the saved flags every ad request reads.
// The module answers on its own thread; every answer is handled on the main thread, through the
// dispatcher, so the flag writes and the calls into the ad manager happen there.
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "services/consent/ConsentError.h"

namespace game {

class AdmobConsentController final : public engine::Component {
    ENGINE_COMPONENT(AdmobConsentController)
public:
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    // "UMP_isPersonalized", 1 when absent.
    static bool isPersonalized();
    // "UMP_isEurArea", 0 when absent.
    static bool isEurArea();
    // "UMP_initializeAds" is 1: a gathering has completed once, so the start-up need not wait.
    bool CanInitializeAds() const;
    // The consent module reports the privacy options as required.
    bool PrivacyOptionsRequired() const;
    // The module's consent status by name ("Unknown" without a module).
    static std::string ConsentStatusName();

    // Starts a gathering; onComplete runs on the main thread, once per completion.
    void GatherConsent(bool debugConsent, bool targetUnderAge, Completion onComplete);
    // Ends when the gathering has completed or its time limit has passed.
    engine::Coroutine WaitForConsentForm();
    // The privacy-options form; the completion runs on the main thread.
    void ShowPrivacyOptionsForm(Completion onComplete);

    // The purpose check: the EEA flag from "IABTCF_gdprApplies", personalisation from
    // "IABTCF_PurposeConsents" (purposes 1, 2, 3, 4, 7, 9 and 10 all given).
    void CheckPurposeConsent();
    static bool CompareStringWithChars(const std::string& pattern, const std::string& chars);

    void Awake() override;

    // --- state, readable by tests ---
    const std::string& testDeviceId() const { return TestDeviceID; }
    bool loading() const { return isLoading.load(); }
    float waitLimit() const { return duration.load(); }

private:
    void OnUpdateResult(std::optional<platform::ConsentError> error);
    void OnFormResult(std::optional<platform::ConsentError> error);
    void Complete(const std::optional<std::string>& error);
    void OwnCompletion();
    // Only what the update can tell without a form: the EEA flag, and where the consent law
    // applies the purposes too (so a refusal given earlier is honoured).
    void CheckPurposeConsentAfterUpdate();

    // The developer's test device (content/settings/consent.json), sent only with debugConsent.
    std::string TestDeviceID;
    // Read by the per-frame wait, written by the completion: atomic, so no order is assumed.
    std::atomic<float> timeout{0.0f};
    std::atomic<float> duration{5.0f};
    std::atomic<bool> isLoading{false};
    Completion m_OnComplete;
};

}  // namespace game
