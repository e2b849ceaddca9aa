#include "services/SdkWorker.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <queue>
#include <vector>

#include "engine/core/Debug.h"

namespace platform {

struct SdkWorker::State {
    struct Entry {
        Duration due;
        unsigned long long seq;
        Task task;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };

    std::string name;
    TimeMode mode;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::priority_queue<Entry, std::vector<Entry>, Later> queue;
    unsigned long long nextSeq = 0;
    Duration manualNow{0};
    bool running = false;
    bool stopping = false;
    bool stepOpen = false;  // stepped time: tasks run only inside Advance
    std::atomic<unsigned long long> wakeups{0};
    CancelSignal stopSignal;

    bool ManualClock() const { return mode != TimeMode::Real; }
    Duration NowLocked() const {
        if (ManualClock()) return manualNow;
        return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start);
    }
    bool MayRunLocked() const { return mode != TimeMode::Stepped || stepOpen; }
    bool IdleLocked() const {
        return !running && (queue.empty() || queue.top().due > NowLocked() || !MayRunLocked());
    }
};

SdkWorker::SdkWorker(std::string name, TimeMode mode)
    : name_(std::move(name)), mode_(mode), state_(std::make_shared<State>()) {
    state_->name = name_;
    state_->mode = mode;
    thread_ = std::thread(&SdkWorker::Run, state_);
    threadId_ = thread_.get_id();
}

SdkWorker::~SdkWorker() { Stop(); }

void SdkWorker::Run(std::shared_ptr<State> s) {
    std::unique_lock lock(s->mutex);
    while (!s->stopping) {
        s->wakeups.fetch_add(1, std::memory_order_relaxed);
        if (s->queue.empty()) {
            s->idle.notify_all();
            s->wake.wait(lock);
            continue;
        }
        Duration due = s->queue.top().due;
        if (due > s->NowLocked() || !s->MayRunLocked()) {
            s->idle.notify_all();
            if (s->ManualClock())
                s->wake.wait(lock);
            else
                s->wake.wait_until(lock, s->start + due);
            continue;
        }
        Task task = std::move(const_cast<State::Entry&>(s->queue.top()).task);
        s->queue.pop();
        s->running = true;
        lock.unlock();
        try {
            if (task) task();
        } catch (const std::exception& e) {
            engine::Debug::LogException(s->name + ": a callback threw: " + e.what());
        } catch (...) {
            engine::Debug::LogException(s->name + ": a callback threw a non-standard exception");
        }
        task = nullptr;  // captured state dies before the lock is retaken: its destructor may post
        lock.lock();
        s->running = false;
    }
    s->idle.notify_all();
}

void SdkWorker::Post(Task task) { PostAfter(Duration{0}, std::move(task)); }

void SdkWorker::PostAfter(Duration delay, Task task) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return;  // task is destroyed on the caller's thread, after the lock
        Duration due = state_->NowLocked() + (delay.count() > 0 ? delay : Duration{0});
        state_->queue.push({due, state_->nextSeq++, std::move(task)});
    }
    state_->wake.notify_one();
}

SdkWorker::Duration SdkWorker::Now() const {
    std::lock_guard lock(state_->mutex);
    return state_->NowLocked();
}

void SdkWorker::Advance(Duration by) {
    if (mode_ == TimeMode::Real) return;
    {
        std::lock_guard lock(state_->mutex);
        if (by.count() > 0) state_->manualNow += by;
        // Nothing due by the new time and nothing running: the thread is neither woken nor waited
        // for, so a frame in which no SDK has work costs one uncontended lock per worker.
        if (!state_->running && (state_->queue.empty() || state_->queue.top().due > state_->manualNow))
            return;
        if (mode_ == TimeMode::Stepped && !IsWorkerThread()) state_->stepOpen = true;
    }
    state_->wake.notify_one();
    if (IsWorkerThread()) return;
    WaitIdle();
    if (mode_ == TimeMode::Stepped) {
        std::lock_guard lock(state_->mutex);
        state_->stepOpen = false;
    }
}

bool SdkWorker::WaitIdle(Duration limit) {
    if (IsWorkerThread()) return false;  // would wait for itself
    std::unique_lock lock(state_->mutex);
    auto deadline = std::chrono::steady_clock::now() + limit;
    // Real time moves on while waiting, so wake now and then to test again.
    for (;;) {
        if (state_->stopping || state_->IdleLocked()) return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        state_->idle.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(20)));
    }
}

void SdkWorker::Stop() {
    state_->stopSignal.Cancel();  // first: a running task may be the one the join would wait for
    decltype(state_->queue) dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        dropped.swap(state_->queue);
    }
    state_->wake.notify_all();
    if (thread_.joinable()) {
        if (IsWorkerThread())
            thread_.detach();  // the loop holds its own reference to the state
        else
            thread_.join();
    }
    // dropped tasks are destroyed here, on the stopping thread
}

const CancelSignal& SdkWorker::Stopping() const { return state_->stopSignal; }

unsigned long long SdkWorker::Wakeups() const { return state_->wakeups.load(std::memory_order_relaxed); }

bool SdkWorker::IsWorkerThread() const { return std::this_thread::get_id() == threadId_; }

std::thread::id SdkWorker::ThreadId() const { return threadId_; }

void SteppedClock::AdvanceTo(double seconds, SdkWorker& worker) {
    if (worker.Mode() == SdkWorker::TimeMode::Real) return;
    if (start_ < 0) start_ = seconds;
    const auto target = static_cast<long long>(std::floor((seconds - start_) * 1000.0 + 1e-6));
    worker.Advance(std::chrono::milliseconds(target - advancedMs_));
    advancedMs_ = target;
}

}  // namespace platform
