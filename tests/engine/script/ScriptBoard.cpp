/*
 * Builds a small scene for script tests and records what reaches it, so a test can compare a
 * script's commands with their effects. The fixture's constructor registers the scenes and loads
 * "Board". While that scene runs, its Recorder turns touches and key changes into entries of the
 * shared g_seen list, which tests read directly or through Happened. ExpectEach empties that list,
 * clears the stored settings and reloads the board before each case, so cases do not depend on one
 * another.
 */
#include "tests/engine/script/ScriptBoard.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneBuilding.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/script/ScriptRunner.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilding.h"

namespace engine::script::testing {

std::vector<Seen> g_seen;

// An index past the end gives a readable placeholder, so a missing event shows up as a failed
// comparison and not as a read outside the vector.
std::string Happened(std::size_t i) {
    return i < g_seen.size() ? g_seen[i].what : "(nothing)";
}

namespace {

class Recorder : public Component {
public:
    void Update() override {
        for (const Touch& touch : Input::touches()) {
            // Phases other than these three leave phase null and are not recorded.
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
        // Only the latest entry is compared, so a later return to the same tile is noted again.
        // The time kept is that of the first of the repeats.
        g_seen.push_back({std::move(what), Time::unscaledTimeAsDouble()});
    }
    static std::string TileUnder(Vector2 point) {
        // Tiles are matched in screen pixels. With an orthographic size of 5, ten units fill the
        // screen's height, so at 720 pixels a unit is 72 and neighbouring tiles lie 144 apart; the
        // 30-pixel reach around each centre cannot overlap another.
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
            // Tile "x,y" sits at (2(x - 1), 2(y - 1)): "1,1" is at the origin and "2,1" at (2, 0).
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
    // Added after Covered at the same centre and, at 400 x 200, larger than the 160 x 60 button,
    // so no part of the button sticks out.
    engine::ui::Element(*ui, "Shade", {.position = {-300, 0}, .size = {400, 200}})->AddComponent<Image>();
    GameObject* late = AddButton(ui, "Late", {-300, -250});
    late->SetActive(false);
    CreateChild(nullptr, "Timer")->AddComponent<ShowLater>([&](ShowLater& s) { s.hidden = late; });

    GameObject* field = engine::ui::Element(*ui, "Name", {.position = {0, 250}, .size = {300, 60}});
    field->AddComponent<Image>();
    GameObject* label = engine::ui::Element(field->transform(), "Label", engine::ui::Fill());
    auto* labelText = label->AddComponent<Text>();
    field->AddComponent<InputField>([&](InputField& f) { f.textComponent = labelText; });
    // The tags split the phrase, so a search for "lo wor" succeeds only if the text is compared
    // without its markup.
    engine::ui::Element(*ui, "Greeting", {.position = {0, 150}, .size = {400, 60}})
        ->AddComponent<Text>([](Text& t) { t.text = "Hello <b>world</b>"; });
}

}  // namespace

ScriptBoard::ScriptBoard() {
    g_seen.clear();
    // Settings are pointed at the fresh folder before a scene loads. data is a member, so it
    // exists before this body runs.
    SetPersistentDataPath(data.path().string());
    SceneManager::RegisterScene("Board", 0, BuildBoard);
    SceneManager::RegisterScene("Second", 1, [] { CreateChild(nullptr, "SecondRoot"); });
    Runtime().LoadSceneNow("Board");
}

ScriptBoard::~ScriptBoard() {
    // Closed here because data is destroyed after this body: the store should not still be open
    // when its folder object goes.
    PlayerPrefs::Close();
    SetPersistentDataPath("");
}

void ScriptBoard::ExpectEach(const std::vector<VerbCase>& cases) {
    for (const VerbCase& verb : cases) {
        SCOPED_TRACE(verb.name);
        g_seen.clear();
        PlayerPrefs::DeleteAll();
        Runtime().LoadSceneNow("Board");
        // Taken after the reload, so the figures given to check cover the script's run alone.
        const double start = Time::unscaledTimeAsDouble();
        const std::int64_t startFrame = Time::frameCount();
        const ScriptResult result = RunScript(Runtime(), verb.script, "fixture.script");
        if (verb.failure[0] == '\0') {
            EXPECT_TRUE(result.passed()) << result.message;
        } else {
            EXPECT_TRUE(result.failed());
            EXPECT_EQ(result.message, verb.failure);
        }
        // Runs for failing scripts too. Each case must supply a callable, since calling an empty
        // std::function throws; kNothingMore serves when there is nothing to measure.
        verb.check(Time::unscaledTimeAsDouble() - start, Time::frameCount() - startFrame);
    }
}

}  // namespace engine::script::testing
