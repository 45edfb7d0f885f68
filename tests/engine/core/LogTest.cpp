/*
 * Checks where log lines end up when sinks are swapped, filtered by level or set for a single
 * thread. Each test collects lines in a capture or a vector and compares the text. Sinks nest, and
 * the end of an inner one brings back the one before.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(LogTest, CaptureSeesLinesAndRestoresPreviousSink) {
    std::vector<std::string> outer;
    auto previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view t) { outer.emplace_back(t); });
    {
        engine::ScopedLogCapture capture;
        engine::Log::Warning("level file refused");
        EXPECT_TRUE(capture.Contains("refused"));
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    }
    engine::Log::Info("after");
    // The sink refers to the local vector, so it must be taken out before the test returns.
    engine::Log::SetSink(std::move(previous));
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], "after");
}

TEST(LogTest, LinesBelowMinimumAreDropped) {
    engine::ScopedLogCapture capture;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Log::Info("quiet");
    engine::Log::Error("loud");
    EXPECT_FALSE(capture.Contains("quiet"));
    EXPECT_TRUE(capture.Contains("loud"));
}

// A worker's lines go to its own sink, never into the shared one that the main thread writes unlocked.
TEST(LogTest, AThreadSinkTakesOnlyTheLinesOfItsOwnThread) {
    engine::ScopedLogCapture capture;
    std::vector<std::string> workerLines;
    std::thread worker([&] {
        const engine::ScopedThreadLogSink own(
            [&](engine::LogLevel, std::string_view text) { workerLines.emplace_back(text); });
        engine::Log::Warning("from the worker");
        {
            // An empty sink swallows the worker's lines while this scope lasts; afterwards the
            // outer thread sink receives them again.
            const engine::ScopedThreadLogSink dropped{engine::LogSink{}};
            engine::Log::Warning("dropped");
        }
        engine::Log::Warning("from the worker again");
    });
    // Joining first makes it sound to read workerLines here without a lock.
    worker.join();
    engine::Log::Warning("from the main thread");
    EXPECT_EQ(workerLines, (std::vector<std::string>{"from the worker", "from the worker again"}));
    EXPECT_FALSE(capture.Contains("worker"));
    EXPECT_FALSE(capture.Contains("dropped"));
    EXPECT_TRUE(capture.Contains("from the main thread"));
}

}  // namespace
