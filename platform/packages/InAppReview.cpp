/*
 * Simulates a review store whose answers come from a worker thread. ReviewManager creates an
 * operation, reads the settings and queues a closure with a due time in ReviewStore, which lives
 * in the engine as a system. At the end of a frame LateFrame hands the due closures to the thread
 * and blocks until they have run. Each closure completes its operation and traces the result. One
 * mutex guards the store's queues, tickets and flags, another the process-wide settings.
 */
#include "packages/InAppReview.h"

#include <condition_variable>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "engine/core/Trace.h"

namespace platform {

namespace {

std::mutex g_settingsMutex;
ReviewStoreSettings g_settings;
engine::StaticReset g_reset([] {
    std::lock_guard lock(g_settingsMutex);
    g_settings = ReviewStoreSettings{};
});

// The store's thread. Answers wait for their due time on the engine's real-time clock; at the end
// of each frame the due ones run on the thread and the frame waits for them, so every answer is
// seen in a fixed frame.
class ReviewStore final : public engine::EngineSystem {
public:
    ReviewStore() : thread_([this] { Run(); }) {}
    ~ReviewStore() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        // The thread may be asleep in its wait, so it has to be woken to see stop_ before the
        // join. Answers not yet started are dropped.
        wake_.notify_all();
        thread_.join();
    }

    // Creates the store on first use, so one engine keeps a single store and all managers share
    // its tickets.
    static ReviewStore& Of(engine::Engine& e) {
        if (auto* s = e.GetSystem<ReviewStore>()) return *s;
        return *e.AddSystem(std::make_unique<ReviewStore>());
    }

    void After(double due, std::function<void()> answer) {
        std::lock_guard lock(mutex_);
        pending_.push_back({due, seq_++, std::move(answer)});
    }

    bool IssuedTicket(const std::string& t) {
        std::lock_guard lock(mutex_);
        return tickets_.count(t) > 0;
    }
    std::string NewTicket() {
        std::lock_guard lock(mutex_);
        std::string t = "review-ticket-" + std::to_string(++ticketCount_);
        tickets_.insert(t);
        return t;
    }

    // Moves due answers in request order, not by due time. An answer due at 10.5 runs at the end
    // of the first frame whose real time is 10.5 or later.
    void LateFrame() override {
        const double now = engine::Engine::Current().realTime();
        std::unique_lock lock(mutex_);
        bool any = false;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->due <= now) {
                ready_.push_back(std::move(it->answer));
                it = pending_.erase(it);
                any = true;
            } else {
                ++it;
            }
        }
        if (!any) return;
        wake_.notify_all();
        // An empty ready_ is not enough: the thread empties it when it takes the batch, and busy_
        // stays set until the last answer has returned. The wait releases the mutex, which the
        // thread needs to proceed.
        idle_.wait(lock, [this] { return ready_.empty() && !busy_; });
    }

private:
    struct Pending {
        double due;
        unsigned long long seq;
        std::function<void()> answer;
    };

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !ready_.empty(); });
            if (stop_) return;
            auto batch = std::move(ready_);
            ready_.clear();
            busy_ = true;
            // Answers run unlocked because they call NewTicket and IssuedTicket, which take the
            // same non-recursive mutex; holding it here would deadlock.
            lock.unlock();
            for (auto& a : batch) a();
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Pending> pending_;  // in request order
    std::vector<std::function<void()>> ready_;
    std::set<std::string> tickets_;
    unsigned long long seq_ = 0;
    int ticketCount_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    // Declared last so that the mutex, conditions and flags are constructed before Run starts
    // using them.
    std::thread thread_;
};

void TraceAnswer(const char* step, ReviewErrorCode error) {
    engine::trace::Emit("review_flow", {{"step", step}, {"result", ReviewErrorName(error)}});
}

}  // namespace

const char* ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::ErrorUnknown:
            return "ErrorUnknown";
        case ReviewErrorCode::ApiNotAvailable:
            return "ApiNotAvailable";
        case ReviewErrorCode::StoreNotFound:
            return "StoreNotFound";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::InternalError:
            return "InternalError";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "ErrorUnknown";
}

ReviewErrorCode ReviewOperation::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

ReviewInfo ReviewOperation::GetResult() const {
    std::lock_guard lock(mutex_);
    return result_;
}

void ReviewOperation::Complete(ReviewErrorCode error, ReviewInfo result) {
    {
        std::lock_guard lock(mutex_);
        error_ = error;
        result_ = std::move(result);
    }
    // Set after the result is stored. The release pairs with the acquire in IsDone, so a reader
    // that sees true also finds the final error and ticket.
    done_.store(true, std::memory_order_release);
}

void ReviewManager::Configure(const ReviewStoreSettings& settings) {
    std::lock_guard lock(g_settingsMutex);
    g_settings = settings;
}

ReviewStoreSettings ReviewManager::Settings() {
    std::lock_guard lock(g_settingsMutex);
    return g_settings;
}

// Starts the store's thread up front; later requests find the same store.
ReviewManager::ReviewManager() { ReviewStore::Of(engine::Engine::Current()); }

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    engine::Engine& e = engine::Engine::Current();
    ReviewStore& store = ReviewStore::Of(e);
    const ReviewStoreSettings s = Settings();
    ReviewStore* storePtr = &store;
    // The closure holds its own copy of the settings, so a later Configure does not alter a
    // request under way. Sharing op keeps the operation alive even if the caller lets go of it.
    // The raw store pointer holds because the store joins its thread before it is destroyed.
    store.After(e.realTime() + s.latencySeconds, [op, s, storePtr] {
        if (s.requestError == ReviewErrorCode::NoError)
            op->Complete(ReviewErrorCode::NoError, ReviewInfo{storePtr->NewTicket()});
        else
            op->Complete(s.requestError);
        TraceAnswer("request", s.requestError);
    });
    return op;
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<ReviewOperation>();
    engine::Engine& e = engine::Engine::Current();
    ReviewStore& store = ReviewStore::Of(e);
    const ReviewStoreSettings s = Settings();
    ReviewStore* storePtr = &store;
    // Copied because info is the caller's reference and may be gone when the answer runs.
    const std::string ticket = info.ticket;
    store.After(e.realTime() + s.latencySeconds, [op, s, storePtr, ticket] {
        // The ticket is checked when the answer runs, and an unknown ticket takes precedence over
        // the configured launchError. The check does not use the ticket up.
        const ReviewErrorCode error =
            storePtr->IssuedTicket(ticket) ? s.launchError : ReviewErrorCode::InvalidRequest;
        op->Complete(error);
        TraceAnswer("launch", error);
    });
    return op;
}

}  // namespace platform
