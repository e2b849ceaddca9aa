#pragma once
// The store's in-app review flow: request a flow, which answers later with a ticket or an error
// code, then launch the flow with the ticket, which answers later with success or an error code.
// The stand-in answers each on its own thread after a latency on the engine's real-time clock;
// answers fall due at the end of a frame (so headless runs repeat exactly), and the trace records
// each answer as a "review_flow" record.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

enum class ReviewErrorCode {
    NoError = 0,
    ErrorUnknown = 1,
    ApiNotAvailable = 2,
    StoreNotFound = 3,
    InvalidRequest = 4,
    InternalError = 5,
};
// The code's own name ("ApiNotAvailable").
const char* ReviewErrorName(ReviewErrorCode code);

// The ticket a successful request hands out; a launch needs it.
struct ReviewInfo {
    std::string ticket;
};

// An answer that arrives from the store's thread; read it on any thread once IsDone.
class ReviewOperation {
public:
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    ReviewErrorCode Error() const;
    // The ticket of a successful request; empty otherwise.
    ReviewInfo GetResult() const;

    // The store's side.
    void Complete(ReviewErrorCode error, ReviewInfo result = {});

private:
    mutable std::mutex mutex_;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    ReviewInfo result_;
    std::atomic<bool> done_{false};
};

// How the stand-in store answers; process-wide, reset with the engine.
struct ReviewStoreSettings {
    double latencySeconds = 0.5;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
};

class ReviewManager {
public:
    // Needs a running engine: the answers fall due on its clock.
    ReviewManager();

    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    // A ticket that no successful request handed out fails with InvalidRequest.
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    static void Configure(const ReviewStoreSettings& settings);
    static ReviewStoreSettings Settings();
};

}  // namespace platform
