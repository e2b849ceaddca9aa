// The device calendar: the virtual local time runs on with the engine's real time, dates roll over months,
// years and leap days, weekdays are right, and only real dates parse.
#include "engine/core/DeviceClock.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using engine::DeviceClock;
using engine::LocalDateTime;

// Sets the virtual clock, lets frames or second offsets move it, and compares the resulting
// calendar fields. The clock is reached through static calls, so the tests that read it create an
// engine first, while the date arithmetic and parsing tests work on plain values without one.
TEST(DeviceClock, TheVirtualTimeStartsWhereItIsSetAndRunsOnWithRealTime) {
    engine::Engine::Options o;
    o.frameTime = 0.5f;
    engine::Engine e(std::move(o));
    DeviceClock::Set({2027, 1, 2, 23, 59, 58});
    EXPECT_EQ(DeviceClock::Now(), (LocalDateTime{2027, 1, 2, 23, 59, 58}));
    // 23:59:58 plus 2.5 s is half a second past midnight; the fields hold whole seconds, so
    // 0:00:00 is expected.
    e.RunFrames(5);  // 2.5 seconds
    EXPECT_EQ(DeviceClock::Now(), (LocalDateTime{2027, 1, 3, 0, 0, 0}));
    EXPECT_FALSE(DeviceClock::usingSystem());
}

TEST(DeviceClock, ANewEngineStartsAtTheSameDefaultDateInEnglish) {
    LocalDateTime first;
    {
        // This engine exists to leave a changed date and culture behind; the one created after the
        // scope must not inherit them.
        engine::Engine e;
        DeviceClock::Set({1999, 12, 31, 0, 0, 0});
        DeviceClock::SetCulture(engine::Culture{});
    }
    engine::Engine e;
    EXPECT_EQ(DeviceClock::Now(), (LocalDateTime{2025, 1, 1, 12, 0, 0}));
    EXPECT_EQ(DeviceClock::culture().monthNames[0], "January");
}

TEST(DeviceClock, DatesRollOverAndKnowTheirWeekday) {
    struct Case {
        LocalDateTime from;
        long long seconds;
        LocalDateTime to;
        // Monday counts as 1 and Saturday as 6.
        int weekday;
    };
    const Case cases[] = {
        {{2024, 2, 28, 23, 0, 0}, 3600, {2024, 2, 29, 0, 0, 0}, 4},        // a leap day, Thursday
        {{2023, 2, 28, 23, 0, 0}, 3600, {2023, 3, 1, 0, 0, 0}, 3},         // none that year, Wednesday
        {{2026, 12, 31, 23, 59, 59}, 1, {2027, 1, 1, 0, 0, 0}, 5},         // Friday
        {{2027, 1, 3, 0, 0, 0}, -1, {2027, 1, 2, 23, 59, 59}, 6},          // Saturday
        {{2000, 1, 1, 0, 0, 0}, 86400LL * 366, {2001, 1, 1, 0, 0, 0}, 1},  // Monday
    };
    for (const Case& c : cases) {
        LocalDateTime got = c.from.PlusSeconds(c.seconds);
        EXPECT_EQ(got, c.to) << c.from.year << "-" << c.from.month << "-" << c.from.day;
        EXPECT_EQ(got.DayOfWeek(), c.weekday) << got.year << "-" << got.month << "-" << got.day;
    }
}

TEST(DeviceClock, OnlyRealDatesInTheOneFormatParse) {
    LocalDateTime d;
    ASSERT_TRUE(LocalDateTime::Parse("2024-02-29 13:05:09", &d));
    EXPECT_EQ(d, (LocalDateTime{2024, 2, 29, 13, 5, 9}));
    // Among these are 29 February in a common year, month 13, hour 24, a T as separator, a month
    // without its leading zero, year 0 and a letter in the seconds.
    for (const char* bad :
         {"2023-02-29 10:00:00", "2024-13-01 10:00:00", "2024-01-01 24:00:00", "2024-01-01T10:00:00",
          "2024-1-01 10:00:00", "0000-01-01 00:00:00", "2024-01-01 10:00:6x", ""})
        EXPECT_FALSE(LocalDateTime::Parse(bad, &d)) << bad;
}

}  // namespace
