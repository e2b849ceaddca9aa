#pragma once
// An error of the consent module: a code and a message.
#include <string>

namespace platform {

enum class ConsentErrorCode : int { Internal = 1, Internet = 2, InvalidOperation = 3, TimedOut = 4 };

struct ConsentError {
    ConsentErrorCode code = ConsentErrorCode::Internal;
    std::string message;
};

}  // namespace platform
