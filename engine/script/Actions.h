#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"

namespace engine::script {

// What one tick of a line answers.
struct Step {
    enum class Kind { Running, Done, Failed };
    Kind kind = Kind::Done;
    std::string message;

    static Step Running() { return {Kind::Running, {}}; }
    static Step Done() { return {Kind::Done, {}}; }
    static Step Failed(std::string why) { return {Kind::Failed, std::move(why)}; }
};

// A line in progress: ticked once per frame (at the read-input point) until it is done or has failed.
class Action {
public:
    virtual ~Action() = default;
    virtual Step Tick() = 0;
};

// Events queued at the start of each stage; a stage lasts at least its frames and its real seconds.
struct Stage {
    std::vector<InputEvent> events;
    int frames = 1;
    double seconds = 0.0;
};

// Frames a touch or key stays down for a tap, and frames after the release before the next line, so what
// the gesture caused has happened by then.
inline constexpr int kPressFrames = 2;
inline constexpr int kSettleFrames = 2;

// Plays its stages in turn, through the engine's input queue.
std::unique_ptr<Action> Gesture(std::vector<Stage> stages);
// A touch down at `at` (screen pixels from the bottom-left corner), held for `holdSeconds` of real time.
std::unique_ptr<Action> TouchAt(Vector2 at, double holdSeconds = 0.0);
// A touch down on the first point, moving through each in turn (a few frames apart), up on the last.
std::unique_ptr<Action> DragThrough(const std::vector<Vector2>& points);
std::unique_ptr<Action> PressKey(KeyCode key, double holdSeconds = 0.0);
// A controller button pressed and released, through the queue like the backend's controller events.
std::unique_ptr<Action> PressPad(PadButton button, double holdSeconds = 0.0);
// At least `frames` frames and `seconds` of real time.
std::unique_ptr<Action> WaitFor(int frames, double seconds);
// A line that checks or does something in its tick (returning Running to be asked again).
std::unique_ptr<Action> Instantly(std::function<Step()> run);
// Runs its actions one after another; a done action hands over within the same frame.
std::unique_ptr<Action> InSequence(std::vector<std::unique_ptr<Action>> actions);

// Asks `attempt` each frame for the action to run, until it gives one; when `timeout` real seconds pass
// first, fails with the attempt's last reason. A timeout of 0 asks once.
using Attempt = std::function<std::unique_ptr<Action>(std::string& why)>;
std::unique_ptr<Action> FindThen(Attempt attempt, double timeout);

// The pieces of the messages lines fail with.
std::string Quoted(std::string_view text);
// "(x, y)", whole pixels.
std::string Pixels(Vector2 point);
// The active scene's name, quoted.
std::string ActiveSceneName();

}  // namespace engine::script
