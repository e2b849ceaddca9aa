#pragma once
// What the mobile-ads SDK reports when its initialisation completes: one status per adapter.
#include <map>
#include <string>

namespace platform {

struct AdapterStatus {
    enum class State { NotReady, Ready };
    State state = State::NotReady;
    std::string description;
    int latencyMillis = 0;
};

struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

}  // namespace platform
