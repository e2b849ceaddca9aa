#pragma once
// Timed sequences as C++20 coroutines. A member returning Coroutine is started with
// StartCoroutine(...); its first segment runs synchronously inside that call.
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class AsyncOperation;
struct CoroutineState;

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedStep, Until, Child, Handle, Async };

class Coroutine {
public:
    struct promise_type {
        CoroutineState* state = nullptr;
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    ~Coroutine();

    Handle release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a coroutine runs it nested and resumes once it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

private:
    Handle handle_;
};

// Returned by StartCoroutine; reads as done once the sequence ended or was stopped.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(std::weak_ptr<CoroutineState> s) : state_(std::move(s)) {}
    bool done() const;
    explicit operator bool() const { return !done(); }
    std::shared_ptr<CoroutineState> lock() const { return state_.lock(); }

    struct Awaiter {
        std::weak_ptr<CoroutineState> target;
        bool await_ready() const noexcept;
        void await_suspend(Coroutine::Handle h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::weak_ptr<CoroutineState> state_;
};

namespace detail {
void SetWait(Coroutine::Handle h, WaitKind kind, double value = 0, std::function<bool()> pred = {},
             std::shared_ptr<AsyncOperation> op = {});
}

// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};
// Game seconds: held while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::Realtime, seconds); }
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};
// Resumes after the next physics step.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::FixedStep); }
    void await_resume() const noexcept {}
};
// Checked once a frame, after Update; resumes in the first frame the predicate holds.
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return false; }
    void await_suspend(Coroutine::Handle h) const { detail::SetWait(h, WaitKind::Until, 0, pred); }
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> pred;
    bool await_ready() const { return false; }
    void await_suspend(Coroutine::Handle h) const {
        auto p = pred;
        detail::SetWait(h, WaitKind::Until, 0, [p] { return !p(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
