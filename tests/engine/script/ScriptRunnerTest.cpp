#include "engine/script/ScriptRunner.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneBuilding.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilding.h"
#include "tests/engine/storage/TempDirectory.h"

namespace engine::script {
namespace {

// What the board saw: touches by the tile under them, keys, and when each happened (real seconds).
struct Seen {
    std::string what;
    double at = 0.0;
};
std::vector<Seen> g_seen;

std::string Happened(std::size_t i) {
    return i < g_seen.size() ? g_seen[i].what : "(nothing)";
}

class Recorder : public Component {
public:
    void Update() override {
        for (const Touch& touch : Input::touches()) {
            const char* phase = touch.phase == TouchPhase::Began   ? "Began "
                                : touch.phase == TouchPhase::Ended ? "Ended "
                                : touch.phase == TouchPhase::Moved ? "Moved "
                                                                   : nullptr;
            if (phase != nullptr) Note(phase + TileUnder(touch.position));
        }
        for (KeyCode key : {KeyCode::W, KeyCode::Space}) {
            if (Input::GetKeyDown(key)) Note("KeyDown " + KeyCodeName(key));
            if (Input::GetKeyUp(key)) Note("KeyUp " + KeyCodeName(key));
        }
    }

private:
    static void Note(std::string what) {
        // A drag reports every move; one line per tile is enough to follow it.
        if (!g_seen.empty() && g_seen.back().what == what) return;
        g_seen.push_back({std::move(what), Time::unscaledTimeAsDouble()});
    }
    static std::string TileUnder(Vector2 point) {
        for (GameObject* tile : GameObject::FindGameObjectsWithTag("Tile")) {
            const Vector3 at = Camera::main()->WorldToScreenPoint(tile->transform().position());
            if (std::abs(at.x - point.x) < 30.0f && std::abs(at.y - point.y) < 30.0f) return tile->name;
        }
        return "between tiles";
    }
};

// Shows its object once a second of real time has passed.
class ShowLater : public Component {
public:
    Ref<GameObject> hidden;
    void Start() override { start_ = Time::unscaledTimeAsDouble(); }
    void Update() override {
        if (Time::unscaledTimeAsDouble() - start_ >= 1.0 && hidden) hidden->SetActive(true);
    }

private:
    double start_ = 0.0;
};

GameObject* AddButton(Transform* canvas, const std::string& name, Vector2 position) {
    GameObject* object = engine::ui::Element(*canvas, name, {.position = position, .size = {160, 60}});
    object->AddComponent<Image>();
    object->AddComponent<Button>();
    return object;
}

// A 3 x 3 board of tiles "x,y" two units apart around the origin, seen by an orthographic camera; a
// canvas with a "Play" button that loads "Second", a "Locked" button that is not interactable, a "Covered"
// button under a "Shade", a "Late" button that appears after a second, a "Name" field and a greeting; an
// inactive "Hidden" object.
void BuildBoard() {
    GameObject* camera = CreateChild(nullptr, "Main Camera", {0.0f, 0.0f, -10.0f});
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>([](Camera& c) {
        c.orthographic = true;
        c.orthographicSize = 5.0f;
    });
    GameObject* board = CreateChild(nullptr, "Board");
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            GameObject* tile =
                CreateChild(&board->transform(), std::to_string(x) + "," + std::to_string(y),
                            {2.0f * static_cast<float>(x - 1), 2.0f * static_cast<float>(y - 1), 0.0f});
            tile->tag = "Tile";
        }
    }
    CreateChild(nullptr, "Recorder")->AddComponent<Recorder>();
    CreateChild(nullptr, "Hidden")->SetActive(false);

    GameObject* canvas = engine::ui::RootElement("Canvas");
    canvas->AddComponent<Canvas>();
    CreateChild(nullptr, "EventSystem")->AddComponent<EventSystem>();
    Transform* ui = &canvas->transform();
    AddButton(ui, "Play", {0, -250})->GetComponent<Button>()->onClick.AddListener([] {
        SceneManager::LoadScene("Second");
    });
    AddButton(ui, "Locked", {300, -250})->GetComponent<Button>()->SetInteractable(false);
    // A button under a shade, as a control under a panel's darkener.
    AddButton(ui, "Covered", {-300, 0});
    engine::ui::Element(*ui, "Shade", {.position = {-300, 0}, .size = {400, 200}})->AddComponent<Image>();
    GameObject* late = AddButton(ui, "Late", {-300, -250});
    late->SetActive(false);
    CreateChild(nullptr, "Timer")->AddComponent<ShowLater>([&](ShowLater& s) { s.hidden = late; });

    GameObject* field = engine::ui::Element(*ui, "Name", {.position = {0, 250}, .size = {300, 60}});
    field->AddComponent<Image>();
    GameObject* label = engine::ui::Element(field->transform(), "Label", engine::ui::Fill());
    auto* labelText = label->AddComponent<Text>();
    field->AddComponent<InputField>([&](InputField& f) { f.textComponent = labelText; });
    engine::ui::Element(*ui, "Greeting", {.position = {0, 150}, .size = {400, 60}})
        ->AddComponent<Text>([](Text& t) { t.text = "Hello <b>world</b>"; });
}

class ScriptRunnerTest : public testing::HeadlessFixture {
protected:
    ScriptRunnerTest() {
        g_seen.clear();
        SetPersistentDataPath(data.path().string());
        SceneManager::RegisterScene("Board", 0, BuildBoard);
        SceneManager::RegisterScene("Second", 1, [] { CreateChild(nullptr, "SecondRoot"); });
        Runtime().LoadSceneNow("Board");
    }
    ~ScriptRunnerTest() override {
        PlayerPrefs::Close();
        SetPersistentDataPath("");
    }

    testing::TempDirectory data;
};

struct VerbCase {
    const char* name;
    const char* script;
    // Empty: the script passes.
    const char* failure;
    std::function<void(double seconds, std::int64_t frames)> check;
};

const auto kNothingMore = [](double, std::int64_t) {};

TEST_F(ScriptRunnerTest, EachVerbDoesWhatItSays) {
    const std::vector<VerbCase> cases{
        {"wait", "wait 1.5", "",
         [](double seconds, std::int64_t) {
             EXPECT_GE(seconds, 1.5);
             EXPECT_LT(seconds, 1.5 + 2.0 / 60.0);
         }},
        {"frames", "frames 7", "",
         // Seven frames, then the frame in which the script ends.
         [](double, std::int64_t frames) { EXPECT_EQ(frames, 8); }},
        {"tap-tile", "tap-tile 1 2", "",
         [](double, std::int64_t) {
             EXPECT_EQ(Happened(0), "Began 1,2");
             EXPECT_EQ(Happened(1), "Ended 1,2");
         }},
        {"drag-tiles", "drag-tiles 0,0 1,0 2,0", "",
         [](double, std::int64_t) {
             EXPECT_EQ(Happened(0), "Began 0,0");
             EXPECT_TRUE(std::any_of(g_seen.begin(), g_seen.end(),
                                     [](const Seen& s) { return s.what == "Moved 1,0"; }));
             EXPECT_EQ(g_seen.back().what, "Ended 2,0");
         }},
        {"hold-tile", "hold-tile 2 2 0.5", "",
         [](double, std::int64_t) {
             ASSERT_EQ(g_seen.size(), 2u);
             EXPECT_EQ(Happened(0), "Began 2,2");
             EXPECT_EQ(Happened(1), "Ended 2,2");
             EXPECT_GE(g_seen[1].at - g_seen[0].at, 0.5 - 1e-9);
         }},
        // Pixels count from the bottom-left corner: y 504 is tile row 2, two units above the centre.
        {"tap", "tap 640 504", "",
         [](double, std::int64_t) {
             EXPECT_EQ(Happened(0), "Began 1,2");
             EXPECT_EQ(Happened(1), "Ended 1,2");
         }},
        {"press", "press Play", "",
         [](double, std::int64_t) { EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second"); }},
        {"press waits for the element", "press Late", "",
         [](double seconds, std::int64_t) { EXPECT_GE(seconds, 1.0); }},
        {"type", "type Name \"Ann Lee\"", "",
         [](double, std::int64_t) {
             EXPECT_EQ(GameObject::Find("Canvas/Name")->GetComponent<InputField>()->text(), "Ann Lee");
         }},
        {"key", "key W", "",
         [](double, std::int64_t) {
             EXPECT_EQ(Happened(0), "KeyDown W");
             EXPECT_EQ(Happened(1), "KeyUp W");
         }},
        {"hold-key", "hold-key Space 0.5", "",
         [](double, std::int64_t) {
             ASSERT_EQ(g_seen.size(), 2u);
             EXPECT_EQ(Happened(0), "KeyDown Space");
             EXPECT_GE(g_seen[1].at - g_seen[0].at, 0.5 - 1e-9);
         }},
        {"set-pref", "set-pref level 3\nset-pref name \"Ann Lee\"", "",
         [](double, std::int64_t) {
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
        {"tap-tile fails without the tile", "tap-tile 7 7",
         "fixture.script:1: tap-tile 7 7: no active tile named \"7,7\" tagged \"Tile\" in scene \"Board\"",
         kNothingMore},
        {"drag-tiles fails on any missing tile", "drag-tiles 0,0 0,9",
         "fixture.script:1: drag-tiles 0,0 0,9: no active tile named \"0,9\" tagged \"Tile\" in scene "
         "\"Board\"",
         [](double, std::int64_t) { EXPECT_TRUE(g_seen.empty()); }},
    };
    for (const VerbCase& verb : cases) {
        SCOPED_TRACE(verb.name);
        g_seen.clear();
        PlayerPrefs::DeleteAll();
        Runtime().LoadSceneNow("Board");
        const double start = Time::unscaledTimeAsDouble();
        const std::int64_t startFrame = Time::frameCount();
        const ScriptResult result = RunScript(Runtime(), verb.script, "fixture.script");
        if (verb.failure[0] == '\0') {
            EXPECT_TRUE(result.passed()) << result.message;
        } else {
            EXPECT_TRUE(result.failed());
            EXPECT_EQ(result.message, verb.failure);
        }
        verb.check(Time::unscaledTimeAsDouble() - start, Time::frameCount() - startFrame);
    }
}

TEST_F(ScriptRunnerTest, TheFirstFailingLineEndsTheRunAndLaterLinesNeverRun) {
    const char* script =
        "# a comment line, then a blank one\n"
        "\n"
        "tap-tile 1 1   # on the centre tile\n"
        "expect-scene Second\n"
        "key W\n";
    const ScriptResult result = RunScript(Runtime(), script, "board.script");
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.line, 4);
    EXPECT_EQ(result.message, "board.script:4: expect-scene Second: the active scene is \"Board\"");
    EXPECT_EQ(Happened(0), "Began 1,1");
    EXPECT_EQ(g_seen.size(), 2u);  // no key press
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
    const std::vector<Case> cases{
        {"wait 0.25\nframes 3\ntap-tile 2 3\ndrag-tiles 2,3 2,4 2,5\nhold-tile 2 3 1.2\ntap 10.5 20", ""},
        {"press \"Play now\"\ntype Name \"say \\\"hi\\\"\"\nkey W\nhold-key Space 2\nset-pref a 1", ""},
        {"screenshot win.png\nexpect-scene PlayLevel\nexpect-pref map1-Status beaten\nexpect-text Hi", ""},
        {"expect-active Canvas/Play   # a path", ""},
        {"jump", "line 1: unknown command \"jump\""},
        {"wait", "line 1: wait takes 1 argument (wait SECONDS), not 0"},
        {"\n\ntap-tile 1", "line 3: tap-tile takes 2 arguments (tap-tile X Y), not 1"},
        {"wait -1", "line 1: wait: \"-1\" is a negative time (wait SECONDS)"},
        {"wait soon", "line 1: wait: \"soon\" is not a number of seconds (wait SECONDS)"},
        {"frames 2.5", "line 1: frames: \"2.5\" is not a whole number (frames N)"},
        {"drag-tiles 1,1", "line 1: drag-tiles takes 2 or more arguments (drag-tiles X,Y X,Y ...), not 1"},
        {"drag-tiles 1,1 2;2", "line 1: drag-tiles: \"2;2\" is not a tile X,Y (drag-tiles X,Y X,Y ...)"},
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
    const ParsedScript parsed = ParseScript("  type Name \"Ann # Lee\"  # her name\n");
    ASSERT_EQ(parsed.commands.size(), 1u);
    const Command& command = parsed.commands[0];
    EXPECT_EQ(command.line, 1);
    EXPECT_EQ(command.text, "type Name \"Ann # Lee\"");
    EXPECT_EQ(command.arguments, (std::vector<std::string>{"Name", "Ann # Lee"}));
}

}  // namespace
}  // namespace engine::script
