#pragma once
// Stand-in for the consent module. Inside the EEA (the device's region, or the debug geography on a
// listed test device) consent is required until a form is answered; answers write the standard
// consent keys to the default preferences. Callbacks arrive on its own worker thread.
// Create it with std::make_shared: the forms it hands out refer back to it weakly.
#include <deque>
#include <memory>
#include <mutex>

#include "services/consent/ConsentChoice.h"
#include "services/consent/IUserConsent.h"
#include "services/SeededRandom.h"
#include "services/consent/UserConsentSettings.h"

namespace platform {

class SimulatedUserConsent final : public IUserConsent, public std::enable_shared_from_this<SimulatedUserConsent> {
public:
    // The standard keys, and the purpose text of an accept-all and of a reject-all answer.
    static constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";
    static constexpr const char* kPurposeConsentsKey = "IABTCF_PurposeConsents";
    static constexpr const char* kAllPurposes = "11111111111";
    static constexpr const char* kNoPurposes = "00000000000";

    explicit SimulatedUserConsent(UserConsentSettings settings = {});
    ~SimulatedUserConsent() override;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback onDone) override;
    bool CanRequestAds() const override;
    ConsentStatus Status() const override;
    bool IsConsentFormAvailable() const override;
    PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const override;
    void LoadAndShowConsentFormIfRequired(ConsentCallback onDone) override;
    void LoadConsentForm(
        std::function<void(std::shared_ptr<IConsentForm> form, std::optional<ConsentError> error)> onLoaded) override;
    void ShowPrivacyOptionsForm(ConsentCallback onDone) override;
    void Reset() override;

    // --- hooks ---
    SdkWorker& Worker() { return worker_; }
    const std::shared_ptr<SimulatedDefaultPreferences>& Preferences() const { return preferences_; }
    // How the user answers forms from now on (accept all at first).
    void SetUserChoice(ConsentChoice choice);
    // Answers a form left up by a NoAnswer choice; false when none is up.
    bool AnswerPendingForm(ConsentChoice choice);
    // A form is up waiting for AnswerPendingForm (the user's tap).
    bool HasPendingForm() const;
    bool IsFormShowing() const;
    int FormsShown() const;
    void SetRegion(ConsentRegion region);
    // The next update, or the next form, fails with this error.
    void FailNextUpdate(ConsentError error);
    void FailNextForm(ConsentError error);
    std::optional<ConsentRequestParameters> LastParameters() const;

    // Used by the forms it hands out.
    void PresentForm(ConsentCallback onDone);

private:
    void ApplyChoice(const ConsentChoice& choice);
    bool InEeaFor(const ConsentRequestParameters& parameters) const;

    UserConsentSettings settings_;
    std::shared_ptr<SimulatedDefaultPreferences> preferences_;
    mutable std::mutex mutex_;
    SeededRandom random_;
    ConsentRegion region_;
    std::optional<ConsentRequestParameters> lastParameters_;
    bool updated_ = false;
    bool inEea_ = false;
    bool consentGiven_ = false;
    ConsentStatus status_ = ConsentStatus::Unknown;
    ConsentChoice choice_ = ConsentChoice::AcceptAll();
    bool formShowing_ = false;
    int formsShown_ = 0;
    ConsentCallback pendingForm_;
    std::deque<ConsentError> updateFailures_;
    std::deque<ConsentError> formFailures_;
    SdkWorker worker_;  // last: stopped before the rest goes
};

}  // namespace platform
