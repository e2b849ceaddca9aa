#include "engine/core/CallbackLists.h"

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"

namespace engine {
namespace {
constexpr std::uint8_t kListBits[CallbackLists::kCount] = {Component::kFixedUpdateBit, Component::kUpdateBit,
                                                           Component::kLateUpdateBit};
constexpr const char* kListNames[CallbackLists::kCount] = {"FixedUpdate", "Update", "LateUpdate"};
}

void CallbackLists::Register(Component* c) {
    for (int i = 0; i < kCount; ++i) {
        if ((c->unused_ & kListBits[i]) || c->listIndex_[i] >= 0) continue;
        c->listIndex_[i] = static_cast<int>(lists_[i].size());
        lists_[i].push_back(c);
    }
}

void CallbackLists::Unregister(Component* c) {
    for (int i = 0; i < kCount; ++i) {
        int idx = c->listIndex_[i];
        if (idx < 0) continue;
        lists_[i][static_cast<size_t>(idx)] = nullptr;
        c->listIndex_[i] = -1;
        dirty_[i] = true;
    }
}

void CallbackLists::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.emplace_back(c);
}

void CallbackLists::RunStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            CallGuarded(c->gameObject(), "Start", [c] { c->Start(); });
        }
    }
}

void CallbackLists::Run(List list) {
    auto& v = lists_[list];
    const std::uint8_t bit = kListBits[list];
    const size_t n = v.size();
    for (size_t k = 0; k < n; ++k) {
        Component* c = v[k];
        if (!c || !c->started_) continue;
        // Guarded by hand: the object is only looked up when a call throws, so the walk stays cheap.
        try {
            switch (list) {
                case kFixed: c->FixedUpdate(); break;
                case kUpdate: c->Update(); break;
                default: c->LateUpdate(); break;
            }
        } catch (...) {
            LogCallbackException(c->gameObject(), kListNames[list], std::current_exception());
        }
        if (v[k] == c && (c->unused_ & bit)) {
            v[k] = nullptr;
            c->listIndex_[list] = -1;
            dirty_[list] = true;
        }
    }
}

void CallbackLists::Compact() {
    for (int i = 0; i < kCount; ++i) {
        if (!dirty_[i]) continue;
        auto& v = lists_[i];
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r) {
            if (!v[r]) continue;
            v[r]->listIndex_[i] = static_cast<int>(w);
            v[w++] = v[r];
        }
        v.resize(w);
        dirty_[i] = false;
    }
}

void CallbackLists::Clear() {
    for (auto& v : lists_) v.clear();
    pendingStart_.clear();
}

}  // namespace engine
