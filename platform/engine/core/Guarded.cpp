/*
 * Joins the callback's label, the owner's scene path and the exception's text into one line and
 * logs it.
 */
#include "engine/core/Guarded.h"

namespace engine {

void LogCallbackException(const GameObject* owner, std::string_view what, std::exception_ptr error) {
    std::string line(what);
    line += " on '";
    line += owner ? owner->Path() : std::string("(no object)");
    line += "' threw: ";
    line += Debug::Describe(error);
    Debug::LogException(line);
}

}  // namespace engine
