/*
 * Keeps one shared state per started sequence and resumes it when its wait is met. Starting runs
 * the first segment at once; within a segment an awaiter records the next wait, and the frame's
 * resume calls later pick the states whose wait has come. A sequence ends in Finish, which frees
 * its frame and wakes a parent or waiters, while its state stays listed until DropFinished.
 */
#include "engine/core/CoroutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

CoroutineHandle CoroutineScheduler::Start(Component* owner, Coroutine co) {
    auto s = std::make_shared<CoroutineState>();
    s->handle = co.release();
    // Set before the first resume, because the awaiters find their state through this pointer.
    s->handle.promise().state = s.get();
    s->owner = Ref<Component>(owner);
    if (owner) ++owner->coroutineCount_;
    s->self = s;
    coroutines_.push_back(s);
    Resume(s);
    return CoroutineHandle(s);
}

bool CoroutineScheduler::StartNested(CoroutineState* parent, Coroutine::Handle child) {
    auto s = std::make_shared<CoroutineState>();
    s->handle = child;
    s->handle.promise().state = s.get();
    s->owner = parent->owner;
    if (Component* owner = s->owner.get()) ++owner->coroutineCount_;
    s->self = s;
    s->parent = parent->self;
    parent->child = s;
    coroutines_.push_back(s);
    Resume(s);
    // The parent's wait is still None while the child's first segment runs, so a child that ends
    // in it does not resume the parent; the false below does.
    if (s->done) {
        parent->child.reset();
        return false;  // ran to its end at once: the parent goes on without suspending
    }
    parent->wait = WaitKind::Child;
    return true;
}

void CoroutineScheduler::SetWait(CoroutineState* s, WaitKind kind, double value, std::function<bool()> pred,
                                 std::shared_ptr<AsyncOperation> op, const WaitClock& now) {
    s->wait = kind;
    // ResumeFrameWaits skips a wait set in the current frame, so NextFrame set in frame 7 is met
    // in frame 8 at the earliest.
    s->frameSet = now.frame;
    s->pred = std::move(pred);
    s->op = std::move(op);
    if (kind == WaitKind::Seconds)
        s->until = now.gameTime + value;
    else if (kind == WaitKind::Realtime)
        s->until = now.realTime + value;
}

void CoroutineScheduler::WaitOnHandle(CoroutineState* s, std::weak_ptr<CoroutineState> target) {
    s->wait = WaitKind::Handle;
    s->target = target;
    if (auto t = target.lock()) t->waiters.push_back(s->self);
}

void CoroutineScheduler::Resume(std::shared_ptr<CoroutineState> s) {
    if (s->done || s->running || !s->handle) return;
    if (s->stopped || !s->owner) {
        Finish(s.get());
        return;
    }
    // Cleared before the segment runs, because the segment records the next wait itself.
    s->wait = WaitKind::None;
    s->running = true;
    s->handle.resume();
    s->running = false;
    // A stop made from inside the segment only sets the flag; the frame can be destroyed now that
    // it is no longer executing.
    if (s->handle.done() || s->stopped) Finish(s.get());
}

void CoroutineScheduler::Finish(CoroutineState* s) {
    if (s->done) return;
    s->done = true;
    if (Component* owner = s->owner.get()) --owner->coroutineCount_;
    // Holds the state until the end of this method, since dropping the parent's child link may
    // release another owner of it.
    std::shared_ptr<CoroutineState> keep = s->self.lock();
    if (s->child) {
        auto c = s->child;
        // With the link cleared first, the child's own Finish finds no match in its parent and
        // does not resume this sequence.
        s->child.reset();
        Kill(c.get());
    }
    if (s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
    }
    if (auto parent = s->parent.lock()) {
        if (parent->child.get() == s) {
            parent->child.reset();
            if (parent->wait == WaitKind::Child && !parent->stopped) Resume(parent);
        }
    }
    // A waiter is resumed only if it still waits on this very sequence.
    auto waiters = std::move(s->waiters);
    for (auto& w : waiters)
        if (auto ws = w.lock(); ws && ws->wait == WaitKind::Handle && ws->target.lock().get() == s) Resume(ws);
}

void CoroutineScheduler::Kill(CoroutineState* s) {
    if (s->done) return;
    s->stopped = true;
    if (!s->running) Finish(s);
}

void CoroutineScheduler::Stop(const CoroutineHandle& h) {
    if (auto s = h.lock()) Kill(s.get());
}

void CoroutineScheduler::StopAll(const Component* owner) {
    if (!owner || owner->coroutineCount_ == 0) return;
    std::vector<std::shared_ptr<CoroutineState>> mine;
    // All are marked before the first is ended, so ending a child cannot run its parent of the
    // same owner once more.
    for (auto& s : coroutines_)
        if (!s->done && s->owner.get() == owner) {
            s->stopped = true;
            mine.push_back(s);
        }
    for (auto& s : mine) Kill(s.get());
}

void CoroutineScheduler::ResumeWaiting(WaitKind kind) {
    std::vector<std::shared_ptr<CoroutineState>> ready;
    for (auto& s : coroutines_)
        if (!s->done && s->wait == kind) ready.push_back(s);
    for (auto& s : ready)
        if (s->wait == kind) Resume(s);
}

void CoroutineScheduler::ResumeFrameWaits(const WaitClock& now) {
    if (coroutines_.empty()) return;
    // A copy, because a resumed sequence may start others and grow the list during the walk.
    auto snapshot = coroutines_;
    for (auto& s : snapshot) {
        if (s->done || s->running) continue;
        if (!s->owner) {
            Kill(s.get());
            continue;
        }
        if (s->frameSet >= now.frame) continue;
        bool go = false;
        switch (s->wait) {
            case WaitKind::NextFrame: go = true; break;
            case WaitKind::Seconds: go = now.gameTime + kTimeEpsilon >= s->until; break;
            case WaitKind::Realtime: go = now.realTime + kTimeEpsilon >= s->until; break;
            case WaitKind::Until: go = s->pred && s->pred(); break;
            case WaitKind::Async: go = s->op && s->op->isDone(); break;
            default: break;
        }
        if (go) Resume(s);
    }
}

void CoroutineScheduler::DropFinished() {
    std::erase_if(coroutines_, [](const std::shared_ptr<CoroutineState>& s) { return s->done; });
}

void CoroutineScheduler::Clear() {
    for (auto& s : coroutines_)
        if (s->handle) {
            s->handle.destroy();
            s->handle = nullptr;
        }
    coroutines_.clear();
}

}  // namespace engine
