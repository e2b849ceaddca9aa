/*
 * Drives the two-step review flow through whole engine frames: a request yields a ticket, a launch
 * hands that ticket back, and each operation finishes only after the configured latency. The
 * fixture steps the engine until an operation reports done, and reads the captured "review_flow"
 * trace as a second witness of the answers. Configure is static and reaches managers that already
 * exist, so a test can change the outcome halfway through.
 */
#include "packages/InAppReview.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace {

using namespace engine;
using platform::ReviewErrorCode;
using platform::ReviewManager;

class InAppReviewTest : public ::testing::Test {
protected:
    void SetUp() override { trace::StartCapture(); }
    void TearDown() override { trace::StopCapture(); }
    // Frames until op is done; -1 when it never is.
    int FramesUntilDone(const std::shared_ptr<platform::ReviewOperation>& op, int limit = 600) {
        // The frame is stepped before the check, so the count starts at 1. An operation that never
        // finishes ends in -1, which fails ASSERT_GT(..., 0) instead of hanging the test.
        for (int i = 1; i <= limit; ++i) {
            engine.StepFrame();
            if (op->IsDone()) return i;
        }
        return -1;
    }
    std::vector<std::pair<std::string, std::string>> Answers() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& r : trace::Captured("review_flow")) out.emplace_back(r["step"], r["result"]);
        return out;
    }
    Engine engine;
};

TEST_F(InAppReviewTest, RequestThenLaunchAnswerAfterTheLatencyInAFixedFrame) {
    // The values are the latency in seconds, then the request's error, then the launch's error.
    ReviewManager::Configure({0.5, ReviewErrorCode::NoError, ReviewErrorCode::NoError});
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());
    // 0.5 s at 60 frames a second.
    EXPECT_EQ(FramesUntilDone(request), 30);
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
    const platform::ReviewInfo ticket = request->GetResult();
    EXPECT_FALSE(ticket.ticket.empty());
    auto launch = manager.LaunchReviewFlow(ticket);
    // The launch waits out a latency of its own, counted from its own call.
    EXPECT_EQ(FramesUntilDone(launch), 30);
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(Answers(), (std::vector<std::pair<std::string, std::string>>{{"request", "NoError"},
                                                                           {"launch", "NoError"}}));
}

TEST_F(InAppReviewTest, ConfiguredErrorsAndUnknownTicketsAnswerWithTheirCodes) {
    ReviewManager::Configure({0.1, ReviewErrorCode::ApiNotAvailable, ReviewErrorCode::NoError});
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    ASSERT_GT(FramesUntilDone(request), 0);
    EXPECT_EQ(request->Error(), ReviewErrorCode::ApiNotAvailable);
    EXPECT_TRUE(request->GetResult().ticket.empty());
    // The launch error is configured as NoError here, so InvalidRequest can only come from the
    // check of the ticket.
    auto launch = manager.LaunchReviewFlow(platform::ReviewInfo{"forged"});
    ASSERT_GT(FramesUntilDone(launch), 0);
    EXPECT_EQ(launch->Error(), ReviewErrorCode::InvalidRequest);

    ReviewManager::Configure({0.1, ReviewErrorCode::NoError, ReviewErrorCode::InternalError});
    auto second = manager.RequestReviewFlow();
    ASSERT_GT(FramesUntilDone(second), 0);
    // This ticket comes from a successful request, so the launch gets past the ticket check and
    // shows the configured error.
    auto failing = manager.LaunchReviewFlow(second->GetResult());
    ASSERT_GT(FramesUntilDone(failing), 0);
    EXPECT_EQ(failing->Error(), ReviewErrorCode::InternalError);
    EXPECT_EQ(Answers().back(), (std::pair<std::string, std::string>{"launch", "InternalError"}));
}

TEST(ReviewErrorNameTest, EveryCodeHasItsName) {
    EXPECT_STREQ(platform::ReviewErrorName(ReviewErrorCode::NoError), "NoError");
    EXPECT_STREQ(platform::ReviewErrorName(ReviewErrorCode::StoreNotFound), "StoreNotFound");
    // A value without a name of its own must still give a printable string.
    EXPECT_STREQ(platform::ReviewErrorName(static_cast<ReviewErrorCode>(77)), "ErrorUnknown");
}

}  // namespace
