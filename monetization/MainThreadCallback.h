#pragma once
// The kit's road from an SDK thread to a scene object: the work is posted to the dispatcher and
// runs in its drain on the main thread, and only if the object is still alive by then.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "monetization/ThreadDispatcher.h"

namespace game {

// Any thread; target must have been taken on the main thread. work is called as work(T&).
template <class T, class F>
void PostToMainThread(const engine::Ref<T>& target, F work) {
    ThreadDispatcher::Enqueue([target, work = std::move(work)]() mutable {
        if (T* t = target.get()) std::invoke(work, *t);
    });
}

// Made on the main thread; a callback for an SDK thread that posts work(T&, args...) with copies
// of the arguments it was called with. work may be a member function of T.
template <class... Args, class T, class F>
std::function<void(Args...)> MainThreadCallback(T* target, F work) {
    return [self = engine::Ref<T>(target), work = std::move(work)](Args... args) {
        PostToMainThread(
            self, [work, ... a = std::decay_t<Args>(args)](T& t) mutable { std::invoke(work, t, a...); });
    };
}

}  // namespace game
