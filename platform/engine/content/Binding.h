#pragma once
// Persistent calls set in content (button clicks, slider changes, timeline signals, animation
// events): a target component, a method registered by name, and an optional constant argument.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;

using BindArg = std::variant<std::monostate, int, float, std::string, bool>;
enum class ArgKind { None, Int, Float, String, Bool };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component*, const BindArg&)> call;
};

struct PersistentCall {
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    std::optional<BindArg> constant;  // none: the event's own argument is passed
    std::string targetPath;           // for scene dumps
    std::string methodName;

    // A call whose target is gone does nothing.
    void Invoke(const BindArg& dynamic) const;
};

// Runs a persistent call; an exception out of it is logged with the target object's path.
void InvokeGuarded(const PersistentCall& call, const BindArg& dynamic);
// Runs a run-time listener; an exception out of it is logged with source's path.
void CallListenerGuarded(const GameObject* source, const std::function<void()>& call);

// An event with content-set persistent calls and run-time listeners, in that order.
template <class... Args>
class PersistentEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener l) {
        listeners_.push_back({++nextId_, std::move(l)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& e) { return e.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    const std::vector<PersistentCall>& persistent() const { return persistent_; }
    void AddPersistent(PersistentCall c) { persistent_.push_back(std::move(c)); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... a) const { InvokeFrom(nullptr, a...); }
    // source: the object whose event this is, named when a run-time listener throws. A throwing call
    // is logged and the next one still runs.
    void InvokeFrom(const GameObject* source, Args... a) const {
        BindArg dyn = ToArg(a...);
        auto persistent = persistent_;
        for (auto& p : persistent) InvokeGuarded(p, dyn);
        auto snapshot = listeners_;
        // A named reference, not a structured binding: clang 14 cannot capture those in a lambda.
        for (auto& entry : snapshot) {
            auto& l = entry.second;
            CallListenerGuarded(source, [&l, &a...] { l(a...); });
        }
    }

private:
    static BindArg ToArg() { return std::monostate{}; }
    template <class A>
    static BindArg ToArg(const A& a) {
        if constexpr (std::is_same_v<A, bool>)
            return a;
        else if constexpr (std::is_integral_v<A>)
            return static_cast<int>(a);
        else if constexpr (std::is_floating_point_v<A>)
            return static_cast<float>(a);
        else if constexpr (std::is_convertible_v<A, std::string>)
            return std::string(a);
        else
            return std::monostate{};
    }
    std::vector<PersistentCall> persistent_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace engine
