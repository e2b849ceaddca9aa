#pragma once
// The device's calendar: its local date and time, and the culture its texts are written in. Headless
// runs and tests keep a virtual local time that starts where it is set and runs on with the engine's
// real time, so every run is repeatable; the runner switches to the system's own local time.
#include <array>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;

    // 0 Sunday .. 6 Saturday.
    int DayOfWeek() const;
    LocalDateTime PlusSeconds(long long seconds) const;
    // "YYYY-MM-DD HH:MM:SS", a real date of years 1..9999; false for anything else.
    static bool Parse(std::string_view text, LocalDateTime* out);
};

// Names and marks a culture writes dates and numbers with.
struct Culture {
    std::string name;
    std::array<std::string, 12> monthNames;
    std::array<std::string, 7> dayNames;  // from Sunday
    std::string amDesignator;
    std::string pmDesignator;
    char decimalSeparator = '.';

    static const Culture& English();
};

class DeviceClock {
public:
    static LocalDateTime Now();
    // From now on the local time is `at`, running on with the engine's real time.
    static void Set(const LocalDateTime& at);
    // The system's local time from now on.
    static void UseSystem();
    static bool usingSystem();

    static const Culture& culture();
    static void SetCulture(const Culture& culture);
};

}  // namespace engine
