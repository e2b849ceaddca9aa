#pragma once
// A loaded consent form; Show calls back (on the consent module's thread) once the user has answered.
#include <functional>
#include <optional>

#include "services/consent/ConsentError.h"

namespace platform {

using ConsentCallback = std::function<void(std::optional<ConsentError> error)>;

class IConsentForm {
public:
    virtual ~IConsentForm() = default;
    virtual void Show(ConsentCallback onDismissed) = 0;
};

}  // namespace platform
