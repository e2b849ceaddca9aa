#pragma once
// Collects SDK events from any thread: their names in order and the threads they came from.
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class EventRecorder {
public:
    void Add(std::string name) {
        std::lock_guard lock(mutex_);
        names_.push_back(std::move(name));
        threads_.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Names() const {
        std::lock_guard lock(mutex_);
        return names_;
    }
    // True when every event so far came from thread.
    bool AllOn(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        for (auto t : threads_)
            if (t != thread) return false;
        return true;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        names_.clear();
        threads_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
    std::vector<std::thread::id> threads_;
};

}  // namespace testsupport
