/*
 * Simulates the consent flow: an update settles whether the device counts as inside the EEA, a
 * form collects the answer, and the answer is stored in the preferences. Until an update has
 * succeeded, form requests end in an error. Public calls decide their outcome under the mutex and
 * post the callback to the worker, where delayed state changes are applied too. The ways of
 * showing a form meet in PresentForm, and the answers meet in ApplyChoice. The mutex is released
 * before callbacks run, so they may call back into the module.
 */
#include "services/consent/SimulatedUserConsent.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"

namespace platform {
namespace {

// Carries no state of its own; whether showing succeeds is decided by PresentForm at the time of
// Show. Once the module is gone, Show does nothing and does not call back.
class SimulatedConsentForm final : public IConsentForm {
public:
    explicit SimulatedConsentForm(std::weak_ptr<SimulatedUserConsent> module) : module_(std::move(module)) {}
    void Show(ConsentCallback onDismissed) override {
        if (auto module = module_.lock()) module->PresentForm(std::move(onDismissed));
    }

private:
    std::weak_ptr<SimulatedUserConsent> module_;
};

ConsentError NotUpdated() {
    return {ConsentErrorCode::InvalidOperation, "Consent information has not been updated yet"};
}

}  // namespace

// Without preferences from the caller a fresh set is created, so preferences_ can be used without
// null checks. The stored purposes key alone marks an earlier answer, and a refusal counts as one.
// The status still starts from its default until an update runs.
SimulatedUserConsent::SimulatedUserConsent(UserConsentSettings settings)
    : settings_(std::move(settings)),
      preferences_(settings_.preferences ? settings_.preferences
                                         : std::make_shared<SimulatedDefaultPreferences>()),
      random_(settings_.seed),
      region_(settings_.region),
      worker_("UserConsent", settings_.time) {
    // An answer given in an earlier run is still in the preferences: the device remembers it.
    consentGiven_ = preferences_->GetString(kPurposeConsentsKey).has_value();
}

// Posted jobs use a plain this pointer, so the worker must stop before the members are destroyed.
SimulatedUserConsent::~SimulatedUserConsent() { worker_.Stop(); }

// Reads region_ without locking, so the caller must hold mutex_. A debug geography wins only on a
// listed device: with region_ NotEEA and geography EEA, a listed device gives true and an unlisted
// one logs the warning and gives false.
bool SimulatedUserConsent::InEeaFor(const ConsentRequestParameters& parameters) const {
    if (parameters.debugSettings && parameters.debugSettings->geography != DebugGeography::Disabled) {
        const auto& ids = parameters.debugSettings->testDeviceHashedIds;
        if (std::find(ids.begin(), ids.end(), settings_.deviceHashedId) != ids.end())
            return parameters.debugSettings->geography == DebugGeography::EEA;
        engine::Debug::LogWarning(
            "UserConsent: debug geography ignored; to use it on this device add its hashed id to the test "
            "devices: " +
            settings_.deviceHashedId);
    }
    return region_ == ConsentRegion::EEA;
}

void SimulatedUserConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                                    ConsentCallback onDone) {
    std::chrono::milliseconds latency;
    std::optional<ConsentError> failure;
    bool inEea;
    {
        std::lock_guard lock(mutex_);
        lastParameters_ = parameters;
        // The delay is drawn even for an update that will fail, so queued failures do not shift
        // the later random draws.
        latency = settings_.updateLatency.Draw(random_);
        if (!updateFailures_.empty()) {
            failure = updateFailures_.front();
            updateFailures_.pop_front();
        }
        inEea = InEeaFor(parameters);
    }
    // A queued failure takes precedence over the connectivity check, which is made when the update
    // is requested, not when its answer falls due.
    if (!failure && settings_.connectivity &&
        settings_.connectivity->Reachability() == NetworkReachability::NotReachable)
        failure = ConsentError{ConsentErrorCode::Internet, "Error making request: the internet is not reachable"};
    worker_.PostAfter(latency, [this, failure, inEea, onDone] {
        // A failed update leaves the status and the preferences as they were, so an earlier
        // success stays valid.
        if (!failure) {
            {
                std::lock_guard lock(mutex_);
                updated_ = true;
                inEea_ = inEea;
                // consentGiven_ is read on delivery, so an answer given during the delay already
                // counts and yields Obtained.
                status_ = !inEea ? ConsentStatus::NotRequired
                                 : (consentGiven_ ? ConsentStatus::Obtained : ConsentStatus::Required);
            }
            preferences_->SetInt(kGdprAppliesKey, inEea ? 1 : 0);
        }
        // Status() locks mutex_, so this has to come after the locked block has closed.
        engine::trace::Emit("consent", {{"step", "update"},
                                        {"ok", !failure.has_value()},
                                        {"eea", inEea},
                                        {"status", ConsentStatusName(Status())}});
        if (onDone) onDone(failure);
    });
}

// Obtained means answered, not agreed: after RejectAll this is true as well, and only the stored
// purposes tell the two apart.
bool SimulatedUserConsent::CanRequestAds() const {
    std::lock_guard lock(mutex_);
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

ConsentStatus SimulatedUserConsent::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool SimulatedUserConsent::IsConsentFormAvailable() const {
    std::lock_guard lock(mutex_);
    return updated_ && inEea_;
}

// Inside the EEA this stays Required after the user has answered, so that the choice can be
// changed later.
PrivacyOptionsRequirement SimulatedUserConsent::PrivacyOptionsRequirementStatus() const {
    std::lock_guard lock(mutex_);
    if (!updated_) return PrivacyOptionsRequirement::Unknown;
    return inEea_ ? PrivacyOptionsRequirement::Required : PrivacyOptionsRequirement::NotRequired;
}

void SimulatedUserConsent::LoadAndShowConsentFormIfRequired(ConsentCallback onDone) {
    std::optional<ConsentError> error;
    bool required = false;
    {
        std::lock_guard lock(mutex_);
        if (!updated_)
            error = NotUpdated();
        else
            required = status_ == ConsentStatus::Required;
    }
    // PresentForm locks mutex_ itself, so it is called only after the lock above is released. When
    // no form is needed, error is empty and the callback reports success from the worker.
    if (required) return PresentForm(std::move(onDone));
    worker_.Post([onDone, error] {
        if (onDone) onDone(error);
    });
}

void SimulatedUserConsent::LoadConsentForm(
    std::function<void(std::shared_ptr<IConsentForm> form, std::optional<ConsentError> error)> onLoaded) {
    std::optional<ConsentError> error;
    std::chrono::milliseconds latency;
    {
        std::lock_guard lock(mutex_);
        latency = settings_.formLoadLatency.Draw(random_);
        if (!updated_)
            error = NotUpdated();
        else if (!inEea_)
            error = ConsentError{ConsentErrorCode::InvalidOperation, "No consent form is available"};
    }
    // A weak pointer keeps a loaded form from prolonging the module's life. It is only usable if
    // the module is owned by a shared_ptr.
    std::weak_ptr<SimulatedUserConsent> self = weak_from_this();
    worker_.PostAfter(latency, [self, error, onLoaded] {
        if (!onLoaded) return;
        if (error) return onLoaded(nullptr, error);
        onLoaded(std::make_shared<SimulatedConsentForm>(self), std::nullopt);
    });
}

void SimulatedUserConsent::ShowPrivacyOptionsForm(ConsentCallback onDone) {
    std::optional<ConsentError> error;
    {
        std::lock_guard lock(mutex_);
        if (!updated_)
            error = NotUpdated();
        else if (!inEea_)
            error = ConsentError{ConsentErrorCode::InvalidOperation, "Privacy options are not required"};
    }
    if (!error) return PresentForm(std::move(onDone));
    worker_.Post([onDone, error] {
        if (onDone) onDone(error);
    });
}

void SimulatedUserConsent::PresentForm(ConsentCallback onDone) {
    std::optional<ConsentError> error;
    ConsentChoice choice;
    std::chrono::milliseconds latency;
    {
        std::lock_guard lock(mutex_);
        latency = settings_.formLoadLatency.Draw(random_);
        // Queued failures are used up first, even while another form is showing, and do not count
        // in formsShown_.
        if (!formFailures_.empty()) {
            error = formFailures_.front();
            formFailures_.pop_front();
        } else if (formShowing_) {
            error = ConsentError{ConsentErrorCode::InvalidOperation, "A form is already on screen"};
        } else {
            // Checked and set under one lock, so two simultaneous calls cannot both put up a form.
            formShowing_ = true;
            ++formsShown_;
            choice = choice_;
            // No job is posted in this case: the callback is parked until AnswerPendingForm takes
            // it or Reset drops it.
            if (choice.kind == ConsentChoice::Kind::NoAnswer) {
                pendingForm_ = std::move(onDone);
                engine::trace::Emit("consent", {{"step", "form_shown"}});
                return;
            }
        }
    }
    if (error) {
        worker_.PostAfter(latency, [onDone, error] {
            if (onDone) onDone(error);
        });
        return;
    }
    // The load delay and the user's thinking time add up: 200 ms and 300 ms would bring the answer
    // after 500 ms. The choice was copied when the form was presented, so a later SetUserChoice
    // does not alter it.
    worker_.PostAfter(latency + settings_.userAnswersAfter, [this, choice, onDone] {
        ApplyChoice(choice);
        if (onDone) onDone(std::nullopt);
    });
}

// Must be called without mutex_ held. Callers run it before their callback, so the callback
// already finds the new status and preferences. Custom purposes are stored as given: "101"
// consents to purposes 1 and 3 but not 2.
void SimulatedUserConsent::ApplyChoice(const ConsentChoice& choice) {
    engine::trace::Emit("consent", {{"step", "answer"},
                                    {"choice", choice.kind == ConsentChoice::Kind::AcceptAll   ? "accept"
                                               : choice.kind == ConsentChoice::Kind::RejectAll ? "refuse"
                                                                                               : "custom"}});
    std::string purposes = choice.kind == ConsentChoice::Kind::AcceptAll   ? kAllPurposes
                           : choice.kind == ConsentChoice::Kind::RejectAll ? kNoPurposes
                                                                           : choice.purposes;
    {
        std::lock_guard lock(mutex_);
        formShowing_ = false;
        consentGiven_ = true;
        status_ = ConsentStatus::Obtained;
    }
    preferences_->SetInt(kGdprAppliesKey, 1);
    preferences_->SetString(kPurposeConsentsKey, purposes);
}

bool SimulatedUserConsent::AnswerPendingForm(ConsentChoice choice) {
    ConsentCallback onDone;
    {
        std::lock_guard lock(mutex_);
        if (!pendingForm_) return false;
        onDone = std::move(pendingForm_);
        // A moved-from std::function has an unspecified value; clearing it makes a second answer
        // return false.
        pendingForm_ = nullptr;
    }
    // An answer has to close the form, so NoAnswer is taken as acceptance here.
    if (choice.kind == ConsentChoice::Kind::NoAnswer) choice = ConsentChoice::AcceptAll();
    worker_.Post([this, choice, onDone] {
        ApplyChoice(choice);
        onDone(std::nullopt);
    });
    return true;
}

void SimulatedUserConsent::Reset() {
    // Declared outside the locked block so that the callback's captures are destroyed after the
    // mutex is released. The callback itself is not run.
    ConsentCallback dropped;
    {
        std::lock_guard lock(mutex_);
        updated_ = false;
        inEea_ = false;
        consentGiven_ = false;
        status_ = ConsentStatus::Unknown;
        formShowing_ = false;
        dropped = std::move(pendingForm_);
        pendingForm_ = nullptr;
    }
    preferences_->Remove(kGdprAppliesKey);
    preferences_->Remove(kPurposeConsentsKey);
}

// Applies to forms presented from now on; one already waiting needs AnswerPendingForm.
void SimulatedUserConsent::SetUserChoice(ConsentChoice choice) {
    std::lock_guard lock(mutex_);
    choice_ = std::move(choice);
}

bool SimulatedUserConsent::HasPendingForm() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(pendingForm_);
}

// Also true while a form is loading or its automatic answer is due, when HasPendingForm is false.
bool SimulatedUserConsent::IsFormShowing() const {
    std::lock_guard lock(mutex_);
    return formShowing_;
}

// Counts forms since construction; Reset does not set it back to zero.
int SimulatedUserConsent::FormsShown() const {
    std::lock_guard lock(mutex_);
    return formsShown_;
}

// Status and form availability change only when a later update succeeds.
void SimulatedUserConsent::SetRegion(ConsentRegion region) {
    std::lock_guard lock(mutex_);
    region_ = region;
}

// Each queued error fails one update, in the order added.
void SimulatedUserConsent::FailNextUpdate(ConsentError error) {
    std::lock_guard lock(mutex_);
    updateFailures_.push_back(std::move(error));
}

// Used up when a form is presented, so a form from LoadConsentForm still loads and fails at Show.
void SimulatedUserConsent::FailNextForm(ConsentError error) {
    std::lock_guard lock(mutex_);
    formFailures_.push_back(std::move(error));
}

// Empty before the first update request; requests that fail are recorded too.
std::optional<ConsentRequestParameters> SimulatedUserConsent::LastParameters() const {
    std::lock_guard lock(mutex_);
    return lastParameters_;
}

}  // namespace platform
