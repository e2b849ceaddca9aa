/*
 * Formats the device's clock into text labels. Awake takes a reading, Start writes date and
 * weekday from it, and Update reads the clock again but rewrites just the time, so the date stays
 * put past midnight. Write skips a label that isn't set.
 */
#include "gameplay/hud/RealTimeClockWithDate.h"

#include <cstdio>
#include <string>

namespace game {

void RealTimeClockWithDate::Reflect(engine::TypeBuilder<RealTimeClockWithDate>& t) {
    t.Field("m_Time", &RealTimeClockWithDate::m_Time)
        .Field("m_Date", &RealTimeClockWithDate::m_Date)
        .Field("m_Day", &RealTimeClockWithDate::m_Day);
}
ENGINE_REGISTER_COMPONENT(RealTimeClockWithDate);

namespace {
std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
}  // namespace

std::string RealTimeClockWithDate::FormatDate(const engine::LocalDateTime& t, const engine::Culture& c) {
    char year[8];
    std::snprintf(year, sizeof year, "%04d", t.year);
    // Months count from 1 and the array from 0, so month 3 reads monthNames[2]; day 5 is padded to
    // "05".
    return c.monthNames[static_cast<size_t>(t.month - 1)] + " " + TwoDigits(t.day) + ", " + year;
}

std::string RealTimeClockWithDate::FormatDay(const engine::LocalDateTime& t, const engine::Culture& c) {
    // DayOfWeek() is the index as it stands, so dayNames must start with the day numbered 0.
    return c.dayNames[static_cast<size_t>(t.DayOfWeek())];
}

std::string RealTimeClockWithDate::FormatTime(const engine::LocalDateTime& t, const engine::Culture& c) {
    // Hours 0 and 12 both leave remainder 0 and show as 12; 13 shows as 01.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    std::string out = TwoDigits(hour12) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
    const std::string& designator = t.hour < 12 ? c.amDesignator : c.pmDesignator;
    // A culture without designators writes no trailing space either.
    if (!designator.empty()) out += " " + designator;
    return out;
}

void RealTimeClockWithDate::Awake() { currentTime = engine::DeviceClock::Now(); }

void RealTimeClockWithDate::Start() {
    const engine::Culture& c = engine::DeviceClock::culture();
    Write(m_Date, FormatDate(currentTime, c));
    Write(m_Day, FormatDay(currentTime, c));
}

void RealTimeClockWithDate::Update() {
    currentTime = engine::DeviceClock::Now();
    Write(m_Time, FormatTime(currentTime, engine::DeviceClock::culture()));
}

}  // namespace game
