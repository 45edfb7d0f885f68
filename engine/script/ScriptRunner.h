#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/script/Script.h"

namespace engine::script {

// How a scripted run ended.
struct ScriptResult {
    enum class Status { Running, Passed, Failed };
    Status status = Status::Running;
    // The failing line (0 when the run passed, or failed before any line: an unreadable file).
    int line = 0;
    // One line for the player or the test log, naming the source and line and what was found instead:
    //   "win.script:7: expect-scene PlayLevel: the active scene is \"LevelChooser\""
    // Empty when the run passed.
    std::string message;

    bool passed() const { return status == Status::Passed; }
    bool failed() const { return status == Status::Failed; }
};

// Plays a script (see Script.h) against a runtime, a line at a time, from a hook at the frame's read-input
// point (touches and keys) and one at its draw point (screenshots). The game's main loop, or RunScript,
// runs the frames; when the script ends or a line fails the runner asks the runtime to quit. Lines that
// wait (wait, hold-tile, press) measure the runtime's real (unscaled) time.
class ScriptRunner {
public:
    // `sourceName` names the script in messages (its file name). A script that does not parse has failed
    // before the first frame. The runtime must outlive the runner.
    ScriptRunner(Runtime& runtime, std::string_view text, std::string sourceName);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    const ScriptResult& result() const;
    bool finished() const { return result().status != ScriptResult::Status::Running; }
    // For a main loop that stopped on its own (a frame limit, the window closed): a run still going fails
    // at its current line with `why`.
    void Abandon(const std::string& why);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Runs the script on the runtime until it ends, a line fails or `maxFrames` frames have run (which fails
// the line in progress). For scene tests on the headless fixture:
//
//   const auto result = engine::script::RunScript(Runtime(), "press Play\nexpect-scene PlayLevel");
//   EXPECT_TRUE(result.passed()) << result.message;
ScriptResult RunScript(Runtime& runtime, std::string_view text, std::string sourceName = "script",
                       std::int64_t maxFrames = 100000);

// The words of every text a player can see now (laid out at the screen's size; rich-text tags removed), as
// expect-text reads them.
std::vector<std::string> VisibleTexts();

}  // namespace engine::script
