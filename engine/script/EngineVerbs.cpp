/*
 * Supplies the script verbs that work on scenes, UI, input, stored settings, language, screenshots
 * and speech, and registers each with its argument checks and usage text. A factory takes the
 * words it needs out of a checked Line and returns an Action; the searching and comparing happen
 * later, when that action is ticked. Press and Type share ElementCentre, which turns a name into a
 * point that a tap can really reach, and FindThen repeats that search until it succeeds or time
 * runs out. The expect verbs judge the engine's state in one tick and fail at once, so a script
 * has to wait before them for anything that takes time.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/Translation.h"
#include "engine/os/ScreenCapture.h"
#include "engine/render/Screen.h"
#include "engine/script/ScriptRunner.h"
#include "engine/script/Verbs.h"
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

// Calls `visit` on the object first and then on its children in order, so a search that keeps its
// first match prefers a parent to its descendants.
template <class Fn>
void VisitObjects(GameObject& object, bool includeInactive, Fn& visit) {
    // Returns before the children as well, so one inactive object cuts off its whole subtree.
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
    // The active scene comes before the persistent one, so when both hold an object of the same
    // name, a search that keeps its first match takes the active scene's.
    for (Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()}) {
        for (GameObject* root : scene->GetRootGameObjects()) VisitObjects(*root, includeInactive, visit);
    }
}

// True when a tap that lands on `hit` reaches `element`: it is the element, a part of it, or the control it
// is a part of.
bool SameControl(GameObject& hit, GameObject& element) {
    // Climbs from the hit object: a tap that lands on a label inside a button reaches the button.
    for (Transform* t = &hit.transform(); t != nullptr; t = t->parent())
        if (&t->gameObject() == &element) return true;
    // Climbs from the element: when the script names the label and the button around it takes the
    // hit, that counts too. Two siblings under one parent match neither way, so a panel drawn over
    // a button is still told apart from it.
    for (Transform* t = &element.transform(); t != nullptr; t = t->parent())
        if (&t->gameObject() == &hit) return true;
    return false;
}

// The centre of the active, interactable UI element named `name` when a tap there reaches it, or nullopt
// with the reason.
std::optional<Vector2> ElementCentre(const std::string& name, bool inputFieldOnly, std::string& why) {
    // The layout has to come before the search, which measures elements by their rects to find the
    // point to tap.
    LayoutCanvases(Screen::width(), Screen::height());
    bool sawElement = false;
    bool sawNotInteractable = false;
    std::string coveredBy;
    std::optional<Vector2> centre;
    ForEachObject(false, [&](GameObject& object) {
        // The walk cannot be stopped early, so once a centre is known the remaining objects are
        // passed over. Among objects of the same name the first one that can be tapped wins;
        // disabled or covered ones before it do not end the search.
        if (centre || object.name != name) return;
        auto* rect = dynamic_cast<RectTransform*>(&object.transform());
        Canvas* root = rect != nullptr ? RootCanvasOf(*rect) : nullptr;
        // An object outside any canvas is not a UI element, so a scene object that shares the name
        // does not count as seen.
        if (root == nullptr) return;
        const auto* selectable = object.GetComponent<Selectable>();
        // The cast gives null for a null `selectable` too, so this drops both objects without a
        // control and controls of another kind.
        if (inputFieldOnly && dynamic_cast<const InputField*>(selectable) == nullptr) return;
        sawElement = true;
        // An element with no Selectable, such as a plain picture, passes this test and can be
        // pressed; an existing one must be both enabled and interactable.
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
    // The reasons go from the nearest miss to the farthest: covered, then not interactable, then
    // absent. With one disabled and one covered object of the same name, the message names the
    // cover. FindThen reports the last reason, so it is worked out afresh on each attempt.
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

// Looks for name and focus together, so an unfocused field of the same name does not hide the
// focused one. Null when no such field has the focus.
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

// The texts ExpectText searches, canvas by canvas, after a fresh layout. Rich text is stripped
// first, so a script writes the words as the player reads them, without markup.
std::vector<std::string> VisibleTexts() {
    LayoutCanvases(Screen::width(), Screen::height());
    std::vector<std::string> texts;
    for (Canvas* canvas : RootCanvases()) {
        // The focus ring's canvas is left out so that nothing on it can satisfy an expect-text.
        if (canvas->gameObject().name == focus_ring::kCanvasName) continue;
        for (const CanvasElement& element : CollectElements(*canvas)) {
            const auto* text = dynamic_cast<const Text*>(element.graphic);
            // Either alpha at zero hides a text: that of the groups around it or that of its own
            // colour.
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
        // The capture lives as long as the inner block, so log lines written after the probe come
        // through as usual.
        ScopedLogCapture quiet;
        // A stored integer 5 answers 5 to both reads, so they agree; a stored string answers 0 and
        // then 1, so they differ and the probe moves on to float. What fails both probes is read
        // as a string and returned quoted, which keeps the string "5" distinct from the integer 5.
        if (PlayerPrefs::GetInt(key, 0) == PlayerPrefs::GetInt(key, 1)) {
            found = std::to_string(PlayerPrefs::GetInt(key));
        } else if (PlayerPrefs::GetFloat(key, 0.0f) == PlayerPrefs::GetFloat(key, 1.0f)) {
            found = std::to_string(PlayerPrefs::GetFloat(key));
        }
    }
    return found ? found : Quoted(PlayerPrefs::GetString(key));
}

// Each engine verb's action, from its checked line.
std::unique_ptr<Action> Press(const Line& line) {
    // The name is copied into the lambda because the runner passes a temporary Line, which is gone
    // by the time the action is ticked.
    const std::string name = line.Word(0);
    return FindThen(
        [name](std::string& why) -> std::unique_ptr<Action> {
            // A null action tells FindThen to ask again next frame, with `why` as the reason so
            // far. Searching anew each time lets a button that appears or is uncovered within the
            // two seconds still be pressed.
            const std::optional<Vector2> centre = ElementCentre(name, false, why);
            return centre ? TouchAt(*centre) : nullptr;
        },
        kFindTimeout);
}

// Waits for the field as Press does, then runs three actions in order: tap it, check that it took
// the focus, send the text.
std::unique_ptr<Action> Type(const Line& line) {
    const std::string name = line.Word(0);
    const std::string text = line.Word(1);
    return FindThen(
        [name, text](std::string& why) -> std::unique_ptr<Action> {
            const std::optional<Vector2> centre = ElementCentre(name, true, why);
            if (!centre) return nullptr;
            std::vector<std::unique_ptr<Action>> typing;
            typing.push_back(TouchAt(*centre));
            // The check comes between the tap and the text because typed text carries no target;
            // without it the words could go elsewhere and the line would still pass. The field is
            // looked up again by name, since frames have gone by since the tap.
            typing.push_back(Instantly([name, at = *centre] {
                if (FocusedField(name) != nullptr) return Step::Done();
                return Step::Failed("the input field " + Quoted(name) +
                                    " did not take the focus from a tap at " + Pixels(at) +
                                    " (is something on top of it?)");
            }));
            // One stage holding the whole text as a single event, followed by the settle frames,
            // so the field has received it before the next line runs.
            typing.push_back(Gesture({{{InputEvent::TextTyped(text)}, kSettleFrames, 0.0}}));
            return InSequence(std::move(typing));
        },
        kFindTimeout);
}

std::unique_ptr<Action> SetPref(const Line& line) {
    const std::string key = line.Word(0);
    const std::string value = line.Word(1);
    return Instantly([key, value] {
        // "3" is stored as an integer and "3.5" as a string. Digits too large for an int fail to
        // parse, so they are stored as a string too.
        if (int asInteger = 0; ParseInteger(value, asInteger)) {
            PlayerPrefs::SetInt(key, asInteger);
        } else {
            PlayerPrefs::SetString(key, value);
        }
        return Step::Done();
    });
}

std::unique_ptr<Action> Language(const Line& line) {
    const std::string code = line.Word(0);
    return Instantly([code] {
        i18n::ChooseLanguage(code);
        // Reading the language back is what shows whether the code was accepted.
        if (i18n::CurrentLanguage() == code) return Step::Done();
        return Step::Failed("the game has no language " + Quoted(code));
    });
}

// Takes at least two ticks: the first asks for the picture, later ones poll until the capture
// reports an outcome. `asked` lives in the mutable lambda and so persists between ticks. The
// capture is held by reference; it belongs to the runner's State, which also owns this action.
std::unique_ptr<Action> Screenshot(const Line& line) {
    return Instantly([&capture = line.capture(), file = line.Word(0), asked = false]() mutable {
        if (!asked) {
            asked = true;
            // Counts as done, so the same script can also run on a backend without pixels.
            if (!os::HasFrameReader()) {
                Log::Warning("Script: screenshot " + Quoted(file) + " skipped: this backend draws no pixels");
                return Step::Done();
            }
            capture.Request(file);
            // The line stays in progress until the file is dealt with; finishing here would let
            // the next lines change the screen before the frame is drawn.
            return Step::Running();
        }
        // `written()` is empty while the picture is pending, then holds whether the write
        // succeeded.
        if (!capture.written()) return Step::Running();
        return *capture.written() ? Step::Done()
                                  : Step::Failed("could not write the screenshot " + Quoted(file));
    });
}

std::unique_ptr<Action> ExpectScene(const Line& line) {
    const std::string name = line.Word(0);
    return Instantly([name] {
        if (SceneManager::GetActiveScene().name() == name) return Step::Done();
        return Step::Failed("the active scene is " + ActiveSceneName());
    });
}

std::unique_ptr<Action> ExpectPref(const Line& line) {
    const std::string key = line.Word(0);
    const std::string value = line.Word(1);
    return Instantly([key, value] {
        const std::optional<std::string> stored = StoredPref(key);
        if (!stored) return Step::Failed("no setting " + Quoted(key) + " is stored");
        int expected = 0;
        const bool matches =
            ParseInteger(value, expected) ? *stored == std::to_string(expected) : *stored == Quoted(value);
        return matches ? Step::Done() : Step::Failed(Quoted(key) + " is " + *stored);
    });
}

std::unique_ptr<Action> ExpectText(const Line& line) {
    const std::string wanted = line.Word(0);
    return Instantly([wanted] {
        const std::vector<std::string> texts = VisibleTexts();
        for (const std::string& text : texts) {
            // A case-sensitive substring test within a single text; words split over two Text
            // elements do not match as one phrase.
            if (text.find(wanted) != std::string::npos) return Step::Done();
        }
        std::string seen;
        // Lists at most eight texts to keep the message readable; a ninth shows up as the dots.
        for (std::size_t i = 0; i < texts.size() && i < 8; ++i)
            seen += (i > 0 ? ", " : "") + Quoted(texts[i]);
        if (texts.size() > 8) seen += ", ...";
        return Step::Failed("no visible text contains " + Quoted(wanted) +
                            (texts.empty() ? " (no text is visible)" : " (visible: " + seen + ")"));
    });
}

std::unique_ptr<Action> ExpectActive(const Line& line) {
    const std::string name = line.Word(0);
    return Instantly([name] {
        if (GameObject::Find(name) != nullptr) return Step::Done();
        bool inactive = false;
        // This second walk includes inactive objects and serves the message alone; the line has
        // failed already.
        ForEachObject(true, [&](GameObject& object) { inactive = inactive || object.name == name; });
        return Step::Failed("no active object named " + Quoted(name) + " in scene " + ActiveSceneName() +
                            (inactive ? " (one exists but is inactive)" : ""));
    });
}

std::unique_ptr<Action> ExpectSpoken(const Line& line) {
    const std::string wanted = line.Word(0);
    return Instantly([wanted] {
        const speech::Narrator* narrator = speech::Narrator::Existing();
        // A narrator that does not exist yet and one that has said nothing give the same failure.
        if (!narrator || narrator->lastSpoken().empty()) return Step::Failed("nothing was read aloud");
        if (narrator->lastSpoken() == wanted) return Step::Done();
        return Step::Failed("the last text read aloud is " + Quoted(narrator->lastSpoken()));
    });
}
}  // namespace

// The parser runs the listed checks before any line starts, so the factories read numbers and key
// names without testing them again. The length of each list is also the exact argument count, as
// `repeatLast` is off for all of these verbs.
void AddEngineVerbs(VerbRegistry& verbs) {
    const auto add = [&](std::string name, std::vector<ArgumentCheck> arguments, std::string usage,
                         std::function<std::unique_ptr<Action>(const Line&)> make) {
        verbs.Add({std::move(name), std::move(arguments), std::move(usage), false, std::move(make)});
    };
    // WaitFor takes two minimums, frames and seconds; a zero in one leaves the other to decide,
    // which is how wait and frames share it.
    add("wait", {SecondsArgument}, "wait SECONDS", [](const Line& l) { return WaitFor(0, l.Number(0)); });
    add("frames", {IntegerArgument}, "frames N", [](const Line& l) { return WaitFor(l.Integer(0), 0.0); });
    add("tap", {NumberArgument, NumberArgument}, "tap X Y", [](const Line& l) {
        return TouchAt({static_cast<float>(l.Number(0)), static_cast<float>(l.Number(1))});
    });
    add("press", {WordArgument}, "press NAME", Press);
    add("type", {WordArgument, WordArgument}, "type NAME TEXT", Type);
    add("key", {KeyArgument}, "key KEY", [](const Line& l) { return PressKey(KeyCodeFromName(l.Word(0))); });
    add("hold-key", {KeyArgument, SecondsArgument}, "hold-key KEY SECONDS",
        [](const Line& l) { return PressKey(KeyCodeFromName(l.Word(0)), l.Number(1)); });
    add("pad", {PadArgument}, "pad BUTTON",
        [](const Line& l) { return PressPad(PadButtonFromName(l.Word(0))); });
    add("hold-pad", {PadArgument, SecondsArgument}, "hold-pad BUTTON SECONDS",
        [](const Line& l) { return PressPad(PadButtonFromName(l.Word(0)), l.Number(1)); });
    add("set-pref", {WordArgument, WordArgument}, "set-pref KEY VALUE", SetPref);
    add("language", {WordArgument}, "language CODE", Language);
    add("screenshot", {WordArgument}, "screenshot FILE", Screenshot);
    add("expect-scene", {WordArgument}, "expect-scene NAME", ExpectScene);
    add("expect-pref", {WordArgument, WordArgument}, "expect-pref KEY VALUE", ExpectPref);
    add("expect-text", {WordArgument}, "expect-text TEXT", ExpectText);
    add("expect-active", {WordArgument}, "expect-active NAME", ExpectActive);
    add("expect-spoken", {WordArgument}, "expect-spoken TEXT", ExpectSpoken);
}

}  // namespace engine::script
