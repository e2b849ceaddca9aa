#pragma once
// The user-consent module of the mobile-ads SDK. Every callback arrives on the module's own thread.
#include <memory>

#include "services/consent/ConsentRequestParameters.h"
#include "services/consent/ConsentStatus.h"
#include "services/consent/IConsentForm.h"

namespace platform {

class IUserConsent {
public:
    virtual ~IUserConsent() = default;

    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback onDone) = 0;
    virtual bool CanRequestAds() const = 0;
    virtual ConsentStatus Status() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const = 0;

    // Calls back with no error at once when no form is required.
    virtual void LoadAndShowConsentFormIfRequired(ConsentCallback onDone) = 0;
    // Exactly one of form and error is set.
    virtual void LoadConsentForm(
        std::function<void(std::shared_ptr<IConsentForm> form, std::optional<ConsentError> error)> onLoaded) = 0;
    virtual void ShowPrivacyOptionsForm(ConsentCallback onDone) = 0;

    // Forgets the consent given on this device.
    virtual void Reset() = 0;
};

}  // namespace platform
