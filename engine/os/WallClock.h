#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>

namespace engine::os {

// A date and time of day on the calendar, as a clock on the wall shows it.
struct CivilTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const CivilTime&) const = default;
};

// The only reader of the wall clock: dates on the certificate, telemetry timestamps, file names. Frame
// timing never uses it. Tests fix it to a known instant and a known local offset.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    static CivilTime UtcNow() { return ToUtc(Now()); }
    static CivilTime LocalNow() { return ToLocal(Now()); }
    static CivilTime ToUtc(TimePoint instant);
    // The system's time zone, or the fixed offset while the clock is fixed.
    static CivilTime ToLocal(TimePoint instant);

    // From now on Now() answers this instant (until advanced) and local time is UTC + localOffset.
    static void SetFixed(TimePoint instant, std::chrono::minutes localOffset = std::chrono::minutes(0));
    // Moves a fixed clock on; ignored while the system clock is used.
    static void Advance(std::chrono::milliseconds step);
    static void UseSystemClock();
    static bool isFixed();
};

// The instant of a UTC calendar time (for fixing the clock in tests).
WallClock::TimePoint UtcInstant(const CivilTime& utc);

// Formats with the patterns the game writes: "yyyy" year, "MMMM" month name, "MM" month, "dd" day, "HH"
// hour (24-hour clock), "mm" minute, "ss" second, "fff" millisecond, every other character as itself.
// Month names are English unless others (in the device's language) are given.
std::string FormatCivilTime(const CivilTime& time, std::string_view pattern,
                            const std::array<std::string, 12>* monthNames = nullptr);

}  // namespace engine::os
