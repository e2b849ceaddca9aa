/*
 * Answers what the local date and time is, either from the system or as a set start plus the
 * engine's real seconds since then. Calendar steps go through a day count: a date becomes days
 * since 1970, seconds are added, and the result is turned back into a date. The mode, the start
 * and the culture share one state, which the static reset puts back to its defaults.
 */
#include "engine/core/DeviceClock.h"

#include <cmath>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/Statics.h"

namespace engine {

namespace {

// A fixed default: every run that sets nothing sees the same calendar.
constexpr LocalDateTime kDefaultStart{2025, 1, 1, 12, 0, 0};

struct State {
    bool system = false;
    LocalDateTime start = kDefaultStart;
    double startReal = 0.0;
    Culture culture = Culture::English();
};
// A function-local static is built on first use, so no other static's construction order matters.
State& S() {
    static State s;
    return s;
}
StaticReset g_resetDeviceClock([] { S() = State{}; });

double RealNow() {
    Engine* e = Engine::TryCurrent();
    return e ? e->realTime() : 0.0;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
long long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day at the end of the year; January and
    // February belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. The shift by 399 makes the division round down for
    // negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year becomes 1969, so era 4, year 369 of it and day 306 from March:
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}
void CivilFromDays(long long z, int* y, int* m, int* d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March here: day 306 gives 10, which is January.
    const long long mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

}  // namespace

int LocalDateTime::DayOfWeek() const {
    const long long days = DaysFromCivil(year, month, day);
    // The remainder may be negative for dates before 1970. Adding 11 is the Thursday offset 4 plus
    // 7: day 0 gives 4, and day -1 gives 3, a Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

LocalDateTime LocalDateTime::PlusSeconds(long long seconds) const {
    long long total = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second + seconds;
    // Rounds down also before 1970: a total of -1 gives day -1 with 86399 seconds left, which is
    // 23:59:59.
    long long days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    long long rest = total - days * 86400;
    LocalDateTime out;
    CivilFromDays(days, &out.year, &out.month, &out.day);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

bool LocalDateTime::Parse(std::string_view t, LocalDateTime* out) {
    // YYYY-MM-DD HH:MM:SS
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return false;
    auto number = [&t](size_t at, size_t n, int* v) {
        *v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            *v = *v * 10 + (t[i] - '0');
        }
        return true;
    };
    // Filled locally, so the caller's value stays untouched when the text is refused.
    LocalDateTime d;
    if (!number(0, 4, &d.year) || !number(5, 2, &d.month) || !number(8, 2, &d.day) ||
        !number(11, 2, &d.hour) || !number(14, 2, &d.minute) || !number(17, 2, &d.second))
        return false;
    // The month is checked before DaysInMonth uses it as an index; the order of these tests
    // matters.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) ||
        d.hour > 23 || d.minute > 59 || d.second > 59)
        return false;
    *out = d;
    return true;
}

const Culture& Culture::English() {
    static const Culture en{"en-US",
                            {"January", "February", "March", "April", "May", "June", "July", "August",
                             "September", "October", "November", "December"},
                            {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
                            "AM",
                            "PM",
                            '.'};
    return en;
}

LocalDateTime DeviceClock::Now() {
    State& s = S();
    if (s.system) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The C library counts years from 1900 and months from 0.
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
    }
    // Whole seconds only: 2.7 seconds after a start of 12:00:00 the clock reads 12:00:02.
    return s.start.PlusSeconds(static_cast<long long>(std::floor(RealNow() - s.startReal)));
}

void DeviceClock::Set(const LocalDateTime& at) {
    S().system = false;
    S().start = at;
    S().startReal = RealNow();
}

void DeviceClock::UseSystem() { S().system = true; }
bool DeviceClock::usingSystem() { return S().system; }

const Culture& DeviceClock::culture() { return S().culture; }
void DeviceClock::SetCulture(const Culture& culture) { S().culture = culture; }

}  // namespace engine
