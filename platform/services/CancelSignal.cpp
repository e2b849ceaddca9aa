#include "services/CancelSignal.h"

namespace platform {

void CancelSignal::Cancel() {
    cancelled_.store(true);
    // Under the lock, so a registration being dropped waits for a wake that is running.
    std::lock_guard lock(mutex_);
    for (auto& wake : wakes_) wake();
}

CancelSignal::Registration CancelSignal::OnCancel(std::function<void()> wake) const {
    std::lock_guard lock(mutex_);
    auto it = wakes_.insert(wakes_.end(), std::move(wake));
    if (cancelled_.load()) (*it)();
    return Registration(this, it);
}

CancelSignal::Registration::~Registration() {
    if (!signal_) return;
    std::lock_guard lock(signal_->mutex_);
    signal_->wakes_.erase(it_);
}

}  // namespace platform
