/*
 * Holds the registered reset functions in a mutex-guarded list and runs them in registration
 * order.
 */
#include "engine/core/Statics.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    // Created on first use, so static initialisers elsewhere can register in whatever order they
    // run.
    static std::vector<std::function<void()>> r;
    return r;
}
std::mutex& ResetMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void RegisterStaticReset(std::function<void()> reset) {
    std::lock_guard lock(ResetMutex());
    Resets().push_back(std::move(reset));
}

void ResetStatics() {
    std::vector<std::function<void()>> copy;
    {
        std::lock_guard lock(ResetMutex());
        // Resets run from a copy with the lock released, so one may register another without
        // deadlock; the newcomer first runs at the next ResetStatics.
        copy = Resets();
    }
    for (auto& r : copy) r();
}

}  // namespace engine
