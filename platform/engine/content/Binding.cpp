/*
 * Passes content-bound calls and run-time listeners through CallGuarded with a label for the log;
 * a bound call whose target is gone is dropped first.
 */
#include "engine/content/Binding.h"

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"

namespace engine {

void InvokeGuarded(const PersistentCall& call, const BindArg& dynamic) {
    const Component* c = call.target.get();
    if (!c) return;
    CallGuarded(c->gameObject(), "bound method '" + call.methodName + "'", [&] { call.Invoke(dynamic); });
}

void CallListenerGuarded(const GameObject* source, const std::function<void()>& call) {
    CallGuarded(source, "listener", call);
}

}  // namespace engine
