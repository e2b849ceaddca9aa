#pragma once
// Process-wide statics (singletons, static events) register a reset here so that every new
// Engine, in particular in tests, starts from a clean slate.
#include <functional>

namespace engine {

void RegisterStaticReset(std::function<void()> reset);
void ResetStatics();

struct StaticReset {
    explicit StaticReset(std::function<void()> reset) { RegisterStaticReset(std::move(reset)); }
};

}  // namespace engine
