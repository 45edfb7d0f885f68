/*
 * Plays a checked script inside the engine's frame loop. The constructor parses the text and, if
 * it is usable, hooks State::Tick to the read-input point and the screenshot capture to the draw
 * point. From then on each frame moves the current line's action forward, and the first failure
 * ends the run. RunScript drives the frames itself up to a limit and then settles whatever is
 * left.
 */
#include "engine/script/ScriptRunner.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/script/Verbs.h"

namespace engine::script {

// `line` points into `script.commands`, so that vector must not change once ticking starts. `next`
// is already one past the line in progress, and a hook id of 0 means that no hook was added.
struct ScriptRunner::State {
    Runtime& runtime;
    std::string source;
    ParsedScript script;
    std::size_t next = 0;
    const Command* line = nullptr;
    std::unique_ptr<Action> current;
    ScriptResult result;
    Runtime::HookId inputHook = 0;
    Runtime::HookId drawHook = 0;
    FrameCapture capture;

    State(Runtime& r, std::string name) : runtime(r), source(std::move(name)) {}

    void Fail(int lineNumber, const std::string& lineText, const std::string& why) {
        result.status = ScriptResult::Status::Failed;
        result.line = lineNumber;
        result.message = source + ":" + std::to_string(lineNumber) + ": " +
                         (lineText.empty() ? std::string() : lineText + ": ") + why;
    }

    void Tick() {
        // Lines that finish at once follow each other within one frame; the loop is left when an
        // action needs another frame or the run has ended.
        while (result.status == ScriptResult::Status::Running) {
            if (!current) {
                if (next >= script.commands.size()) {
                    result.status = ScriptResult::Status::Passed;
                    return;
                }
                line = &script.commands[next++];
                Log::Debug("Script: " + source + ":" + std::to_string(line->line) + ": " + line->text);
                current = Make(*line);
            }
            const Step step = current->Tick();
            if (step.kind == Step::Kind::Running) return;
            current.reset();
            if (step.kind == Step::Kind::Failed) Fail(line->line, line->text, step.message);
        }
    }

    // An action is made when its line's turn comes, not at parse time. The Line is a temporary, so
    // an action must copy what it keeps from it.
    std::unique_ptr<Action> Make(const Command& command) {
        // The parser let only registered verbs through.
        return ScriptVerbs().Find(command.verb)->make(Line(command, capture));
    }
};

ScriptRunner::ScriptRunner(Runtime& runtime, std::string_view text, std::string sourceName)
    : state_(std::make_unique<State>(runtime, std::move(sourceName))) {
    State& state = *state_;
    state.script = ParseScript(text);
    // No hooks are added after a parse error, so none of the script runs.
    if (!state.script.error.empty()) {
        // The parser's "line N: ..." becomes "source:N: ...".
        const std::string prefix = "line " + std::to_string(state.script.errorLine) + ": ";
        state.Fail(state.script.errorLine, "", state.script.error.substr(prefix.size()));
        return;
    }
    // Both hooks hold `this`, so the destructor has to take them out before the State goes.
    state.inputHook = runtime.AddFrameHook(FrameHook::ReadInput, [this] { state_->Tick(); });
    state.drawHook = runtime.AddFrameHook(FrameHook::Draw, [this] { state_->capture.Draw(); });
}

ScriptRunner::~ScriptRunner() {
    if (state_->inputHook != 0) state_->runtime.RemoveFrameHook(state_->inputHook);
    if (state_->drawHook != 0) state_->runtime.RemoveFrameHook(state_->drawHook);
}

const ScriptResult& ScriptRunner::result() const {
    return state_->result;
}

void ScriptRunner::Abandon(const std::string& why) {
    State& state = *state_;
    if (state.result.status != ScriptResult::Status::Running) return;
    // Blames the line in progress, or else the next one to start. Neither exists when a script
    // without commands was stopped before its first tick, and that counts as passed.
    const Command* at = state.current                               ? state.line
                        : state.next < state.script.commands.size() ? &state.script.commands[state.next]
                                                                    : nullptr;
    if (at == nullptr) {
        state.result.status = ScriptResult::Status::Passed;
        return;
    }
    state.current.reset();
    state.Fail(at->line, at->text, why);
}

ScriptResult RunScript(Runtime& runtime, std::string_view text, std::string sourceName,
                       std::int64_t maxFrames) {
    ScriptRunner runner(runtime, text, std::move(sourceName));
    for (std::int64_t frame = 0; frame < maxFrames && !runner.finished(); ++frame) runtime.RunFrame();
    // Does nothing if the run has already ended; otherwise it turns running out of frames into a
    // failure of the unfinished line.
    runner.Abandon("the run stopped after " + std::to_string(maxFrames) +
                   " frames, before this line finished");
    return runner.result();
}

}  // namespace engine::script
