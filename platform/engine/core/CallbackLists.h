#pragma once
// The per-callback lists the frame walks (FixedUpdate, Update, LateUpdate) and the components
// waiting for their Start. A component is only in a list whose callback it overrides.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

class CallbackLists {
public:
    enum List { kFixed = 0, kUpdate = 1, kLate = 2, kCount = 3 };

    // Into every list it has not yet been found not to use.
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);

    // Starts queued components that are still active and enabled (and those queued meanwhile).
    void RunStarts();
    // One callback for every started component in the list, in the order they were registered.
    void Run(List list);
    // Closes the gaps left by components that left a list.
    void Compact();
    void Clear();

private:
    std::vector<Component*> lists_[kCount];
    bool dirty_[kCount] = {false, false, false};
    std::vector<Ref<Component>> pendingStart_;
};

}  // namespace engine
