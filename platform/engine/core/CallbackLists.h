#pragma once
// The per-callback lists the frame walks (FixedUpdate, Update, LateUpdate) and the components
// waiting for their Start. A component is only in a list whose callback it overrides, and only once
// started: a walk reads nothing but the list and the components it calls.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

class CallbackLists {
public:
    enum List { kFixed = 0, kUpdate = 1, kLate = 2, kCount = 3 };

    // Into every list it has not yet been found not to use; a component not yet started joins them
    // at its Start, in its place by enable order.
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);

    // Starts queued components that are still active and enabled (and those queued meanwhile).
    void RunStarts();
    // One callback for every started component in the list, in the order they were enabled.
    void Run(List list);
    // Closes the gaps left by components that left a list.
    void Compact();
    void Clear();

    // A base per-frame callback ran: the component leaves that list of the walk that called it, so
    // the walk itself reads nothing of a component after calling it.
    static void Unused(Component* c, List list);

private:
    struct Entries {
        std::vector<Component*> items;   // null: left during this frame
        std::vector<std::uint64_t> seqs;  // enable order of each item, ascending
        bool dirty = false;
    };
    template <int L>
    void RunList();
    void Insert(int list, Component* c, std::uint64_t seq);
    void Join(Component* c);

    static thread_local CallbackLists* walking_;  // the lists whose walk is running, if any

    Entries lists_[kCount];
    std::uint64_t seq_ = 0;
    std::vector<Ref<Component>> pendingStart_;
};

}  // namespace engine
