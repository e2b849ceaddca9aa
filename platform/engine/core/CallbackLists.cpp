/*
 * Keeps the components that want per-frame callbacks in lists sorted by enable order, and walks
 * them. Register puts a started component straight into its lists; one not yet started is marked
 * pending and joins when RunStarts reaches it. Leaving a list only nulls the slot, so positions
 * stay valid during a walk, and Compact closes the gaps later. A component's listIndex_ and its
 * slot must always agree.
 */
#include "engine/core/CallbackLists.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"

namespace engine {
namespace {
// Indexed by List, so the order is fixed, update, late; the bit values themselves follow another
// order.
constexpr std::uint8_t kListBits[CallbackLists::kCount] = {Component::kFixedUpdateBit, Component::kUpdateBit,
                                                           Component::kLateUpdateBit};
constexpr const char* kListNames[CallbackLists::kCount] = {"FixedUpdate", "Update", "LateUpdate"};
// How far ahead a walk asks for the component it will call, so the call finds it in cache.
constexpr size_t kPrefetchAhead = 64;

// Destroyed, or on an object that is: its callbacks are over, Start included.
bool DestroyRequested(const Component* c) {
    if (c->IsDestroyRequested()) return true;
    for (const GameObject* g = c->gameObject(); g; g = g->ParentObject())
        if (g->IsDestroyRequested()) return true;
    return false;
}

template <int L>
void Call(Component* c) {
    if constexpr (L == CallbackLists::kFixed)
        c->FixedUpdate();
    else if constexpr (L == CallbackLists::kUpdate)
        c->Update();
    else
        c->LateUpdate();
}
}  // namespace

thread_local CallbackLists* CallbackLists::walking_ = nullptr;

// Reached from the base callbacks, which do not know which lists called them; walking_ supplies
// that.
void CallbackLists::Unused(Component* c, List list) {
    const std::uint8_t bit = kListBits[list];
    // Set even outside a walk, so later Register calls skip this list. An entry still in it goes
    // when the next walk reaches the base callback again.
    c->unused_ |= bit;
    CallbackLists* self = walking_;
    const int idx = c->listIndex_[list];
    if (!self || idx < 0) return;
    Entries& l = self->lists_[list];
    // The index may belong to other lists than the ones being walked, so the slot must really hold
    // this component before it is cleared.
    if (static_cast<size_t>(idx) >= l.items.size() || l.items[static_cast<size_t>(idx)] != c) return;
    l.items[static_cast<size_t>(idx)] = nullptr;
    c->listIndex_[list] = -1;
    l.dirty = true;
}

void CallbackLists::Register(Component* c) {
    const std::uint64_t seq = ++seq_;
    for (int i = 0; i < kCount; ++i) {
        const std::uint8_t bit = kListBits[i];
        // A component already in the list or pending for it keeps its place. One that was
        // unregistered gets the new number and goes to the end.
        if ((c->unused_ & bit) || c->listIndex_[i] >= 0 || (c->pendingLists_ & bit)) continue;
        if (c->started_) {
            Insert(i, c, seq);
        } else {
            c->pendingLists_ |= bit;
            c->listSeq_ = seq;
        }
    }
}

void CallbackLists::Unregister(Component* c) {
    // A component disabled before its Start must not join with its old enable order.
    c->pendingLists_ = 0;
    for (int i = 0; i < kCount; ++i) {
        int idx = c->listIndex_[i];
        if (idx < 0) continue;
        lists_[i].items[static_cast<size_t>(idx)] = nullptr;
        c->listIndex_[i] = -1;
        lists_[i].dirty = true;
    }
}

void CallbackLists::Insert(int list, Component* c, std::uint64_t seq) {
    Entries& l = lists_[list];
    if (l.seqs.empty() || l.seqs.back() < seq) {
        c->listIndex_[list] = static_cast<int>(l.items.size());
        l.items.push_back(c);
        l.seqs.push_back(seq);
        return;
    }
    // Started after a component enabled later than it: it takes its place by enable order.
    const size_t pos = static_cast<size_t>(std::lower_bound(l.seqs.begin(), l.seqs.end(), seq) - l.seqs.begin());
    l.items.insert(l.items.begin() + static_cast<std::ptrdiff_t>(pos), c);
    l.seqs.insert(l.seqs.begin() + static_cast<std::ptrdiff_t>(pos), seq);
    for (size_t j = pos; j < l.items.size(); ++j)
        if (l.items[j]) l.items[j]->listIndex_[list] = static_cast<int>(j);
}

void CallbackLists::Join(Component* c) {
    const std::uint8_t pending = c->pendingLists_;
    c->pendingLists_ = 0;
    for (int i = 0; i < kCount; ++i)
        if ((pending & kListBits[i]) && c->listIndex_[i] < 0) Insert(i, c, c->listSeq_);
}

void CallbackLists::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.emplace_back(c);
}

void CallbackLists::RunStarts() {
    while (!pendingStart_.empty()) {
        // Start may queue further components, so the batch is taken out first and the outer loop
        // repeats until nothing new was added.
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared before the checks, so a component skipped here because it is disabled can be
            // queued again.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled() || DestroyRequested(c)) continue;
            // Set before Start runs: if Start disables and re-enables the component, Register then
            // inserts it directly and QueueStart does not queue it twice.
            c->started_ = true;
            Join(c);
            CallGuarded(c->gameObject(), "Start", [c] { c->Start(); });
        }
    }
}

template <int L>
void CallbackLists::RunList() {
    auto& v = lists_[L].items;
    // Components appended during the walk lie beyond this count and wait for the next one. Slots
    // are read by index because appending may reallocate the vector.
    const size_t n = v.size();
    // Restored at the end, so a walk started from inside a callback hands back to the outer one.
    CallbackLists* const outer = walking_;
    walking_ = this;
    for (size_t k = 0; k < n; ++k) {
        // Removed entries are null until the walk compacts the list: only live ones are fetched ahead.
        if (k + kPrefetchAhead < n) {
            if (const char* ahead = reinterpret_cast<const char*>(v[k + kPrefetchAhead])) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
        }
        Component* c = v[k];
        if (!c) continue;
        // Guarded by hand: the object is only looked up when a call throws, so the walk stays cheap.
        try {
            Call<L>(c);
        } catch (...) {
            LogCallbackException(c->gameObject(), kListNames[L], std::current_exception());
        }
    }
    walking_ = outer;
}

void CallbackLists::Run(List list) {
    switch (list) {
        case kFixed: RunList<kFixed>(); break;
        case kUpdate: RunList<kUpdate>(); break;
        default: RunList<kLate>(); break;
    }
}

// Items {A, null, C} with seqs {1, 2, 3} become {A, C} and {1, 3}, and C's index drops from 2 to
// 1. Call it between walks, since a running walk holds its own position and count.
void CallbackLists::Compact() {
    for (int i = 0; i < kCount; ++i) {
        Entries& l = lists_[i];
        if (!l.dirty) continue;
        size_t w = 0;
        for (size_t r = 0; r < l.items.size(); ++r) {
            if (!l.items[r]) continue;
            l.items[r]->listIndex_[i] = static_cast<int>(w);
            l.seqs[w] = l.seqs[r];
            l.items[w++] = l.items[r];
        }
        l.items.resize(w);
        l.seqs.resize(w);
        l.dirty = false;
    }
}

void CallbackLists::Clear() {
    for (auto& l : lists_) {
        l.items.clear();
        l.seqs.clear();
    }
    pendingStart_.clear();
}

}  // namespace engine
