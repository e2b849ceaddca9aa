#pragma once
// The outcome of a messaging-token request. The token is a secret of the device: callers must not
// log, trace or store it.
#include <string>

namespace platform {

struct TokenResult {
    enum class Outcome { Succeeded, Failed, Cancelled };

    Outcome outcome = Outcome::Failed;
    std::string token;  // only with Succeeded
    std::string error;  // the failure's text, possibly empty
};

}  // namespace platform
