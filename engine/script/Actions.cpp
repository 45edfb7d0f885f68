/*
 * Builds actions that advance a little on each Tick and answer whether they are running, done or
 * failed. Touches, drags, key and pad presses and plain waits all become a list of stages, which
 * queue input events on entry and then hold for a number of frames and seconds. Other actions run
 * a function, chain actions in order, or retry a search until it yields an action to carry on
 * with. Progress lives inside each action object, so one that has finished does not start over.
 */
#include "engine/script/Actions.h"

#include <cmath>
#include <cstdint>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine::script {

namespace {
// Frames spent moving from one point to the next in a drag.
constexpr int kDragFramesPerPoint = 4;
// Shared by the down, move and up events, so they belong to one touch.
constexpr std::int64_t kFinger = 1;

// Stage holds and search timeouts both read this clock. It stays in double because the 1e-9
// allowance would vanish in a float at around one second.
double Now() {
    return Time::unscaledTimeAsDouble();
}

// Runs its stages in order. A stage ends once both its frame count and its seconds have passed, so
// the longer of the two decides.
class StagedGesture final : public Action {
public:
    explicit StagedGesture(std::vector<Stage> stages) : stages_(std::move(stages)) {}
    Step Tick() override {
        while (index_ < stages_.size()) {
            const Stage& stage = stages_[index_];
            if (!entered_) {
                entered_ = true;
                enteredFrame_ = Time::frameCount();
                enteredTime_ = Now();
                // Queued once per stage, since entered_ blocks a repeat on later ticks. A stage of
                // 4 frames entered on frame 10 ends on the tick of frame 14, and the next stage's
                // events are queued in that same tick.
                for (const InputEvent& event : stage.events) Input::QueueEvent(event);
            }
            // The allowance keeps 1 s on a 1/60 s clock at 60 frames despite rounding.
            if (Time::frameCount() - enteredFrame_ < stage.frames ||
                Now() - enteredTime_ + 1e-9 < stage.seconds)
                return Step::Running();
            ++index_;
            entered_ = false;
        }
        return Step::Done();
    }

private:
    std::vector<Stage> stages_;
    std::size_t index_ = 0;
    bool entered_ = false;
    std::int64_t enteredFrame_ = 0;
    double enteredTime_ = 0.0;
};

InputEvent Finger(InputEvent::Type type, Vector2 at) {
    return InputEvent::Finger(type, kFinger, at);
}

// Calls the function on every Tick and passes its answer on, so a function that answers Running is
// called again.
class Instant final : public Action {
public:
    explicit Instant(std::function<Step()> run) : run_(std::move(run)) {}
    Step Tick() override { return run_(); }

private:
    std::function<Step()> run_;
};

class Sequence final : public Action {
public:
    explicit Sequence(std::vector<std::unique_ptr<Action>> actions) : actions_(std::move(actions)) {}
    Step Tick() override {
        while (index_ < actions_.size()) {
            Step step = actions_[index_]->Tick();
            // Running and Failed both go straight to the caller with the index unmoved. A finished
            // action is not ticked again, and the next one starts within the same Tick.
            if (step.kind != Step::Kind::Done) return step;
            ++index_;
        }
        return Step::Done();
    }

private:
    std::vector<std::unique_ptr<Action>> actions_;
    std::size_t index_ = 0;
};

class Find final : public Action {
public:
    Find(Attempt attempt, double timeout) : attempt_(std::move(attempt)), timeout_(timeout) {}
    Step Tick() override {
        // Once an action is found the search is over: the attempt is not repeated and the timeout
        // no longer applies.
        if (found_) return found_->Tick();
        // Timing starts at the first Tick, not at construction, so earlier actions in a sequence
        // do not use up the timeout. A negative value means not started.
        if (start_ < 0.0) start_ = Now();
        std::string why;
        found_ = attempt_(why);
        if (found_) return found_->Tick();
        // Tested after the attempt, so a timeout of 0 still gives one try and then fails with the
        // bare reason. The reason reported is the one from the latest attempt.
        if (Now() - start_ + 1e-9 >= timeout_)
            return Step::Failed(timeout_ > 0.0 ? why + " (waited " + FormatSeconds(timeout_) + ")" : why);
        return Step::Running();
    }

private:
    static std::string FormatSeconds(double seconds) {
        std::string text = std::to_string(seconds);
        // The decimal point stops the trim, so 10 goes from "10.000000" to "10." and then "10",
        // while 0.25 stays "0.25".
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text + " s";
    }

    Attempt attempt_;
    double timeout_;
    double start_ = -1.0;
    std::unique_ptr<Action> found_;
};
}  // namespace

std::unique_ptr<Action> Gesture(std::vector<Stage> stages) {
    return std::make_unique<StagedGesture>(std::move(stages));
}

std::unique_ptr<Action> TouchAt(Vector2 at, double holdSeconds) {
    return Gesture({
        {{Finger(InputEvent::Type::FingerDown, at)}, kPressFrames, holdSeconds},
        {{Finger(InputEvent::Type::FingerUp, at)}, kSettleFrames, 0.0},
    });
}

// Needs at least one point, as front() and back() require. A single point gives a press and
// release with no moves.
std::unique_ptr<Action> DragThrough(const std::vector<Vector2>& points) {
    std::vector<Stage> stages{{{Finger(InputEvent::Type::FingerDown, points.front())}, kPressFrames, 0.0}};
    for (std::size_t i = 1; i < points.size(); ++i) {
        for (int f = 1; f <= kDragFramesPerPoint; ++f) {
            // Starts at 1/4 because the finger is already at the earlier point. From x = 0 to x =
            // 100 the moves land on 25, 50, 75 and 100, one per frame.
            const float t = static_cast<float>(f) / static_cast<float>(kDragFramesPerPoint);
            const Vector2 at = points[i - 1] + (points[i] - points[i - 1]) * t;
            stages.push_back({{Finger(InputEvent::Type::FingerMove, at)}, 1, 0.0});
        }
    }
    stages.push_back({{Finger(InputEvent::Type::FingerUp, points.back())}, kSettleFrames, 0.0});
    return Gesture(std::move(stages));
}

std::unique_ptr<Action> PressKey(KeyCode key, double holdSeconds) {
    return Gesture({
        {{InputEvent::Key(InputEvent::Type::KeyDown, key)}, kPressFrames, holdSeconds},
        {{InputEvent::Key(InputEvent::Type::KeyUp, key)}, kSettleFrames, 0.0},
    });
}

std::unique_ptr<Action> PressPad(PadButton button, double holdSeconds) {
    return Gesture({
        {{InputEvent::Pad(InputEvent::Type::PadDown, button)}, kPressFrames, holdSeconds},
        {{InputEvent::Pad(InputEvent::Type::PadUp, button)}, kSettleFrames, 0.0},
    });
}

std::unique_ptr<Action> WaitFor(int frames, double seconds) {
    // A stage with no events only waits, until both the frames and the seconds have passed.
    return Gesture({{{}, frames, seconds}});
}

std::unique_ptr<Action> Instantly(std::function<Step()> run) {
    return std::make_unique<Instant>(std::move(run));
}

std::unique_ptr<Action> InSequence(std::vector<std::unique_ptr<Action>> actions) {
    return std::make_unique<Sequence>(std::move(actions));
}

std::unique_ptr<Action> FindThen(Attempt attempt, double timeout) {
    return std::make_unique<Find>(std::move(attempt), timeout);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string Pixels(Vector2 point) {
    // Rounds to the nearest whole pixel, halves away from zero: (10.5, 3.2) reads "(11, 3)".
    return "(" + std::to_string(static_cast<int>(std::lround(point.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(point.y))) + ")";
}

std::string ActiveSceneName() {
    return Quoted(SceneManager::GetActiveScene().name());
}

}  // namespace engine::script
