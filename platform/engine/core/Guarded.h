#pragma once
// One road for calling game code from the engine: an exception out of a callback is logged with the
// object's path and stops there, so the frame goes on and the next component still gets its call.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

// Logs "<what> on '<path>' threw: <message>" as an exception line.
void LogCallbackException(const GameObject* owner, std::string_view what, std::exception_ptr error);

template <class F>
void CallGuarded(const GameObject* owner, std::string_view what, F&& call) {
    try {
        std::forward<F>(call)();
    } catch (...) {
        LogCallbackException(owner, what, std::current_exception());
    }
}

}  // namespace engine
