#pragma once
// How the simulated user answers a consent or privacy-options form.
#include <string>

namespace platform {

struct ConsentChoice {
    enum class Kind { AcceptAll, RejectAll, Custom, NoAnswer };
    Kind kind = Kind::AcceptAll;
    // With Custom: the purpose consents, one '0' or '1' per purpose, purpose 1 first.
    std::string purposes;

    static ConsentChoice AcceptAll() { return {Kind::AcceptAll, {}}; }
    static ConsentChoice RejectAll() { return {Kind::RejectAll, {}}; }
    static ConsentChoice Custom(std::string purposes) { return {Kind::Custom, std::move(purposes)}; }
    // The form stays up until a test answers it with SimulatedUserConsent::AnswerPendingForm.
    static ConsentChoice NoAnswer() { return {Kind::NoAnswer, {}}; }
};

}  // namespace platform
