/*
 * Checks how argument lists become game options. ParseCommandLine takes a plain vector and returns
 * the options together with an error text, and an empty text means the line was accepted.
 * DevKeysWanted gets the variable's value as a parameter, so these tests run without touching the
 * real environment.
 */
#include <gtest/gtest.h>

#include "app/game/CommandLine.h"

namespace app::game {
namespace {

// Only a fragment of the message is compared, so its other wording may change without breaking the
// table.
struct BadLine {
    std::vector<std::string> arguments;
    const char* errorFragment;
};

TEST(CommandLineTest, ReadsEveryOptionInBothSpellings) {
    // Mixes "--name value" with "--name=value" in one line. The blanks in "/x y" and "art here"
    // must survive, since each vector element is one argument and is not split again.
    const ParsedCommandLine parsed = ParseCommandLine(
        {"--headless", "--frames", "12", "--scene=PlayLevel", "--data-dir", "/x y", "--assets-dir=art here",
         "--script", "win.script", "--window-size=1024x768", "--stats", "run.json"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.frames, 12);
    EXPECT_EQ(parsed.options.scene, "PlayLevel");
    EXPECT_EQ(parsed.options.dataDir, "/x y");
    EXPECT_EQ(parsed.options.assetsDir, "art here");
    EXPECT_EQ(parsed.options.script, "win.script");
    EXPECT_EQ(parsed.options.windowSize, std::make_pair(1024, 768));
    EXPECT_EQ(parsed.options.stats, "run.json");
    // An absent frame count stays unset, which is not the same as a count of zero.
    EXPECT_FALSE(ParseCommandLine({}).options.frames.has_value());
}

TEST(CommandLineTest, DeveloperKeysNeedTheFlagOrTheVariableSetToOne) {
    struct Case {
        std::vector<std::string> arguments;
        const char* environment;
        bool on;
    };
    // The variable switches the keys on only when it is exactly "1"; unset (nullptr), empty, "0"
    // and "yes" leave them off. The flag wins over a variable set to "0".
    const Case cases[] = {{{}, nullptr, false},
                          {{"--dev-keys"}, nullptr, true},
                          {{}, "1", true},
                          {{}, "0", false},
                          {{}, "", false},
                          {{}, "yes", false},
                          {{"--dev-keys"}, "0", true}};
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(DevKeysWanted(parsed.options, c.environment), c.on)
            << (c.environment != nullptr ? c.environment : "(unset)");
    }
    EXPECT_NE(ParseCommandLine({"--dev-keys=1"}).error.find("takes no value"), std::string::npos);
}

TEST(CommandLineTest, RefusesUnusableLinesWithAReason) {
    // "--frames" at the end of the line has no value, while "--frames=" has an empty one that is
    // not a number, hence the different reasons. Sizes must match as a whole: a zero width, a
    // missing height, a third part and the oversized 99999 are all refused.
    const BadLine cases[] = {
        {{"--frames"}, "needs a value"},
        {{"--frames", "-1"}, "whole number"},
        {{"--frames", "3x"}, "whole number"},
        {{"--frames="}, "whole number"},
        {{"--scene="}, "needs a scene name"},
        {{"--headless=yes"}, "takes no value"},
        {{"--assets-dir="}, "needs a directory"},
        {{"--assets-dir"}, "needs a value"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"PlayLevel"}, "unknown option 'PlayLevel'"},
        {{"--script="}, "needs a file name"},
        {{"--stats="}, "needs a file name"},
        {{"--window-size", "1024"}, "WIDTHxHEIGHT"},
        {{"--window-size", "0x768"}, "WIDTHxHEIGHT"},
        {{"--window-size", "1024x"}, "WIDTHxHEIGHT"},
        {{"--window-size", "99999x2"}, "WIDTHxHEIGHT"},
        {{"--window-size", "1024x768x2"}, "WIDTHxHEIGHT"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        EXPECT_NE(ParseCommandLine(c.arguments).error.find(c.errorFragment), std::string::npos)
            << ParseCommandLine(c.arguments).error;
    }
}

}  // namespace
}  // namespace app::game
