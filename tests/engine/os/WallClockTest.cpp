/*
 * Checks the replaceable wall clock and the formatting of civil times. WallClock holds state
 * shared by the whole process: SetFixed freezes it, Advance moves the frozen time, and
 * UseSystemClock returns to real time.
 */
#include "engine/os/WallClock.h"

#include <array>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace engine::os {
namespace {

using namespace std::chrono_literals;

class WallClockTest : public ::testing::Test {
protected:
    // Restores real time even when a test stops early, so a frozen clock does not reach the next
    // test.
    ~WallClockTest() override { WallClock::UseSystemClock(); }
};

TEST_F(WallClockTest, AFixedClockAnswersUtcAndLocalTime) {
    // 23:59:59.250 UTC on the last day of a leap February; local is two hours ahead, in March.
    WallClock::SetFixed(UtcInstant({2028, 2, 29, 23, 59, 59, 250}), 120min);
    EXPECT_EQ(WallClock::UtcNow(), (CivilTime{2028, 2, 29, 23, 59, 59, 250}));
    EXPECT_EQ(WallClock::LocalNow(), (CivilTime{2028, 3, 1, 1, 59, 59, 250}));
    // 59.250 s plus 750 ms carries through every field up to the month.
    WallClock::Advance(750ms);
    EXPECT_EQ(WallClock::UtcNow(), (CivilTime{2028, 3, 1, 0, 0, 0, 0}));
}

TEST_F(WallClockTest, TheSystemClockIsUsedWhenNotFixed) {
    WallClock::SetFixed(UtcInstant({2000, 1, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(WallClock::isFixed());
    WallClock::UseSystemClock();
    EXPECT_FALSE(WallClock::isFixed());
    const auto drift = WallClock::Now() - std::chrono::system_clock::now();
    // The two clocks are read at slightly different moments, so a small difference is allowed.
    EXPECT_LT(std::chrono::abs(drift), 5s);
    // With the system clock in use, advancing must have no effect.
    WallClock::Advance(1h);
    EXPECT_LT(std::chrono::abs(WallClock::Now() - std::chrono::system_clock::now()), 5s);
}

TEST_F(WallClockTest, FormatsThePatternsTheGameWrites) {
    // Single-digit fields show the zero padding: 45 milliseconds become 045. MM is the month and
    // mm the minute.
    const CivilTime time{2027, 3, 4, 7, 8, 9, 45};
    const std::array<std::string, 12> spanish = {"enero",      "febrero", "marzo",     "abril",
                                                 "mayo",       "junio",   "julio",     "agosto",
                                                 "septiembre", "octubre", "noviembre", "diciembre"};
    EXPECT_EQ(FormatCivilTime(time, "yyyy-MM-ddTHH:mm:ss.fff"), "2027-03-04T07:08:09.045");
    EXPECT_EQ(FormatCivilTime(time, "dd-MM-yyyy_HH-mm-ss"), "04-03-2027_07-08-09");
    EXPECT_EQ(FormatCivilTime(time, "MMMM dd, yyyy"), "March 04, 2027");
    EXPECT_EQ(FormatCivilTime(time, "MMMM dd, yyyy", &spanish), "marzo 04, 2027");
}

}  // namespace
}  // namespace engine::os
