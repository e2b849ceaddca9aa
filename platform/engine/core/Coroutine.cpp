/*
 * Hands suspended sequences to the running engine: an awaiter passes the state kept in the promise
 * to Engine::Current(), which records what the sequence waits on. A Coroutine owns its frame until
 * release() gives it away, and from then on its destructor has nothing to free.
 */
#include "engine/core/Coroutine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"

namespace engine {

void Coroutine::promise_type::unhandled_exception() {
    // A throwing sequence ends, logged with its owner's path; the frame loop goes on.
    const Component* owner = state ? state->owner.get() : nullptr;
    const GameObject* go = owner ? owner->gameObject() : nullptr;
    std::string line = "Exception in coroutine on '";
    line += go ? go->Path() : std::string("(no object)");
    line += "': ";
    line += Debug::Describe(std::current_exception());
    Debug::LogException(line);
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        // The frame held so far is destroyed before its handle is overwritten, as nothing else
        // would free it.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_) handle_.destroy();
}

bool Coroutine::Awaiter::await_suspend(Handle parent) {
    // False lets the parent go on at once; true leaves it suspended until the child ends.
    return Engine::Current().StartNested(parent.promise().state, child);
}

bool CoroutineHandle::done() const {
    auto s = state_.lock();
    // An expired state counts as done, and so does a default-made handle.
    return !s || s->done;
}

bool CoroutineHandle::Awaiter::await_ready() const noexcept {
    auto s = target.lock();
    return !s || s->done;
}

void CoroutineHandle::Awaiter::await_suspend(Coroutine::Handle h) {
    Engine::Current().WaitOnHandle(h.promise().state, target);
}

namespace detail {
void SetWait(Coroutine::Handle h, WaitKind kind, double value, std::function<bool()> pred,
             std::shared_ptr<AsyncOperation> op) {
    Engine::Current().SetWait(h.promise().state, kind, value, std::move(pred), std::move(op));
}
}  // namespace detail

}  // namespace engine
