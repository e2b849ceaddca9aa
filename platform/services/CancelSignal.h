#pragma once
// A cancel flag that can also wake a blocking wait: Cancel() sets the flag, then calls every wake
// registered at that moment, so a thread asleep in poll() or a network wait returns at once
// instead of at its next time-out.
#include <atomic>
#include <functional>
#include <list>
#include <mutex>

namespace platform {

class CancelSignal {
public:
    class Registration;

    // Any thread; once set it stays set. Wakes run on the calling thread.
    void Cancel();
    bool Cancelled() const { return cancelled_.load(); }

    // wake is called by Cancel() while the registration lives (at once when already cancelled).
    // A registration must not outlive its signal.
    [[nodiscard]] Registration OnCancel(std::function<void()> wake) const;

    class Registration {
    public:
        Registration(Registration&& o) noexcept : signal_(o.signal_), it_(o.it_) { o.signal_ = nullptr; }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        Registration& operator=(Registration&&) = delete;
        // After this returns the wake is not running and will not run.
        ~Registration();

    private:
        friend class CancelSignal;
        Registration(const CancelSignal* signal, std::list<std::function<void()>>::iterator it)
            : signal_(signal), it_(it) {}
        const CancelSignal* signal_;
        std::list<std::function<void()>>::iterator it_;
    };

private:
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    mutable std::list<std::function<void()>> wakes_;
};

}  // namespace platform
