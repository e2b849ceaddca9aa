#pragma once
// The running timed sequences: which wait each one is on, and when it resumes.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class Component;

struct CoroutineState {
    Coroutine::Handle handle;
    Ref<Component> owner;
    WaitKind wait = WaitKind::None;
    double until = 0;
    long long frameSet = 0;
    std::function<bool()> pred;
    std::shared_ptr<AsyncOperation> op;
    std::weak_ptr<CoroutineState> target;
    std::shared_ptr<CoroutineState> child;
    std::weak_ptr<CoroutineState> parent;
    std::weak_ptr<CoroutineState> self;
    std::vector<std::weak_ptr<CoroutineState>> waiters;
    bool running = false;
    bool stopped = false;
    bool done = false;
};

// The clocks a wait is measured against, as the frame sees them.
struct WaitClock {
    long long frame = 0;
    double gameTime = 0;
    double realTime = 0;
};

class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    ~CoroutineScheduler() { Clear(); }
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Runs the first segment at once; the owner must be able to run coroutines.
    CoroutineHandle Start(Component* owner, Coroutine co);
    // Runs child inside parent; false when it ended at once and the parent goes on.
    bool StartNested(CoroutineState* parent, Coroutine::Handle child);
    void SetWait(CoroutineState* s, WaitKind kind, double value, std::function<bool()> pred,
                 std::shared_ptr<AsyncOperation> op, const WaitClock& now);
    void WaitOnHandle(CoroutineState* s, std::weak_ptr<CoroutineState> target);

    void Stop(const CoroutineHandle& h);
    void StopAll(const Component* owner);

    // Resumes every sequence waiting on kind (end of frame, fixed step).
    void ResumeWaiting(WaitKind kind);
    // Resumes sequences waiting on the next frame, seconds, a predicate or a load.
    void ResumeFrameWaits(const WaitClock& now);
    void DropFinished();
    // Frees every sequence without running it again.
    void Clear();

private:
    void Resume(std::shared_ptr<CoroutineState> s);
    void Finish(CoroutineState* s);
    void Kill(CoroutineState* s);

    std::vector<std::shared_ptr<CoroutineState>> coroutines_;
};

}  // namespace engine
