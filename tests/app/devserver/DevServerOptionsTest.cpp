/*
 * Checks that ParseOptions turns an argument list into options, and that a bad list yields no
 * options but a message naming the fault.
 */
#include "app/devserver/DevServerOptions.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

TEST(DevServerOptionsTest, EveryFlagIsRead) {
    std::string error;
    // --exit-with-parent takes no value and stands before --token-ttl on purpose: a parser that
    // took the next word as its value would lose the 60.
    const auto options = ParseOptions(
        {"--port", "8123", "--record", "r.jsonl", "--fail-next", "3", "--delay-ms", "250", "--telemetry-key",
         "tk", "--accounts", "a.json", "--platform-key", "pk", "--exit-with-parent", "--token-ttl", "60"},
        error);
    // Stops the test here, because reading through an empty result below would be undefined.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 8123);
    EXPECT_EQ(options->recordFile, "r.jsonl");
    EXPECT_EQ(options->failNext, 3);
    EXPECT_EQ(options->delayMs, 250);
    EXPECT_EQ(options->telemetryKey, "tk");
    EXPECT_EQ(options->accountsFile, "a.json");
    EXPECT_EQ(options->platformKey, "pk");
    EXPECT_EQ(options->tokenTtlSeconds, 60);
    EXPECT_TRUE(options->exitWithParent);

    // An empty list is valid and leaves the defaults.
    const auto defaults = ParseOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->port, 0);
    EXPECT_EQ(defaults->failNext, 0);
    EXPECT_TRUE(defaults->telemetryKey.empty());
    EXPECT_FALSE(defaults->exitWithParent);
}

TEST(DevServerOptionsTest, BadArgumentsNameTheFault) {
    // 65536 is one above the highest port, "12ms" starts as a number but does not end as one, and
    // an empty value is a different fault from a missing one.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "-1"}, "--port wants a whole number"},
        {{"--port", "65536"}, "--port wants a whole number"},
        {{"--delay-ms", "12ms"}, "--delay-ms wants a whole number"},
        {{"--fail-next", ""}, "--fail-next wants a whole number"},
        {{"--verbose", "1"}, "unknown argument --verbose"},
        {{"extra"}, "unknown argument extra"},
    };
    for (const auto& [args, expected] : cases) {
        // New for each case, so text left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(ParseOptions(args, error)) << expected;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace devserver
