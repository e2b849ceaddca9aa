/*
 * Checks that a callback stays registered as long as the object OnCancel returned, and that Cancel
 * runs those still registered.
 */
#include "services/CancelSignal.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::CancelSignal;

TEST(CancelSignalTest, CancelWakesWhatIsRegisteredThenAndOnlyThat) {
    CancelSignal signal;
    int kept = 0, dropped = 0, late = 0;
    auto keep = signal.OnCancel([&] { ++kept; });
    {
        auto gone = signal.OnCancel([&] { ++dropped; });
    }
    EXPECT_FALSE(signal.Cancelled());
    // Joining the thread lets the plain int counters be read here without a lock.
    std::thread([&] { signal.Cancel(); }).join();
    EXPECT_TRUE(signal.Cancelled());
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0) << "a dropped registration is never woken";
    auto after = signal.OnCancel([&] { ++late; });
    EXPECT_EQ(late, 1) << "registering on a cancelled signal wakes at once";
    auto moved = std::move(after);
    signal.Cancel();
    // A second Cancel wakes again: both counts go from 1 to 2.
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(late, 2) << "a moved registration stays registered";
}

}  // namespace
