/*
 * Checks that log lines go to the sink currently installed and that a minimum level filters them.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTest, CaptureSeesLinesAndRestoresPreviousSink) {
    std::vector<std::string> outer;
    auto previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view t) { outer.emplace_back(t); });
    {
        // When this scope ends the outer sink is active again, so it receives "after" but not the
        // warning.
        engine::ScopedLogCapture capture;
        engine::Log::Warning("level file refused");
        EXPECT_TRUE(capture.Contains("refused"));
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    }
    engine::Log::Info("after");
    engine::Log::SetSink(std::move(previous));
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], "after");
}

TEST(LogTest, LinesBelowMinimumAreDropped) {
    engine::ScopedLogCapture capture;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Log::Info("quiet");
    engine::Log::Error("loud");
    // Info ranks below Warning and is dropped before reaching the capture.
    EXPECT_FALSE(capture.Contains("quiet"));
    EXPECT_TRUE(capture.Contains("loud"));
}

}  // namespace
