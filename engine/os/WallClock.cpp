/*
 * Converts between instants and calendar fields, and formats those fields as text. A single
 * optional fixed clock sits behind it: while set, it supplies both the instant for Now and the
 * offset for ToLocal; while empty, the system clock and time zone are used. That state is static
 * and has no lock, so it should not be changed while other threads read the time.
 */
#include "engine/os/WallClock.h"

#include <ctime>
#include <optional>

namespace engine::os {

namespace {

using namespace std::chrono;

struct Fixed {
    WallClock::TimePoint instant;
    minutes offset;
};

std::optional<Fixed>& FixedClock() {
    static std::optional<Fixed> fixed;
    return fixed;
}

// The sign stays outside the padding: -5 at width 2 gives "-05". Longer numbers are not cut, so
// 12345 at width 4 keeps all its digits.
std::string Padded(int value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

const std::array<std::string, 12>& EnglishMonths() {
    static const std::array<std::string, 12> names = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
    return names;
}

}  // namespace

WallClock::TimePoint WallClock::Now() {
    if (FixedClock()) return FixedClock()->instant;
    return system_clock::now();
}

CivilTime WallClock::ToUtc(TimePoint instant) {
    // floor rounds towards the past, which keeps the time of day from going negative before 1970:
    // one millisecond before the epoch gives 31 December 1969, 23:59:59.999.
    const auto day = floor<days>(instant);
    const year_month_day date{day};
    const auto sinceMidnight = floor<milliseconds>(instant - day);
    const hh_mm_ss<milliseconds> clock{sinceMidnight};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count()),
            static_cast<int>(clock.subseconds().count())};
}

CivilTime WallClock::ToLocal(TimePoint instant) {
    // Shifting the instant and reading it as UTC gives local fields, with the date carried along:
    // 23:30 with an offset of 60 minutes becomes 00:30 on the next day.
    if (FixedClock()) return ToUtc(instant + FixedClock()->offset);
    const std::time_t seconds = system_clock::to_time_t(instant);
    std::tm local{};
    // When the system cannot convert the instant, UTC fields are the fallback.
    if (localtime_r(&seconds, &local) == nullptr) return ToUtc(instant);
    // std::tm has no field below the second, so the milliseconds come from the instant itself.
    const auto millis = duration_cast<milliseconds>(instant - floor<std::chrono::seconds>(instant)).count();
    // tm counts years from 1900 and months from 0. A leap second, reported as 60, is shown as 59
    // to stay within the usual range.
    return {local.tm_year + 1900,    local.tm_mon + 1, local.tm_mday,
            local.tm_hour,           local.tm_min,     local.tm_sec < 60 ? local.tm_sec : 59,
            static_cast<int>(millis)};
}

void WallClock::SetFixed(TimePoint instant, minutes localOffset) {
    FixedClock() = Fixed{instant, localOffset};
}

void WallClock::Advance(milliseconds step) {
    // Only the instant moves; the offset given to SetFixed stays.
    if (FixedClock()) FixedClock()->instant += step;
}

void WallClock::UseSystemClock() {
    FixedClock().reset();
}

bool WallClock::isFixed() {
    return FixedClock().has_value();
}

// The reverse of ToUtc for valid fields. The month must be 1 to 12, but a day past the month's end
// rolls over, so 31 April becomes 1 May, and hour 24 lands on the next day.
WallClock::TimePoint UtcInstant(const CivilTime& utc) {
    const sys_days day = year_month_day{year{utc.year}, month{static_cast<unsigned>(utc.month)},
                                        std::chrono::day{static_cast<unsigned>(utc.day)}};
    return WallClock::TimePoint{day + hours{utc.hour} + minutes{utc.minute} + seconds{utc.second} +
                                milliseconds{utc.millisecond}};
}

std::string FormatCivilTime(const CivilTime& time, std::string_view pattern,
                            const std::array<std::string, 12>* monthNames) {
    const auto& names = monthNames != nullptr ? *monthNames : EnglishMonths();
    struct Token {
        std::string_view text;
        std::string (*render)(const CivilTime&, const std::array<std::string, 12>&);
    };
    // The first match wins, so "MMMM" must stand before "MM"; the other way round, a month name
    // would come out as the month number twice.
    static const Token tokens[] = {
        {"yyyy", [](const CivilTime& t, const auto&) { return Padded(t.year, 4); }},
        {"MMMM",
         [](const CivilTime& t, const auto& n) {
             // A month outside 1 to 12 renders as nothing instead of indexing past the array.
             return t.month >= 1 && t.month <= 12 ? n[static_cast<std::size_t>(t.month - 1)] : std::string();
         }},
        {"MM", [](const CivilTime& t, const auto&) { return Padded(t.month, 2); }},
        {"dd", [](const CivilTime& t, const auto&) { return Padded(t.day, 2); }},
        {"HH", [](const CivilTime& t, const auto&) { return Padded(t.hour, 2); }},
        {"mm", [](const CivilTime& t, const auto&) { return Padded(t.minute, 2); }},
        {"ss", [](const CivilTime& t, const auto&) { return Padded(t.second, 2); }},
        {"fff", [](const CivilTime& t, const auto&) { return Padded(t.millisecond, 3); }},
    };
    std::string out;
    while (!pattern.empty()) {
        bool matched = false;
        for (const Token& token : tokens) {
            // Tokens match anywhere, even inside words: "comma" would have its "mm" replaced by
            // the minute. Near the end substr returns just what is left, so a short tail cannot
            // match a longer token.
            if (pattern.substr(0, token.text.size()) == token.text) {
                out += token.render(time, names);
                pattern.remove_prefix(token.text.size());
                matched = true;
                break;
            }
        }
        if (!matched) {
            // Copying one character as it stands also ensures that the loop advances: "MMM" in May
            // gives "05M".
            out.push_back(pattern.front());
            pattern.remove_prefix(1);
        }
    }
    return out;
}

}  // namespace engine::os
