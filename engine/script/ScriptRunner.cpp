#include "engine/script/ScriptRunner.h"

#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/i18n/Translation.h"
#include "engine/input/Input.h"
#include "engine/os/ScreenCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/speech/Narrator.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::script {

namespace {
// How long press and type wait for their element, in real seconds.
constexpr double kFindTimeout = 2.0;
// Frames a touch or key stays down for a tap, and frames after the release before the next line, so what
// the gesture caused has happened by then.
constexpr int kPressFrames = 2;
constexpr int kSettleFrames = 2;
// Frames spent moving from one tile to the next in a drag.
constexpr int kDragFramesPerTile = 4;
constexpr std::int64_t kFinger = 1;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string Pixels(Vector2 point) {
    return "(" + std::to_string(static_cast<int>(std::lround(point.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(point.y))) + ")";
}

double Now() {
    return Time::unscaledTimeAsDouble();
}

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

class Gesture final : public Action {
public:
    explicit Gesture(std::vector<Stage> stages) : stages_(std::move(stages)) {}
    Step Tick() override {
        while (index_ < stages_.size()) {
            const Stage& stage = stages_[index_];
            if (!entered_) {
                entered_ = true;
                enteredFrame_ = Time::frameCount();
                enteredTime_ = Now();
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

std::unique_ptr<Action> Touch(Vector2 at, double holdSeconds = 0.0) {
    return std::make_unique<Gesture>(std::vector<Stage>{
        {{Finger(InputEvent::Type::FingerDown, at)}, kPressFrames, holdSeconds},
        {{Finger(InputEvent::Type::FingerUp, at)}, kSettleFrames, 0.0},
    });
}

std::unique_ptr<Action> Drag(const std::vector<Vector2>& points) {
    std::vector<Stage> stages{{{Finger(InputEvent::Type::FingerDown, points.front())}, kPressFrames, 0.0}};
    for (std::size_t i = 1; i < points.size(); ++i) {
        for (int f = 1; f <= kDragFramesPerTile; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(kDragFramesPerTile);
            const Vector2 at = points[i - 1] + (points[i] - points[i - 1]) * t;
            stages.push_back({{Finger(InputEvent::Type::FingerMove, at)}, 1, 0.0});
        }
    }
    stages.push_back({{Finger(InputEvent::Type::FingerUp, points.back())}, kSettleFrames, 0.0});
    return std::make_unique<Gesture>(std::move(stages));
}

std::unique_ptr<Action> KeyPress(KeyCode key, double holdSeconds = 0.0) {
    return std::make_unique<Gesture>(std::vector<Stage>{
        {{InputEvent::Key(InputEvent::Type::KeyDown, key)}, kPressFrames, holdSeconds},
        {{InputEvent::Key(InputEvent::Type::KeyUp, key)}, kSettleFrames, 0.0},
    });
}

// A controller button pressed and released, through the queue like the backend's controller events.
std::unique_ptr<Action> PadPress(PadButton button, double holdSeconds = 0.0) {
    return std::make_unique<Gesture>(std::vector<Stage>{
        {{InputEvent::Pad(InputEvent::Type::PadDown, button)}, kPressFrames, holdSeconds},
        {{InputEvent::Pad(InputEvent::Type::PadUp, button)}, kSettleFrames, 0.0},
    });
}

std::unique_ptr<Action> Wait(int frames, double seconds) {
    return std::make_unique<Gesture>(std::vector<Stage>{{{}, frames, seconds}});
}

// A line that checks or does something at once.
class Instant final : public Action {
public:
    explicit Instant(std::function<Step()> run) : run_(std::move(run)) {}
    Step Tick() override { return run_(); }

private:
    std::function<Step()> run_;
};

// Runs its actions one after another; a done action hands over within the same frame.
class Sequence final : public Action {
public:
    void Add(std::unique_ptr<Action> action) { actions_.push_back(std::move(action)); }
    Step Tick() override {
        while (index_ < actions_.size()) {
            Step step = actions_[index_]->Tick();
            if (step.kind != Step::Kind::Done) return step;
            ++index_;
        }
        return Step::Done();
    }

private:
    std::vector<std::unique_ptr<Action>> actions_;
    std::size_t index_ = 0;
};

// Asks `attempt` each frame for the action to run; until it gives one (or `timeout` real seconds pass,
// failing with its last reason). A timeout of 0 asks once.
class Find final : public Action {
public:
    using Attempt = std::function<std::unique_ptr<Action>(std::string& why)>;
    Find(Attempt attempt, double timeout) : attempt_(std::move(attempt)), timeout_(timeout) {}
    Step Tick() override {
        if (found_) return found_->Tick();
        if (start_ < 0.0) start_ = Now();
        std::string why;
        found_ = attempt_(why);
        if (found_) return found_->Tick();
        if (Now() - start_ + 1e-9 >= timeout_)
            return Step::Failed(timeout_ > 0.0 ? why + " (waited " + FormatSeconds(timeout_) + ")" : why);
        return Step::Running();
    }

private:
    static std::string FormatSeconds(double seconds) {
        std::string text = std::to_string(seconds);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text + " s";
    }

    Attempt attempt_;
    double timeout_;
    double start_ = -1.0;
    std::unique_ptr<Action> found_;
};

template <class Fn>
void VisitObjects(GameObject& object, bool includeInactive, Fn& visit) {
    if (!includeInactive && !object.activeInHierarchy()) return;
    visit(object);
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        VisitObjects(t.GetChild(i)->gameObject(), includeInactive, visit);
}

// Every object of the loaded scenes (active ones only unless asked), roots in scene order, depth-first.
template <class Fn>
void ForEachObject(bool includeInactive, Fn&& visit) {
    Runtime& runtime = Runtime::Current();
    for (Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()}) {
        for (GameObject* root : scene->GetRootGameObjects()) VisitObjects(*root, includeInactive, visit);
    }
}

std::string ActiveSceneName() {
    return Quoted(SceneManager::GetActiveScene().name());
}

// The tile's point on the screen, or nullopt with the reason.
std::optional<Vector2> TilePoint(int x, int y, std::string& why) {
    const std::string name = std::to_string(x) + "," + std::to_string(y);
    GameObject* tile = nullptr;
    for (GameObject* candidate : GameObject::FindGameObjectsWithTag("Tile")) {
        if (candidate->name == name) {
            tile = candidate;
            break;
        }
    }
    if (tile == nullptr) {
        why = "no active tile named " + Quoted(name) + " tagged \"Tile\" in scene " + ActiveSceneName();
        return std::nullopt;
    }
    const Camera* camera = Camera::main();
    if (camera == nullptr) {
        why = "no main camera (an enabled camera tagged \"MainCamera\") in scene " + ActiveSceneName();
        return std::nullopt;
    }
    const Vector3 screen = camera->WorldToScreenPoint(tile->transform().position());
    const Vector2 point{screen.x, screen.y};
    if (screen.z <= 0.0f) {
        why = "tile " + Quoted(name) + " is behind the main camera";
        return std::nullopt;
    }
    if (point.x < 0.0f || point.y < 0.0f || point.x >= static_cast<float>(Screen::width()) ||
        point.y >= static_cast<float>(Screen::height())) {
        why = "tile " + Quoted(name) + " is off the screen at " + Pixels(point) + " (screen " +
              std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()) + ")";
        return std::nullopt;
    }
    return point;
}

// True when a tap that lands on `hit` reaches `element`: it is the element, a part of it, or the control it
// is a part of.
bool SameControl(GameObject& hit, GameObject& element) {
    for (Transform* t = &hit.transform(); t != nullptr; t = t->parent())
        if (&t->gameObject() == &element) return true;
    for (Transform* t = &element.transform(); t != nullptr; t = t->parent())
        if (&t->gameObject() == &hit) return true;
    return false;
}

// The centre of the active, interactable UI element named `name` when a tap there reaches it, or nullopt
// with the reason.
std::optional<Vector2> ElementCentre(const std::string& name, bool inputFieldOnly, std::string& why) {
    LayoutCanvases(Screen::width(), Screen::height());
    bool sawElement = false;
    bool sawNotInteractable = false;
    std::string coveredBy;
    std::optional<Vector2> centre;
    ForEachObject(false, [&](GameObject& object) {
        if (centre || object.name != name) return;
        auto* rect = dynamic_cast<RectTransform*>(&object.transform());
        Canvas* root = rect != nullptr ? RootCanvasOf(*rect) : nullptr;
        if (root == nullptr) return;
        const auto* selectable = object.GetComponent<Selectable>();
        if (inputFieldOnly && dynamic_cast<const InputField*>(selectable) == nullptr) return;
        sawElement = true;
        if (selectable != nullptr && (!selectable->isActiveAndEnabled() || !selectable->IsInteractable())) {
            sawNotInteractable = true;
            return;
        }
        const Vector2 point = ScreenBounds(*rect, *root).center();
        // A tap there goes to whatever is on top; a press that "works" on a darkener over the control
        // would do nothing and still pass.
        if (GameObject* top = EventSystem::RaycastTop(point); top != nullptr && !SameControl(*top, object)) {
            coveredBy = top->name;
            return;
        }
        centre = point;
    });
    if (centre) return centre;
    if (!coveredBy.empty()) {
        why = name + " is covered by " + coveredBy;
        return std::nullopt;
    }
    const std::string what = inputFieldOnly ? "input field" : "UI element";
    if (sawNotInteractable) {
        why = "the " + what + " " + Quoted(name) + " is not interactable";
    } else if (!sawElement) {
        why = "no active " + what + " named " + Quoted(name) + " in scene " + ActiveSceneName();
    }
    return std::nullopt;
}

InputField* FocusedField(const std::string& name) {
    InputField* found = nullptr;
    ForEachObject(false, [&](GameObject& object) {
        if (found != nullptr || object.name != name) return;
        if (auto* field = object.GetComponent<InputField>(); field != nullptr && field->isFocused())
            found = field;
    });
    return found;
}

}  // namespace

std::vector<std::string> VisibleTexts() {
    LayoutCanvases(Screen::width(), Screen::height());
    std::vector<std::string> texts;
    for (Canvas* canvas : RootCanvases()) {
        if (canvas->gameObject().name == focus_ring::kCanvasName) continue;
        for (const CanvasElement& element : CollectElements(*canvas)) {
            const auto* text = dynamic_cast<const Text*>(element.graphic);
            if (text == nullptr || element.groupAlpha <= 0.0f || text->color.a <= 0.0f) continue;
            std::string shown = text->supportRichText ? StripRichText(text->text) : text->text;
            if (!shown.empty()) texts.push_back(std::move(shown));
        }
    }
    return texts;
}

namespace {

// The stored setting as a script would write it, or nullopt when the key is absent.
std::optional<std::string> StoredPref(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    // Reading with two defaults tells the stored type: another type answers the default. Such a read is
    // logged as a mistake, which this probe is not, so its lines are held back.
    std::optional<std::string> found;
    {
        ScopedLogCapture quiet;
        if (PlayerPrefs::GetInt(key, 0) == PlayerPrefs::GetInt(key, 1)) {
            found = std::to_string(PlayerPrefs::GetInt(key));
        } else if (PlayerPrefs::GetFloat(key, 0.0f) == PlayerPrefs::GetFloat(key, 1.0f)) {
            found = std::to_string(PlayerPrefs::GetFloat(key));
        }
    }
    return found ? found : Quoted(PlayerPrefs::GetString(key));
}
}  // namespace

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
    // The screenshot the next draw writes, and how the last one went.
    std::string pendingShot;
    std::optional<bool> shotWritten;

    State(Runtime& r, std::string name) : runtime(r), source(std::move(name)) {}

    void Fail(int lineNumber, const std::string& lineText, const std::string& why) {
        result.status = ScriptResult::Status::Failed;
        result.line = lineNumber;
        result.message = source + ":" + std::to_string(lineNumber) + ": " +
                         (lineText.empty() ? std::string() : lineText + ": ") + why;
    }

    void Tick() {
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

    void Draw() {
        if (pendingShot.empty()) return;
        shotWritten = os::CaptureFrameToPng(pendingShot);
        pendingShot.clear();
    }

    std::unique_ptr<Action> Make(const Command& command);
    std::unique_ptr<Action> Screenshot(const std::string& file);
};

std::unique_ptr<Action> ScriptRunner::State::Screenshot(const std::string& file) {
    auto shot = std::make_unique<Sequence>();
    shot->Add(std::make_unique<Instant>([this, file, asked = false]() mutable {
        if (!asked) {
            asked = true;
            if (!os::HasFrameReader()) {
                Log::Warning("Script: screenshot " + Quoted(file) + " skipped: this backend draws no pixels");
                return Step::Done();
            }
            shotWritten.reset();
            pendingShot = file;
            return Step::Running();
        }
        if (!shotWritten) return Step::Running();
        return *shotWritten ? Step::Done() : Step::Failed("could not write the screenshot " + Quoted(file));
    }));
    return shot;
}

std::unique_ptr<Action> ScriptRunner::State::Make(const Command& command) {
    const std::string& verb = command.verb;
    const std::vector<std::string>& args = command.arguments;
    const auto number = [&](std::size_t i) {
        double value = 0.0;
        ParseNumber(args[i], value);
        return value;
    };
    const auto integer = [&](std::size_t i) {
        int value = 0;
        ParseInteger(args[i], value);
        return value;
    };

    if (verb == "wait") return Wait(0, number(0));
    if (verb == "frames") return Wait(integer(0), 0.0);
    if (verb == "tap-tile" || verb == "hold-tile") {
        const int x = integer(0);
        const int y = integer(1);
        const double hold = verb == "hold-tile" ? number(2) : 0.0;
        return std::make_unique<Find>(
            [x, y, hold](std::string& why) -> std::unique_ptr<Action> {
                const std::optional<Vector2> point = TilePoint(x, y, why);
                return point ? Touch(*point, hold) : nullptr;
            },
            0.0);
    }
    if (verb == "drag-tiles") {
        std::vector<std::pair<int, int>> tiles;
        for (const std::string& arg : args) {
            int x = 0;
            int y = 0;
            ParseTile(arg, x, y);
            tiles.emplace_back(x, y);
        }
        return std::make_unique<Find>(
            [tiles](std::string& why) -> std::unique_ptr<Action> {
                std::vector<Vector2> points;
                for (const auto& [x, y] : tiles) {
                    const std::optional<Vector2> point = TilePoint(x, y, why);
                    if (!point) return nullptr;
                    points.push_back(*point);
                }
                return Drag(points);
            },
            0.0);
    }
    if (verb == "tap") return Touch({static_cast<float>(number(0)), static_cast<float>(number(1))});
    if (verb == "press") {
        const std::string name = args[0];
        return std::make_unique<Find>(
            [name](std::string& why) -> std::unique_ptr<Action> {
                const std::optional<Vector2> centre = ElementCentre(name, false, why);
                return centre ? Touch(*centre) : nullptr;
            },
            kFindTimeout);
    }
    if (verb == "type") {
        const std::string name = args[0];
        const std::string text = args[1];
        return std::make_unique<Find>(
            [name, text](std::string& why) -> std::unique_ptr<Action> {
                const std::optional<Vector2> centre = ElementCentre(name, true, why);
                if (!centre) return nullptr;
                auto typing = std::make_unique<Sequence>();
                typing->Add(Touch(*centre));
                typing->Add(std::make_unique<Instant>([name, at = *centre] {
                    if (FocusedField(name) != nullptr) return Step::Done();
                    return Step::Failed("the input field " + Quoted(name) +
                                        " did not take the focus from a tap at " + Pixels(at) +
                                        " (is something on top of it?)");
                }));
                typing->Add(std::make_unique<Gesture>(
                    std::vector<Stage>{{{InputEvent::TextTyped(text)}, kSettleFrames, 0.0}}));
                return typing;
            },
            kFindTimeout);
    }
    if (verb == "key") return KeyPress(KeyCodeFromName(args[0]));
    if (verb == "hold-key") return KeyPress(KeyCodeFromName(args[0]), number(1));
    if (verb == "pad") return PadPress(PadButtonFromName(args[0]));
    if (verb == "hold-pad") return PadPress(PadButtonFromName(args[0]), number(1));
    if (verb == "set-pref") {
        const std::string key = args[0];
        const std::string value = args[1];
        return std::make_unique<Instant>([key, value] {
            if (int asInteger = 0; ParseInteger(value, asInteger)) {
                PlayerPrefs::SetInt(key, asInteger);
            } else {
                PlayerPrefs::SetString(key, value);
            }
            return Step::Done();
        });
    }
    if (verb == "language") {
        const std::string code = args[0];
        return std::make_unique<Instant>([code] {
            i18n::ChooseLanguage(code);
            if (i18n::CurrentLanguage() == code) return Step::Done();
            return Step::Failed("the game has no language " + Quoted(code));
        });
    }
    if (verb == "screenshot") return Screenshot(args[0]);
    if (verb == "expect-scene") {
        const std::string name = args[0];
        return std::make_unique<Instant>([name] {
            if (SceneManager::GetActiveScene().name() == name) return Step::Done();
            return Step::Failed("the active scene is " + ActiveSceneName());
        });
    }
    if (verb == "expect-pref") {
        const std::string key = args[0];
        const std::string value = args[1];
        return std::make_unique<Instant>([key, value] {
            const std::optional<std::string> stored = StoredPref(key);
            if (!stored) return Step::Failed("no setting " + Quoted(key) + " is stored");
            int expected = 0;
            const bool matches = ParseInteger(value, expected) ? *stored == std::to_string(expected)
                                                               : *stored == Quoted(value);
            return matches ? Step::Done() : Step::Failed(Quoted(key) + " is " + *stored);
        });
    }
    if (verb == "expect-text") {
        const std::string wanted = args[0];
        return std::make_unique<Instant>([wanted] {
            const std::vector<std::string> texts = VisibleTexts();
            for (const std::string& text : texts) {
                if (text.find(wanted) != std::string::npos) return Step::Done();
            }
            std::string seen;
            for (std::size_t i = 0; i < texts.size() && i < 8; ++i)
                seen += (i > 0 ? ", " : "") + Quoted(texts[i]);
            if (texts.size() > 8) seen += ", ...";
            return Step::Failed("no visible text contains " + Quoted(wanted) +
                                (texts.empty() ? " (no text is visible)" : " (visible: " + seen + ")"));
        });
    }
    if (verb == "expect-spoken") {
        const std::string wanted = args[0];
        return std::make_unique<Instant>([wanted] {
            const speech::Narrator* narrator = speech::Narrator::Existing();
            if (!narrator || narrator->lastSpoken().empty()) return Step::Failed("nothing was read aloud");
            if (narrator->lastSpoken() == wanted) return Step::Done();
            return Step::Failed("the last text read aloud is " + Quoted(narrator->lastSpoken()));
        });
    }
    // expect-active: the parser lets no other verb through.
    const std::string name = args[0];
    return std::make_unique<Instant>([name] {
        if (GameObject::Find(name) != nullptr) return Step::Done();
        bool inactive = false;
        ForEachObject(true, [&](GameObject& object) { inactive = inactive || object.name == name; });
        return Step::Failed("no active object named " + Quoted(name) + " in scene " + ActiveSceneName() +
                            (inactive ? " (one exists but is inactive)" : ""));
    });
}

ScriptRunner::ScriptRunner(Runtime& runtime, std::string_view text, std::string sourceName)
    : state_(std::make_unique<State>(runtime, std::move(sourceName))) {
    State& state = *state_;
    state.script = ParseScript(text);
    if (!state.script.error.empty()) {
        // The parser's "line N: ..." becomes "source:N: ...".
        const std::string prefix = "line " + std::to_string(state.script.errorLine) + ": ";
        state.Fail(state.script.errorLine, "", state.script.error.substr(prefix.size()));
        return;
    }
    state.inputHook = runtime.AddFrameHook(FrameHook::ReadInput, [this] { state_->Tick(); });
    state.drawHook = runtime.AddFrameHook(FrameHook::Draw, [this] { state_->Draw(); });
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
    runner.Abandon("the run stopped after " + std::to_string(maxFrames) +
                   " frames, before this line finished");
    return runner.result();
}

}  // namespace engine::script
