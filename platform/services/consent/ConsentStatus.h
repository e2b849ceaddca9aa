#pragma once
// The consent module's view of the user's consent, and of the privacy-options entry point.
namespace platform {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

inline const char* ConsentStatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

enum class PrivacyOptionsRequirement { Unknown, NotRequired, Required };

}  // namespace platform
