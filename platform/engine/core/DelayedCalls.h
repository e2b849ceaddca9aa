#pragma once
// Calls due after a delay in game seconds (once or repeating), keyed by owner and method name.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

class DelayedCalls {
public:
    // rate < 0: once.
    void Add(Component* owner, std::string_view name, double due, float rate, std::function<void()> fn);
    // all: every call of owner, whatever its name.
    void Cancel(const Component* owner, std::string_view name, bool all);
    bool IsPending(const Component* owner, std::string_view name, bool any) const;
    // Runs the calls due by gameTime in order of due time, then of request.
    void RunDue(double gameTime);
    void Clear() { calls_.clear(); }

private:
    struct Entry {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        double due;
        float rate;
        std::function<void()> fn;
        bool cancelled = false;
        std::uint64_t seq;
    };
    // Marks a call done and takes it off its owner's count.
    void Drop(Entry& e);

    std::vector<Entry> calls_;  // in order of seq
    std::uint64_t seq_ = 0;
};

}  // namespace engine
