#pragma once
// Runs one action at once on the calling thread and reports, never rethrows, its exception.
#include <functional>

namespace game {

class SafeCallback {
public:
    SafeCallback() = delete;
    static void Execute(const std::function<void()>& action);
};

}  // namespace game
