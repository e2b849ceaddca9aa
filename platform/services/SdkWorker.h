#pragma once
// The thread of an SDK stand-in: runs posted tasks in order, and delayed tasks when they fall due.
// Time is real (steady clock), manual (a test moves it with Advance and nothing delayed fires before
// it says so) or stepped: manual time where even a task posted for now waits for the next Advance,
// so a frame loop that advances once a frame sees every callback in a fixed frame.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "services/CancelSignal.h"

namespace platform {

class SdkWorker {
public:
    using Duration = std::chrono::milliseconds;
    using Task = std::function<void()>;
    enum class TimeMode { Real, Manual, Stepped };

    explicit SdkWorker(std::string name, TimeMode mode = TimeMode::Real);
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    // Runs task on the worker thread as soon as possible, after the tasks already due.
    void Post(Task task);
    // Runs task once delay has passed on this worker's clock. Equal due times keep posting order.
    void PostAfter(Duration delay, Task task);

    // Time on this worker's clock since it was created.
    Duration Now() const;
    // Manual and stepped time only: moves the clock forward and waits until every task due by then
    // has run (tasks they post for now included). With nothing due it returns at once.
    void Advance(Duration by);
    // Waits until no task is due or running; false when limit passed first.
    bool WaitIdle(Duration limit = std::chrono::seconds(10));

    // Cancels Stopping(), drops pending tasks and joins the thread; later posts are dropped. Safe
    // to call twice and from a task on this worker itself (the thread then ends after that task).
    void Stop();
    // Set when Stop() begins: a task blocked on the network passes it to its request, so stopping
    // the service ends the request at once rather than at its time-out.
    const CancelSignal& Stopping() const;

    // How often the thread has woken to look at its queue (start, posts, due times, Advance).
    unsigned long long Wakeups() const;

    bool IsWorkerThread() const;
    std::thread::id ThreadId() const;
    TimeMode Mode() const { return mode_; }
    const std::string& Name() const { return name_; }

private:
    struct State;
    static void Run(std::shared_ptr<State> state);

    std::string name_;
    TimeMode mode_;
    std::shared_ptr<State> state_;
    std::thread thread_;
    std::thread::id threadId_;
};

// Moves a non-real worker's time along an outside clock (the engine's), in whole milliseconds; the
// remainder carries over, so the worker never runs ahead. Real-time workers are left alone.
class SteppedClock {
public:
    // The clock's reading at which the worker's time is zero; the first AdvanceTo sets it otherwise.
    void Start(double seconds) { start_ = seconds; }
    void AdvanceTo(double seconds, SdkWorker& worker);

private:
    double start_ = -1;
    long long advancedMs_ = 0;
};

}  // namespace platform
