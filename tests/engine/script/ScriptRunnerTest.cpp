/*
 * Checks the script runner at two levels: running scripts against the loaded board, and parsing
 * them without a scene. The run tests compare a script's effects, timing and exact failure
 * message, while the parse tests compare error texts and the split into commands. The last test
 * adds to the registry that ScriptVerbs() returns, which is consulted when no other is given, and
 * then parses against a separate registry to tell the two apart.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/script/ScriptRunner.h"
#include "engine/script/Verbs.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "tests/engine/script/ScriptBoard.h"

namespace engine::script {
namespace {

using testing::g_seen;
using testing::Happened;

class ScriptRunnerTest : public testing::ScriptBoard {};

TEST_F(ScriptRunnerTest, EachVerbDoesWhatItSays) {
    const std::vector<VerbCase> cases{
        {"wait", "wait 1.5", "",
         [](double seconds, std::int64_t) {
             EXPECT_GE(seconds, 1.5);
             // The upper bound allows two frames at 60 a second, so the wait must end before about
             // 1.533 s.
             EXPECT_LT(seconds, 1.5 + 2.0 / 60.0);
         }},
        {"frames", "frames 7", "",
         // Seven frames, then the frame in which the script ends.
         [](double, std::int64_t frames) { EXPECT_EQ(frames, 8); }},
        // Pixels count from the bottom-left corner: y 504 is tile row 2, two units above the centre.
        {"tap", "tap 640 504", "",
         [](double, std::int64_t) {
             // The camera shows ten units over 720 pixels, 72 to a unit: 360 + 2 * 72 = 504. x 640
             // is the middle column, hence tile "1,2".
             EXPECT_EQ(Happened(0), "Began 1,2");
             EXPECT_EQ(Happened(1), "Ended 1,2");
         }},
        {"press", "press Play", "",
         [](double, std::int64_t) { EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second"); }},
        {"press waits for the element", "press Late", "",
         [](double seconds, std::int64_t) { EXPECT_GE(seconds, 1.0); }},
        {"type", "type Name \"Ann Lee\"", "",
         [](double, std::int64_t) {
             // The quotes only hold the two words together; they are not typed.
             EXPECT_EQ(GameObject::Find("Canvas/Name")->GetComponent<InputField>()->text(), "Ann Lee");
         }},
        {"key", "key W", "",
         [](double, std::int64_t) {
             EXPECT_EQ(Happened(0), "KeyDown W");
             EXPECT_EQ(Happened(1), "KeyUp W");
         }},
        {"hold-key", "hold-key Space 0.5", "",
         [](double, std::int64_t) {
             // Exactly two entries mean the held key was reported down once, not once a frame. The
             // check is fatal because both entries are indexed below.
             ASSERT_EQ(g_seen.size(), 2u);
             EXPECT_EQ(Happened(0), "KeyDown Space");
             // The small allowance absorbs rounding when two clock readings are subtracted.
             EXPECT_GE(g_seen[1].at - g_seen[0].at, 0.5 - 1e-9);
         }},
        {"set-pref", "set-pref level 3\nset-pref name \"Ann Lee\"", "",
         [](double, std::int64_t) {
             // A value such as 3 is stored as an integer and other text as a string, even without
             // quotes: "set-pref n four" below is reported as "four".
             EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
             EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann Lee");
         }},
        // The headless backend draws no pixels: the line is skipped with a warning, so one script serves
        // both backends.
        {"screenshot", "screenshot shot.png", "", kNothingMore},
        {"expect-scene", "expect-scene Board", "", kNothingMore},
        {"expect-pref", "set-pref map1-Status beaten\nexpect-pref map1-Status beaten", "", kNothingMore},
        {"expect-text", "expect-text \"lo wor\"", "", kNothingMore},
        {"expect-active", "expect-active Recorder\nexpect-active Board/2,1", "", kNothingMore},

        {"expect-scene fails", "expect-scene Second",
         "fixture.script:1: expect-scene Second: the active scene is \"Board\"", kNothingMore},
        {"expect-pref fails on a missing key", "expect-pref nothing 1",
         "fixture.script:1: expect-pref nothing 1: no setting \"nothing\" is stored", kNothingMore},
        {"expect-pref fails on another value", "set-pref n 4\nexpect-pref n 5",
         "fixture.script:2: expect-pref n 5: \"n\" is 4", kNothingMore},
        {"expect-pref tells a string from a number", "set-pref n four\nexpect-pref n 4",
         "fixture.script:2: expect-pref n 4: \"n\" is \"four\"", kNothingMore},
        {"expect-text fails", "expect-text Goodbye",
         "fixture.script:1: expect-text Goodbye: no visible text contains \"Goodbye\" (visible: \"Hello "
         "world\")",
         kNothingMore},
        {"expect-active fails on an inactive object", "expect-active Hidden",
         "fixture.script:1: expect-active Hidden: no active object named \"Hidden\" in scene \"Board\" (one "
         "exists "
         "but is inactive)",
         kNothingMore},
        {"expect-spoken fails when nothing was read aloud", "expect-spoken \"Level 1\"",
         "fixture.script:1: expect-spoken \"Level 1\": nothing was read aloud", kNothingMore},
        {"press fails on a control that is not interactable", "press Locked",
         "fixture.script:1: press Locked: the UI element \"Locked\" is not interactable (waited 2 s)",
         [](double seconds, std::int64_t) { EXPECT_GE(seconds, 2.0); }},
        {"press fails on a control something else lies over", "press Covered",
         "fixture.script:1: press Covered: Covered is covered by Shade (waited 2 s)", kNothingMore},
        {"press fails when nothing has the name", "press Nothing",
         "fixture.script:1: press Nothing: no active UI element named \"Nothing\" in scene \"Board\" (waited "
         "2 s)",
         kNothingMore},
        {"type fails on what is no input field", "type Play hello",
         "fixture.script:1: type Play hello: no active input field named \"Play\" in scene \"Board\" (waited "
         "2 s)",
         kNothingMore},
    };
    ExpectEach(cases);
}

TEST_F(ScriptRunnerTest, AScriptThatRunsOutOfFramesFailsAtTheLineInProgress) {
    const ScriptResult result = RunScript(Runtime(), "frames 1\nwait 10", "slow.script", 30);
    EXPECT_EQ(result.message,
              "slow.script:2: wait 10: the run stopped after 30 frames, before this line finished");
}

TEST_F(ScriptRunnerTest, AScriptThatDoesNotParseFailsBeforeAnyFrame) {
    const std::int64_t before = Time::frameCount();
    const ScriptResult result = RunScript(Runtime(), "wait 1\njump 3\n", "bad.script");
    EXPECT_EQ(result.message, "bad.script:2: unknown command \"jump\"");
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(Time::frameCount(), before);
}

TEST(ScriptParseTest, LinesAreSplitAndCheckedBeforeAnythingRuns) {
    struct Case {
        const char* text;
        const char* error;  // empty: parses
    };
    // Errors in arguments name the line, the verb and the reason, and end with the verb's usage in
    // brackets. An unknown command or an unclosed quote is reported without a usage. The rows that
    // parse also cover quotes escaped inside an argument, a trailing comment and a path as a name.
    const std::vector<Case> cases{
        {"wait 0.25\nframes 3\ntap 10.5 20", ""},
        {"press \"Play now\"\ntype Name \"say \\\"hi\\\"\"\nkey W\nhold-key Space 2\nset-pref a 1", ""},
        {"screenshot win.png\nexpect-scene PlayLevel\nexpect-pref map1-Status beaten\nexpect-text Hi", ""},
        {"expect-active Canvas/Play   # a path", ""},
        {"jump", "line 1: unknown command \"jump\""},
        {"wait", "line 1: wait takes 1 argument (wait SECONDS), not 0"},
        {"wait -1", "line 1: wait: \"-1\" is a negative time (wait SECONDS)"},
        {"wait soon", "line 1: wait: \"soon\" is not a number of seconds (wait SECONDS)"},
        {"frames 2.5", "line 1: frames: \"2.5\" is not a whole number (frames N)"},
        {"key Hyper", "line 1: key: \"Hyper\" is not a key name (key KEY)"},
        {"pad a\npad dpup\nhold-pad rightshoulder 0.5\npad back", ""},
        // SDL's own names, lower case, and nothing else.
        {"pad A",
         "line 1: pad: \"A\" is not a controller button (a, b, x, y, start, back, dpup, dpdown, dpleft, "
         "dpright, leftshoulder, rightshoulder) (pad BUTTON)"},
        {"hold-pad up 1",
         "line 1: hold-pad: \"up\" is not a controller button (a, b, x, y, start, back, dpup, "
         "dpdown, dpleft, dpright, leftshoulder, rightshoulder) (hold-pad BUTTON SECONDS)"},
        {"press \"Play", "line 1: a quote is not closed"},
        {"press \"\"", "line 1: press: an empty argument (press NAME)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseScript(c.text).error, c.error);
    }
}

TEST(ScriptParseTest, QuotesGroupAndCommentsEnd) {
    // A # inside quotes belongs to the argument, while the one outside starts a comment. text
    // keeps the quotes but drops the outer spaces and the comment; arguments holds the words
    // without their quotes and without the verb.
    const ParsedScript parsed = ParseScript("  type Name \"Ann # Lee\"  # her name\n");
    ASSERT_EQ(parsed.commands.size(), 1u);
    const Command& command = parsed.commands[0];
    EXPECT_EQ(command.line, 1);
    EXPECT_EQ(command.text, "type Name \"Ann # Lee\"");
    EXPECT_EQ(command.arguments, (std::vector<std::string>{"Name", "Ann # Lee"}));
}

// The game adds its verbs through the registry the engine's own are in: their arguments are checked the
// same way, their lines run in turn with the engine's, a second registration replaces the first, and a
// registry with the engine's verbs alone knows none of them.
TEST_F(ScriptRunnerTest, AVerbAddedToTheRegistryIsCheckedAndRuns) {
    // Each copy of the verb's function shares ownership of the list, so it stays valid however
    // long a registry keeps the verb.
    auto said = std::make_shared<std::vector<std::string>>();
    const auto note = [said](std::string prefix) {
        // One argument check with the flag true makes a verb of one or more words: "note" alone is
        // refused, "note a b" runs.
        return Verb{"note", {WordArgument}, "note WORD ...", true, [said, prefix](const Line& line) {
                        std::string words = prefix;
                        for (const std::string& word : line.arguments()) words += " " + word;
                        // The text is built first and captured by value, so the step does not
                        // depend on this function's locals when it runs.
                        return Instantly([said, words] {
                            said->push_back(words);
                            return Step::Done();
                        });
                    }};
    };
    ScriptVerbs().Add(note("first"));
    EXPECT_EQ(ParseScript("note").error, "line 1: note takes 1 or more arguments (note WORD ...), not 0");
    EXPECT_EQ(ParseScript("note \"\"").error, "line 1: note: an empty argument (note WORD ...)");
    ScriptResult result = RunScript(Runtime(), "note a b\nframes 1\nnote c", "notes.script");
    EXPECT_TRUE(result.passed()) << result.message;
    EXPECT_EQ(*said, (std::vector<std::string>{"first a b", "first c"}));

    ScriptVerbs().Add(note("second"));
    result = RunScript(Runtime(), "note d", "notes.script");
    EXPECT_TRUE(result.passed()) << result.message;
    EXPECT_EQ(said->back(), "second d");
    // Two entries from the first run and one from this: had the replaced verb run as well, there
    // would be four.
    EXPECT_EQ(said->size(), 3u);

    VerbRegistry engineOnly;
    AddEngineVerbs(engineOnly);
    EXPECT_EQ(ParseScript("note a", engineOnly).error, "line 1: unknown command \"note\"");
    EXPECT_EQ(ParseScript("tap-tile 1 1", engineOnly).error, "line 1: unknown command \"tap-tile\"");
    // An accepted script shows that the two refusals above come from the verbs being absent, not
    // from an empty registry.
    EXPECT_EQ(ParseScript("press Play\nexpect-scene Board", engineOnly).error, "");
}

}  // namespace
}  // namespace engine::script
