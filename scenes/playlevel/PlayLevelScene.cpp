/*
 * Assembles the whole play scene in code and connects it: cameras and tile loader first, then the
 * level controller, then the canvas with its HUD and panels. Only when these exist are they wired,
 * by handing the controller its parts, binding buttons to handlers and adding focus scopes for
 * keys. The PlayLevelParts record is filled along the way and passed to the editing code near the
 * end, so anything that code needs must be set before then. RegisterPlayLevelScene makes the
 * builder available to the scene manager.
 */
#include "scenes/playlevel/PlayLevelScene.h"

#include "engine/core/SceneBuilding.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilding.h"
#include "frame/pieces/AffirmationUI.h"
#include "frame/pieces/FaderPanel.h"
#include "frame/pieces/SceneNames.h"
#include "frame/pieces/WinPanel.h"
#include "level/gen/LevelLoader.h"
#include "level/play/GameManager.h"
#include "level/play/Hints.h"
#include "level/play/SeeThroughScenery.h"
#include "level/tiles/MapTileMono.h"
#include "scenes/common/CoverView.h"
#include "scenes/playlevel/HintStagesUi.h"
#include "scenes/playlevel/LevelFraming.h"
#include "scenes/playlevel/LevelTemplates.h"
#include "scenes/playlevel/PlayLevelUi.h"
#include "scenes/playlevel/RewindUi.h"
#include "scenes/templates/FrameTemplates.h"
#include "scenes/templates/WorldTemplates.h"
#include "world/view/FakeConjourer.h"

namespace scenes::playlevel {

namespace {
using engine::Camera;
using engine::GameObject;

// Used by the backdrop picture and its camera alone. It must differ from the ground and touch
// layers, and anything else put on it would disappear from the main view.
constexpr int kBackdropLayer = 12;
constexpr const char* kDialogueLink = "https://www.example.org/wumpets";

struct Cameras {
    Camera* main;
    Camera* ground;
};

// Three views drawn in turn: the meadow backdrop, the ground (blocks, water, path marks), then everything
// standing on it, which never sinks into a hill since the ground's depth is cleared before it.
Cameras BuildCameras() {
    GameObject* backdropView = engine::CreateChild(nullptr, "Backdrop Camera", {0.0f, -200.0f, -10.0f});
    auto* backdropCamera = backdropView->AddComponent<Camera>([](Camera& camera) {
        camera.orthographic = true;
        camera.orthographicSize = 5.0f;
        camera.depth = -2.0f;
        // The three masks split the layers without overlap: 12 here, 9 and 10 for the ground
        // camera, the rest for the main camera. An object on a layer in two masks would be drawn
        // twice, and one on a layer in none would not be drawn at all.
        camera.cullingMask = 1u << kBackdropLayer;
        camera.backgroundColor = {0.55f, 0.84f, 1.0f, 1.0f};
    });
    GameObject* backdrop = engine::CreateChild(nullptr, "Backdrop", {0.0f, -200.0f, 0.0f});
    backdrop->layer = kBackdropLayer;
    backdrop->AddComponent<engine::SpriteRenderer>()->sprite =
        engine::Resources::Load<engine::Sprite>("Backgrounds/Level");
    backdrop->AddComponent<scenes::CoverView>()->view = backdropCamera;

    GameObject* mainView = engine::CreateChild(nullptr, "Main Camera", {-6.0f, 10.0f, 0.0f});
    mainView->tag = "MainCamera";
    auto* main = mainView->AddComponent<Camera>([](Camera& camera) {
        // Clearing depth alone keeps the colours already drawn by the earlier cameras. The main
        // camera's depth value is left at its default, which has to stay above the ground camera's
        // -1 for the order to hold.
        camera.clearFlags = Camera::ClearFlags::Depth;
        camera.fieldOfView = 50.0f;
        camera.cullingMask = ~((1u << kGroundLayer) | (1u << kTileTouchLayer) | (1u << kBackdropLayer));
    });
    // As a child with no offset, this camera follows the main one. Both also need the same field
    // of view, 50, or things standing on the ground would slide off their tiles on screen.
    GameObject* groundView = engine::CreateChild(&mainView->transform(), "Ground Camera");
    auto* ground = groundView->AddComponent<Camera>([](Camera& camera) {
        camera.clearFlags = Camera::ClearFlags::Depth;
        camera.fieldOfView = 50.0f;
        camera.depth = -1.0f;
        camera.cullingMask = (1u << kGroundLayer) | (1u << kTileTouchLayer);
    });
    GameObject* sun = engine::CreateChild(nullptr, "Sun");
    sun->transform().SetEulerAngles({55.0f, 60.0f, 0.0f});
    sun->AddComponent<engine::Light>();
    return {main, ground};
}

// Every other cell's ground a shade darker, so a child can count the cells.
void ShadeAlternateCells(level::MapTileMono& tile) {
    // Cells with an even coordinate sum keep their colour: (0,0) and (1,1) stay, (0,1) is shaded.
    // A negative odd sum gives -1, which is not 0 either, so the pattern carries on across zero.
    if ((tile.tileData.coords[0] + tile.tileData.coords[1]) % 2 == 0 || !tile.groundMeshRenderer) return;
    tile.groundMeshRenderer->material()->SetColor({0.88f, 0.9f, 0.84f, 1.0f});
}

level::LevelLoader* BuildLevelLoader() {
    return GameObject::Create("LevelLoader")
        ->AddComponent<level::LevelLoader>([](level::LevelLoader& loader) {
            loader.tileGenerated = ShadeAlternateCells;
            loader.transparentTexture = engine::Resources::Load<engine::Texture2D>("Textures/Transparent");
            // These paths are the ones RegisterLevelTemplates registers, so it must have run
            // before the loader is built.
            loader.tileTemplate = engine::Resources::LoadTemplate(kTileTemplate);
            loader.testTileTemplate = engine::Resources::LoadTemplate(kTestTileTemplate);
            loader.treeTemplate = engine::Resources::LoadTemplate(kTreeTemplate);
            loader.waterVerts = WaterBlockVerts();
        });
}

void BindHud(const Hud& hud, level::GameManager& manager, level::TutorialController& tutorial,
             const engine::Ref<engine::Button>& hintClose) {
    using Handler = void (level::GameManager::*)();
    // Play and stop share one toggle handler, since they are two faces of the same switch. The
    // table holds pointers to the HUD's refs and is used only within this function; a button that
    // is missing is skipped.
    const std::pair<const engine::Ref<engine::Button>*, Handler> toManager[] = {
        {&hud.play, &level::GameManager::ToggleProgramButton_OnClick},
        {&hud.stop, &level::GameManager::ToggleProgramButton_OnClick},
        {&hud.step, &level::GameManager::StepForward_OnClick},
        {&hud.speed, &level::GameManager::FastForward_OnClick},
        {&hud.back, &level::GameManager::BackButton_OnClick},
    };
    for (const auto& [button, handler] : toManager)
        if (*button) engine::Bind((*button)->onClick, &manager, handler);
    // The listener keeps plain pointers to both controllers, so they must live as long as the
    // button can be pressed. In this scene both are components of the same object.
    if (hud.hint)
        hud.hint->onClick.AddListener(&tutorial, [t = &tutorial, m = &manager] {
            m->HintOpened();
            t->ShowTutorialObject();
        });
    if (hintClose)
        engine::Bind(hintClose->onClick, &tutorial, &level::TutorialController::HideCurrentTutorialObject);
    // Both buttons answer the same key action, so one key starts and stops the run whichever of
    // them is showing.
    for (const engine::Ref<engine::Button>* control : {&hud.play, &hud.stop})
        if (*control)
            (*control)->gameObject().AddComponent<engine::KeyShortcut>()->action = engine::NavAction::Run;
    if (hud.step)
        hud.step->gameObject().AddComponent<engine::KeyShortcut>()->action = engine::NavAction::Step;
    if (hud.speed)
        hud.speed->gameObject().AddComponent<engine::KeyShortcut>()->action = engine::NavAction::FastForward;
}

// Escape / B: each panel closes, the win panel and the HUD go back as their menu and back buttons do.
void AddFocusScopes(const Hud& hud, level::TutorialPanel& hint, level::HowToPlayUI* const (&viewers)[4],
                    const templates::WinPanelParts& win, menus::AffirmationUI& dialogue) {
    // The cancel and focus callbacks run long after BuildPlayLevel has returned, when its local
    // `hud` and `win` are gone. They therefore hold copies of the refs and test them before use;
    // capturing the structs by reference would leave them dangling.
    hud.root->AddComponent<engine::FocusScope>([back = hud.back](engine::FocusScope& scope) {
        scope.modal = false;
        scope.onCancel = [back] {
            if (back) back->Press();
        };
    });
    const engine::Ref<level::TutorialPanel> hintRef = &hint;
    hint.gameObject().AddComponent<engine::FocusScope>()->onCancel = [hintRef] {
        if (hintRef) hintRef->Hide();
    };
    for (level::HowToPlayUI* viewer : viewers) {
        auto* scope = viewer->gameObject().AddComponent<engine::FocusScope>();
        scope->onCancel = [ref = engine::Ref<level::HowToPlayUI>(viewer)] {
            if (ref) ref->Close();
        };
        // Keys start on the next slide, not on the speaker beside it.
        for (engine::Button* button : viewer->gameObject().GetComponentsInChildren<engine::Button>(true))
            if (button->gameObject().name == "HowToNextButton")
                scope->initialFocus = [next = button->gameObject().ref()] { return next.get(); };
    }
    if (win.panel != nullptr) {
        const engine::Ref<engine::Button> next = win.nextButton;
        const engine::Ref<engine::Button> menu = win.menuButton;
        win.panel->gameObject().AddComponent<engine::FocusScope>(
            [&, next, menu, image = engine::Ref<engine::Image>(win.panel->GetComponent<engine::Image>())](
                engine::FocusScope& scope) {
                // The win panel counts as open while its image takes touches, not while its object
                // is active.
                scope.isOpen = [image] { return image && image->raycastTarget; };
                scope.initialFocus = [next, menu]() -> GameObject* {
                    // A next button that can't be pressed is passed over for the menu button; with
                    // neither present there is no starting focus.
                    if (next && next->IsInteractable()) return &next->gameObject();
                    return menu ? &menu->gameObject() : nullptr;
                };
                scope.onCancel = [menu] {
                    if (menu) menu->Press();
                };
            });
    }
    const engine::Ref<menus::AffirmationUI> talk = &dialogue;
    dialogue.gameObject().AddComponent<engine::FocusScope>([talk](engine::FocusScope& scope) {
        scope.isOpen = [talk] {
            return talk && talk->wholeShebang && talk->wholeShebang->activeInHierarchy();
        };
        // Keys start on the first answer (not on the speaker above it), and in the box about leaving the
        // game on staying.
        scope.initialFocus = [talk]() -> GameObject* {
            if (!talk) return nullptr;
            // The leaving box is recognised by its blocker taking touches. The buttons are then
            // looked up by name across the scene, so both names have to stay in use and unique.
            const bool box = talk->blockerImage && talk->blockerImage->raycastTarget;
            return GameObject::Find(box ? "ConfirmNoButton" : "Response1Button");
        };
        // Only the box that asks about leaving the game can be put away.
        scope.onCancel = [talk] {
            if (!talk || !talk->blockerImage || !talk->blockerImage->raycastTarget) return;
            // Pressing the button, instead of hiding the box directly, runs whatever a tap on it
            // would run. With no box open the function has already returned, so cancel leaves the
            // dialogue alone.
            if (GameObject* no = GameObject::Find("ConfirmNoButton"))
                if (auto* button = no->GetComponent<engine::Button>()) button->Press();
        };
    });
}

// The parts of the scene the level controller drives.
struct ManagedParts {
    level::TutorialController& tutorial;
    level::HowToPlayUI* const (&viewers)[4];
    const templates::WinPanelParts& win;
    menus::FaderPanel& fader;
    menus::AffirmationUI& dialogue;
    const Hud& hud;
    const RunEffects& effects;
    GameObject* missingCard;
};

// Hands the level controller its panels, the HUD's controls and the run's effects.
void WireGameManager(level::GameManager& manager, const ManagedParts& p) {
    manager.tutorialController = &p.tutorial;
    // The indices follow the `viewers` array in BuildPlayLevel: slide viewers 1 to 3, then the
    // animated split introduction at index 3.
    manager.howToPlayUI_1 = p.viewers[0];
    manager.howToPlayUI_2 = p.viewers[1];
    manager.howToPlayUI_3 = p.viewers[2];
    manager.howToPlayUI_Animated_Split = p.viewers[3];
    manager.affirmationUI = &p.dialogue;
    manager.faderPanel = &p.fader;
    manager.winPanel = p.win.panel;
    manager.playProgramButton = p.hud.play;
    manager.stopProgramButton = p.hud.stop;
    manager.fastForwardIcon = p.hud.speedIcon;
    manager.retryInvite = p.hud.retryInvite;
    manager.levelNameText = p.hud.title;
    manager.hintReminderText = p.hud.hintReminder;
    manager.startRunEffect = p.effects.startRun;
    manager.filmGrainAlpha = p.effects.filmGrain;
    manager.multiplyAlpha = p.effects.multiply;
    manager.mainHUDCanvasGroup = p.hud.group;
    manager.mainHUDAnimator = p.hud.animator;
    manager.missingLevelCard = p.missingCard;
    // A control that was not built leaves a null entry, so whoever walks this list must check each
    // one. The assignment replaces the whole list, which is why the rewind controls are appended
    // only after this function has run.
    manager.puzzleControls = {p.hud.step.get() ? &p.hud.step->gameObject() : nullptr,
                              p.hud.speed.get() ? &p.hud.speed->gameObject() : nullptr,
                              p.hud.hint.get() ? &p.hud.hint->gameObject() : nullptr, p.hud.titlePlate};
}
}  // namespace

PlayLevelParts BuildPlayLevel() {
    // A soul that drowns sinks onto the ground layer, under the water.
    engine::RenderLayers::Define(kGroundLayer, "GroundMesh");
    PlayLevelParts parts;
    const Cameras cameras = BuildCameras();
    parts.mainCamera = cameras.main;
    parts.groundCamera = cameras.ground;
    level::LevelLoader* loader = BuildLevelLoader();
    parts.levelLoader = loader;
    templates::BuildConjurer();
    GameObject* managerObject = GameObject::Create("GameManager");
    auto* manager = managerObject->AddComponent<level::GameManager>([](level::GameManager& m) {
        // Editing keeps the real pace (every wait and touch as timed). Play eases up to 1.25: the music
        // rises from pitch 1.0 to 1.1, and a step takes 0.75 / 1.25 = 0.6 s, slow enough to follow one
        // Wumpet with a finger; fast-forward doubles it (0.3 s a step, pitch 1.6).
        m.delayBetweenSteps = 0.75f;
        m.timeScalePaused = 1.0f;
        m.timeScalePlaying = 1.25f;
        m.timeScaleChangeDuration = 0.6f;
        // The pitches quoted above all lie on 0.6 + 0.4 × time scale: 1.0 at 1, 1.1 at 1.25 and
        // 1.6 at 2.5. Changing this minimum or a speed puts those figures out of date.
        m.musicPitchMin = 0.6f;
        m.fastForwardScale = 2.0f;
        m.normalSpeedSprite = engine::Resources::Load<engine::Sprite>("UI/Hud/Speed1");
        m.fastSpeedSprite = engine::Resources::Load<engine::Sprite>("UI/Hud/Speed2");
        m.numberOfTriesBeforeHint = 5;
    });
    parts.gameManager = manager;
    manager->levelLoader = loader;
    managerObject->AddComponent<level::SeeThroughScenery>(
        [manager](level::SeeThroughScenery& s) { s.gameManager = manager; });

    GameObject* canvas = engine::ui::MakeCanvas("LevelCanvas", 10);
    engine::Transform& c = canvas->transform();
    // Order of creation is order of drawing on a canvas, later children on top. Menus over tiles
    // come first, then the run's effects, then the HUD, so the film grain tints the menus below it
    // but not the HUD or the panels that follow.
    parts.worldMenus = &engine::ui::RectOf(*engine::ui::Element(c, "WorldMenus", engine::ui::Fill()));
    const RunEffects effects = BuildRunEffects(c);
    const Hud hud = BuildHud(c);
    parts.hud = &engine::ui::RectOf(*hud.root);
    templates::BuildMusicButton(hud.root->transform());
    GameObject* missingCard = BuildMissingLevelCard(c);

    // Filled by BuildHintPanel through its reference parameter and read by BindHud, so the panel
    // has to be built first.
    engine::Ref<engine::Button> hintClose;
    level::TutorialPanel* hintPanel = BuildHintPanel(c, hintClose);
    auto* tutorial =
        managerObject->AddComponent<level::TutorialController>([&](level::TutorialController& t) {
            t.currentTutorialPanel = hintPanel;
            t.gameManager = manager;
        });
    level::HowToPlayUI* viewers[4] = {
        BuildHowToViewer(c, "HowTo1", 1, false), BuildHowToViewer(c, "HowTo2", 2, false),
        BuildHowToViewer(c, "HowTo3", 3, false), BuildHowToViewer(c, "HowToSplit", 1, true)};
    for (level::HowToPlayUI* viewer : viewers) viewer->gameManager = manager;

    const templates::WinPanelParts win = templates::BuildWinPanel(c);
    parts.nextButton = win.nextButton;
    parts.replayButton = win.replayButton;
    parts.menuButton = win.menuButton;
    // The win panel may be null, and both this line and AddFocusScopes allow for that. The fader
    // and the dialogue are dereferenced directly and must exist.
    parts.winPanel = win.panel != nullptr ? &win.panel->gameObject() : nullptr;
    menus::FaderPanel* fader = templates::BuildFaderPanel(true);
    parts.faderPanel = &fader->gameObject();
    menus::AffirmationUI* dialogue = templates::BuildAffirmationUI(c, kDialogueLink);
    dialogue->fader = fader;
    parts.affirmationUI = &dialogue->gameObject();
    templates::EnsureSoundPlayer();

    WireGameManager(*manager, {*tutorial, viewers, win, *fader, *dialogue, hud, effects, missingCard});
    BindHud(hud, *manager, *tutorial, hintClose);
    AddFocusScopes(hud, *hintPanel, viewers, win, *dialogue);
    const RewindControls rewind = BuildRewindControls(hud.root->transform(), *manager);
    manager->puzzleControls.push_back(rewind.stepBack.get() ? &rewind.stepBack->gameObject() : nullptr);
    manager->puzzleControls.push_back(rewind.timeline);
    BuildHintStages(hud.root->transform(), *parts.worldMenus, *manager, *tutorial);

    managerObject->AddComponent<LevelFraming>([&](LevelFraming& framing) {
        framing.gameManager = manager;
        framing.mainCamera = cameras.main;
        framing.groundCamera = cameras.ground;
    });
    // Every field of `parts` has been assigned by now. Moving this call up would hand the editing
    // code empty refs.
    manager->inputManager = AddEditing(parts);
    BuildEditingLock(hud.root->transform(), *manager);
    return parts;
}

void RegisterPlayLevelScene() {
    // Templates go first so that their paths are known whenever the scene's builder runs. Code
    // that calls BuildPlayLevel directly needs them registered too.
    RegisterLevelTemplates();
    engine::SceneManager::RegisterScene(std::string(scene_names::kPlayLevel.name),
                                        scene_names::kPlayLevel.buildIndex, [] { BuildPlayLevel(); });
}

}  // namespace scenes::playlevel
