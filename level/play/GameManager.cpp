/*
 * Runs one level from loading to winning. Start loads the record, indexes the scene's tiles into a
 * grid and schedules the simulation, and until that exists the play and step handlers return at
 * once. A running Update and the step button both advance the world through StepWorld and then
 * judge it in AfterStep, which either wins the level or looks for a run that can no longer
 * succeed. The flags runProgram and steppedFromStart together say whether the level is being
 * edited, run or held part-way, and the play control chooses between starting and resetting by
 * them. The run history and the stored world fingerprint must follow each reset or move in time,
 * or later steps are judged against the wrong world.
 */
#include "level/play/GameManager.h"

#include <charconv>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Translation.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "frame/anim/TextureAnimator.h"
#include "frame/pieces/AffirmationUI.h"
#include "frame/pieces/FaderPanel.h"
#include "frame/pieces/MusicCoordinator.h"
#include "frame/pieces/SceneNames.h"
#include "frame/pieces/WinPanel.h"
#include "frame/task/Task.h"
#include "level/gen/LevelLoader.h"
#include "level/play/Hints.h"
#include "level/play/LevelInput.h"
#include "level/tiles/MapTileMono.h"
#include "puzzle/data/GlobalData.h"
#include "puzzle/data/LevelTexts.h"
#include "puzzle/data/TileKinds.h"
#include "puzzle/types/GroundKinds.h"
#include "world/view/FakeConjourer.h"
#include "world/view/TheLost.h"
#include "world/view/Wumpet.h"

namespace level {

namespace {
using Assets::Scripts::WumpetCommon::ThingTypes::TheLostStates;
using engine::PlayerPrefs;

// The title card's first line, "Level 3", in the shown language.
std::string LevelNumberWords(int number) {
    return engine::i18n::FormatText(engine::i18n::Tr("Level {0}"), {std::to_string(number)});
}

// The stored value is raised by WinLevel and not lowered, so replaying an early level keeps the
// player's progress.
constexpr std::string_view kHighestLevel = "HighestLevel";

// An unset path and an empty one both give null, which the callers pass on as "no picture".
std::shared_ptr<engine::Sprite> LoadSprite(const SpritePath& path) {
    if (!path || path->empty()) return nullptr;
    return engine::Resources::Load<engine::Sprite>(*path);
}

// The whole text has to be a number: "12" passes, while "", "3a" and " 3" fail. After a failure
// `out` may already hold the leading digits, so callers must go by the result. A negative number
// passes here and is left to the caller's range check.
bool ParseCoordinate(std::string_view text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && next == end && !text.empty();
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

void PlayHudState(const engine::Ref<engine::Animator>& animator, const char* state) {
    if (animator) animator->Play(state);
}

// The simulation is a function of its parts' cells and states, so a step that changes none of them means
// nothing will ever move again.
void WorldFingerprint(const Assets::Scripts::WumpetLogic::WumpetControllerForLevel& world,
                      std::vector<int32_t>& print) {
    using Assets::Scripts::WumpetLogic::StepThing;
    // Each kind of part adds a fixed count of values in step order: four for a wumpet or a lost
    // soul, three for a rock or a ground, two for another part. Two prints of the same parts can
    // therefore be compared element by element. A new kind of state that can change while all
    // parts stay put must be added here, or a living world is taken for one at rest.
    print.clear();
    for (const StepThing& thing : world.StepOrder()) {
        if (thing.part == nullptr) continue;
        print.push_back(thing.part->X());
        print.push_back(thing.part->Y());
        if (thing.wumpet != nullptr) {
            print.push_back(static_cast<int32_t>(thing.wumpet->Status().State));
            print.push_back(thing.wumpet->Status().IsHappy ? 1 : 0);
        } else if (thing.theLost != nullptr) {
            print.push_back(static_cast<int32_t>(thing.theLost->Status().State));
            print.push_back(static_cast<int32_t>(thing.theLost->Status().MethodOfDeath));
        } else if (thing.rock != nullptr) {
            print.push_back(static_cast<int32_t>(thing.rock->Status().Status));
        } else if (thing.ground != nullptr) {
            print.push_back(static_cast<int32_t>(thing.ground->Status().Type));
        }
    }
}
}  // namespace

// Negative sizes become 0, which gives a table that contains no cell. Resizing also empties every
// cell, so the tiles have to be set again afterwards.
void TileTable::Resize(int32_t width, int32_t height) {
    _width = width < 0 ? 0 : width;
    _height = height < 0 ? 0 : height;
    _tiles.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), {});
}

// Null means either a cell outside the grid or one without a tile; callers that must tell them
// apart ask Contains first.
MapTileMono* TileTable::At(int32_t x, int32_t y) const {
    if (!Contains(x, y)) return nullptr;
    // Cells are stored column by column: with a height of 4, cell (2,3) is at 2 * 4 + 3 = 11. Set
    // uses the same formula, and the two must change together.
    return _tiles[static_cast<std::size_t>(x) * static_cast<std::size_t>(_height) +
                  static_cast<std::size_t>(y)]
        .get();
}

void TileTable::Set(int32_t x, int32_t y, MapTileMono* tile) {
    if (Contains(x, y))
        _tiles[static_cast<std::size_t>(x) * static_cast<std::size_t>(_height) +
               static_cast<std::size_t>(y)] = tile;
}

// Null when no input manager is set or when it does not implement ILevelInput, so each caller
// tests the result before using it.
ILevelInput* GameManager::Input() const {
    return dynamic_cast<ILevelInput*>(inputManager.get());
}

// The deferred call holds a Ref instead of `this` and tests it when the time comes, so an action
// that falls due after the manager is gone does nothing.
template <class Action>
void GameManager::After(float seconds, Action action) {
    world::Task::DeferredCall(seconds, false, [self = ref<GameManager>(), action]() mutable {
        if (self) action(*self);
    });
}

// The order matters: the loader makes the tiles, the table takes the map's size, the tiles are
// entered into it, and then the scenery is placed from it. The delayed calls use
// currentLoadedLevel without testing it, which holds because they are scheduled after the check
// for a missing level.
void GameManager::Start() {
    // The HUD starts invisible and deaf to input. ShowHUD gives the input back, but leaves alpha
    // alone.
    if (mainHUDCanvasGroup) {
        mainHUDCanvasGroup->alpha = 0.0f;
        mainHUDCanvasGroup->interactable = false;
        mainHUDCanvasGroup->blocksRaycasts = false;
    }
    menus::MusicCoordinator::SetupOnNewScene();
    if (faderPanel) faderPanel->SetToBlack();

    // A level set as override wins over the one chosen in the menu.
    const std::string levelName = levelOverride ? levelOverride->mapName : GlobalData::mapSelectedInMenu;
    if (levelLoader) currentLoadedLevel = levelLoader->LoadLevelData(levelName);
    // Leaving here means no simulation is ever scheduled, so Play, step and move requests do
    // nothing on the missing-level screen.
    if (!currentLoadedLevel) {
        ShowMissingLevel();
        return;
    }
    const LevelData& level = *currentLoadedLevel;

    if (engine::GameObject* base = engine::GameObject::Find("LevelBase"))
        levelBaseTransform = &base->transform();
    if (ILevelInput* input = Input()) {
        input->SetAdvancedOptions(level.allowDropNodes, level.allowSplitNodes, level.allowToggleRocks,
                                  level.allowToggleLost, level.allowToggleFire);
    }
    // Sizing comes before filling, since a tile outside the table's bounds is reported and left
    // out.
    mapTileObjects.Resize(level.map().Width(), level.map().Height());
    UpdateMapDataFromScene();
    if (levelLoader) levelLoader->GenerateScenery();
    if (engine::GameObject* conjurerObject = engine::GameObject::Find("Conjurer"))
        conjurer = conjurerObject->GetComponent<FakeConjourer>();

    After(3.0f, [](GameManager& self) { self.CreateSimulation(); });

    if (tutorialController) {
        if (!level.tutorialString.empty()) {
            tutorialController->SetTutorialObject(level.tutorialString, LoadSprite(level.tutorialImage),
                                                  LoadSprite(level.tutorialImage2));
        } else {
            tutorialController->SetTutorialObject(std::string(engine::i18n::N_("Sorry, no hints!")), nullptr,
                                                  nullptr);
        }
        // With slides or the split introduction to come, the hint waits until they are closed.
        if (level.showHintAtStart && level.howToPanels.empty() && !level.showSplitPathIntroduction)
            tutorialController->ShowTutorialObject();
    }

    // Despite the flag's name, the affirmation appears as soon as the level starts, in place of
    // the title card, and not after a win.
    if (level.showAffirmationOnWin) {
        ShowAffirmation();
        PlayHudState(mainHUDAnimator, "Show");
        // A talk is read, not run: it keeps the editing pace rather than a run's quicker one.
        EaseTimeScale(timeScalePaused);
    } else {
        // The title lines are handed over as functions that own copies of the number and name, so
        // they do not depend on the level record when called.
        if (faderPanel)
            faderPanel->FadeInLevelStuff(
                0.7f, [number = level.mapNumber] { return LevelNumberWords(number); },
                [name = level.mapName] { return engine::i18n::TrCtx(kLevelNameContext, name); });
        // The pace is set at once. The easing that follows runs from this value to the same value,
        // and its effect is to bring the music pitch into line with it.
        engine::Time::SetTimeScale(timeScalePaused);
        EaseTimeScale(timeScalePaused);
    }

    // Slides take precedence over the split introduction when a level asks for both. In either
    // case the HUD is not scheduled here, because ReturnFromHowTo brings it up.
    if (!level.howToPanels.empty()) {
        After(4.5f, [](GameManager& self) {
            const auto& paths = self.currentLoadedLevel->howToPanels;
            std::vector<std::shared_ptr<engine::Sprite>> panels;
            for (const SpritePath& path : paths) panels.push_back(LoadSprite(path));
            // One panel goes to the first viewer and two to the second; any other count, such as
            // three or five, goes to the third with all its panels.
            const engine::Ref<HowToPlayUI>& viewer = panels.size() == 1   ? self.howToPlayUI_1
                                                     : panels.size() == 2 ? self.howToPlayUI_2
                                                                          : self.howToPlayUI_3;
            if (viewer) {
                viewer->Show(panels);
            } else {
                // Without a viewer there is nothing to close, so the closing step is taken
                // directly; otherwise the HUD would stay hidden.
                self.ReturnFromHowTo();
            }
        });
    } else if (level.showSplitPathIntroduction) {
        After(4.5f, [](GameManager& self) {
            if (self.howToPlayUI_Animated_Split) {
                self.howToPlayUI_Animated_Split->Show();
            } else {
                self.ReturnFromHowTo();
            }
        });
    } else if (!level.showAffirmationOnWin) {
        // Reached by ordinary levels without an introduction; the HUD comes up after the same
        // delay as the simulation.
        After(3.0f, [](GameManager& self) { self.ShowHUD(true); });
    }

    if (levelNameText) {
        engine::i18n::Localize(*levelNameText, [number = level.mapNumber, name = level.mapName] {
            return engine::i18n::FormatText(
                engine::i18n::Tr("Level {0}: {1}"),
                {std::to_string(number), engine::i18n::TrCtx(kLevelNameContext, name)});
        });
    }
    GlobalData::currentLevelNumber = level.mapNumber;
}

void GameManager::HidePuzzleControls() {
    for (const engine::Ref<engine::GameObject>& control : puzzleControls) {
        if (control) control->SetActive(false);
    }
}

void GameManager::ShowMissingLevel() {
    HidePuzzleControls();
    if (faderPanel) faderPanel->FadeIn(0.5f);
    SetPlayButtons(false, false);
    if (missingLevelCard) missingLevelCard->SetActive(true);
    if (levelNameText) engine::i18n::ShowVerbatim(*levelNameText, {});
    ShowHUD(true);
}

// The level and the conjurer are passed as plain pointers and stay owned elsewhere. The history is
// cleared because its steps belong to the world being replaced.
void GameManager::CreateSimulation() {
    wumpetController = std::make_unique<Assets::Scripts::WumpetLogic::WumpetControllerForLevel>(
        currentLoadedLevel.get(), conjurer.get());
    wumpetController->Reset();
    runHistory.Clear();
}

// The history begins just before the first step, while the world still stands at the start, so
// that stepping back can reach the state before anything moved. Beginning after DoStep would lose
// that state.
void GameManager::StepWorld() {
    if (!wumpetController) return;
    if (runHistory.Empty()) runHistory.Begin(*wumpetController);
    wumpetController->DoStep();
    runHistory.Record(*wumpetController);
}

// Stop also passes through here and then overrides steppedFromStart and the buttons, so whatever
// is set here has to suit both a pause and the first half of a full stop.
void GameManager::PauseRun() {
    if (startRunEffect) startRunEffect->gameObject().SetActive(false);
    if (filmGrainAlpha) filmGrainAlpha->PlayReverse();
    if (multiplyAlpha) multiplyAlpha->PlayReverse();
    EaseTimeScale(timeScalePaused);
    runProgram = false;
    // A run paused part-way is still in progress, as after stepping: the control shows Stop, which goes
    // back to the start.
    steppedFromStart = true;
    SetPlayButtons(false, true);
}

void GameManager::ShowHUD(bool show) {
    PlayHudState(mainHUDAnimator, show ? "Show" : "Hide");
    if (mainHUDCanvasGroup) {
        mainHUDCanvasGroup->interactable = show;
        mainHUDCanvasGroup->blocksRaycasts = show;
    }
}

void GameManager::SetPlayButtons(bool playShown, bool stopShown) {
    SetShown(playProgramButton, playShown);
    SetShown(stopProgramButton, stopShown);
}

// A tile's cell comes from its object name: "4,2" is entered at x = 4, y = 2. If two tiles carry
// the same name, the later one replaces the earlier.
void GameManager::UpdateMapDataFromScene() {
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("Tile")) {
        const std::string_view tileName = object->name;
        const std::size_t comma = tileName.find(',');
        int32_t x = 0;
        int32_t y = 0;
        auto* tile = object->GetComponent<MapTileMono>();
        // The tests rely on their order: the comma has to be known to exist before the text after
        // it is cut out. A name with a second comma, such as "1,2,3", fails on the second number.
        if (comma == std::string_view::npos || !ParseCoordinate(tileName.substr(0, comma), x) ||
            !ParseCoordinate(tileName.substr(comma + 1), y) || !mapTileObjects.Contains(x, y) ||
            tile == nullptr) {
            engine::Log::Error("Level: a tile named '" + object->name +
                               "' is not a cell of the grid; it is left out");
            continue;
        }
        mapTileObjects.Set(x, y, tile);
    }
}

void GameManager::Update() {
    // Read before the test for a running program, so stepping back also works while the run is
    // paused.
    if (engine::Input::GetKeyDown(stepBackKey)) StepBack_OnClick();
    if (!runProgram) return;
    programTimer += engine::Time::deltaTime();
    if (programTimer >= delayBetweenSteps) {
        // The timer restarts from zero and drops the excess, so a frame makes at most one step,
        // however long it took. With a delay of 1 and a timer at 1.3, the 0.3 is not carried over.
        programTimer = 0.0f;
        StepWorld();
        // The level has just been won and the editing pace requested; going on would set the
        // running pace again.
        if (AfterStep()) return;
    }
    // The easing of Play (or of a speed change) has its way until it ends.
    if (!changingTimeScale) {
        // Worked out anew each frame, so pressing or releasing the speed keys takes effect without
        // an event.
        const float scale = RunningTimeScale();
        engine::Time::SetTimeScale(scale);
        menus::MusicCoordinator::ChangePitch(MusicPitchFor(scale));
    }
    if (GlobalData::devKeys && engine::Input::GetKeyDown(engine::KeyCode::W)) WinLevel();
}

// Space replaces the fast-forward factor and does not multiply it. With timeScalePlaying at 1.5,
// Space gives 3 and Space with left Shift gives 6, whether or not fast forward is on.
float GameManager::RunningTimeScale() const {
    float speed = fastForward ? fastForwardScale : 1.0f;
    if (engine::Input::GetKey(engine::KeyCode::Space))
        speed = engine::Input::GetKey(engine::KeyCode::LeftShift) ? 4.0f : 2.0f;
    return timeScalePlaying * speed;
}

// A straight line through musicPitchMin at scale 0 and normal pitch at scale 1. With a minimum of
// 0.8, a scale of 2 gives 0.8 + 2 * 0.2 = 1.2.
float GameManager::MusicPitchFor(float timeScale) const {
    return musicPitchMin + timeScale * (1.0f - musicPitchMin);
}

void GameManager::FastForward_OnClick() {
    fastForward = !fastForward;
    if (fastForwardIcon) fastForwardIcon->sprite = fastForward ? fastSpeedSprite : normalSpeedSprite;
    // While nothing runs, only the flag and icon change, and the next Play picks the speed up
    // through RunningTimeScale.
    if (runProgram) EaseTimeScale(RunningTimeScale());
}

// The selection is remembered here and given back by SelectRememberedWumpet when Stop returns to
// editing, so the two calls form a pair.
void GameManager::LeaveEditing() {
    if (ILevelInput* input = Input()) {
        input->RememberSelectedWumpet();
        input->CancelWumpetTap();
        input->HideAdvancedProgrammingUI();
    }
}

// True means the level is over and the caller should do no more with this step. The win is tested
// first, so a step that finds the last soul counts as a win even if the world also comes to rest.
bool GameManager::AfterStep() {
    if (conjurer && conjurer->CheckAllTheLostFound()) {
        WinLevel();
        return true;
    }
    CheckForLostRun();
    return false;
}

// Judges a run until it is first found lost; runLost then keeps the invitation and signs from
// being raised again until Stop or a move in time clears it.
void GameManager::CheckForLostRun() {
    if (runLost || !wumpetController) return;
    bool soulLost = false;
    for (const auto* soul : wumpetController->TheLosts())
        if (soul->Status().State == TheLostStates::Dead) soulLost = true;
    // After a reset the stored print is empty, so the first step does not match it. A program that
    // moves nothing is thus found at rest on its second step, when two equal prints meet.
    WorldFingerprint(*wumpetController, worldNow_);
    const bool atRest = worldNow_ == worldAtLastStep_;
    // The swap comes before the early return so that the next step is compared with this one; it
    // also keeps both buffers for reuse.
    worldAtLastStep_.swap(worldNow_);
    if (!soulLost && !atRest) return;
    runLost = true;
    if (retryInvite) retryInvite->SetActive(true);
    // A lost soul shows its own end where it happened; souls left wandering get a sign where they stand.
    if (!soulLost && conjurer) {
        for (const engine::Ref<Assets::Scripts::GameWorld::TheLost>& view : conjurer->theLostViews) {
            Assets::Scripts::GameWorld::TheLost* soul = view.get();
            if (soul == nullptr || soul->GetLogicalLink() == nullptr) continue;
            const TheLostStates state = soul->GetLogicalLink()->Status().State;
            if (state != TheLostStates::Found && state != TheLostStates::Dead) soul->ShowStillLost();
        }
    }
}

// Opening the hint once also stops later reminders, since Stop checks hintOpened before showing
// one.
void GameManager::HintOpened() {
    hintOpened = true;
    HideHintReminder();
}

void GameManager::HideHintReminder() {
    if (hintReminderText) hintReminderText->SetActive(false);
}

// One handler serves both controls: it starts a run from the editing state, and in any other
// state, running or held part-way, it goes back to the start.
void GameManager::ToggleProgramButton_OnClick() {
    if (!wumpetController) return;
    if (!runProgram && !steppedFromStart) {
        if (startRunEffect) {
            startRunEffect->gameObject().SetActive(true);
            startRunEffect->Play(true);
        }
        if (filmGrainAlpha) filmGrainAlpha->PlayForward();
        if (multiplyAlpha) multiplyAlpha->PlayForward();
        EaseTimeScale(RunningTimeScale());
        runProgram = true;
        SetPlayButtons(false, true);
        LeaveEditing();
        return;
    }
    PauseRun();
    // This has to follow PauseRun, which sets the flag; left set, the next press would reset again
    // instead of starting.
    steppedFromStart = false;
    runLost = false;
    worldAtLastStep_.clear();
    if (retryInvite) retryInvite->SetActive(false);
    wumpetController->Reset();
    // An empty history makes the next StepWorld begin a new one from the reset world.
    runHistory.Clear();
    SetPlayButtons(true, false);
    if (ILevelInput* input = Input()) input->SelectRememberedWumpet();
    // Every return to the start counts as a try, including one after single steps. With a limit of
    // 3 the reminder is due on the third, sixth and ninth, and the count restarts even when the
    // hint was already opened.
    if (++currentTries >= numberOfTriesBeforeHint) {
        currentTries = 0;
        if (hintReminderText && !hintOpened) hintReminderText->SetActive(true);
    }
}

void GameManager::StepForward_OnClick() {
    if (!wumpetController) return;
    // The first step leaves editing as Play does, and the control shows Stop so the child can go back.
    if (!runProgram && !steppedFromStart) {
        steppedFromStart = true;
        LeaveEditing();
        SetPlayButtons(false, true);
    }
    // Allowed during a run as well, where it adds a step without pausing.
    StepWorld();
    AfterStep();
}

void GameManager::StepBack_OnClick() {
    const size_t shown = runHistory.ShownStep();
    // The comparison also guards the subtraction: step numbers are unsigned, and 0 - 1 would wrap
    // to a huge value.
    if (shown > runHistory.FirstStep()) MoveToStep(shown - 1);
}

// Refuses when there is no simulation, the level is over, nothing is recorded or the step is
// already shown. A running program is paused first, so Update does not step on from the world just
// restored.
bool GameManager::MoveToStep(size_t step) {
    if (!wumpetController || _levelOver || runHistory.Empty() || step == runHistory.ShownStep()) return false;
    if (runProgram) PauseRun();
    // The last argument is true for a move of exactly one step back: from 5 to 4 it holds, from 5
    // to 3 or to 6 it does not. It is worked out before the move changes ShownStep.
    const bool moved = runHistory.MoveTo(*wumpetController, step, step + 1 == runHistory.ShownStep());
    // The world shown is the one the next step starts from: a retry invited at a later step goes, and
    // coming to rest is judged from here.
    runLost = false;
    if (retryInvite) retryInvite->SetActive(false);
    WorldFingerprint(*wumpetController, worldAtLastStep_);
    return moved;
}

void GameManager::BackButton_OnClick() {
    if (faderPanel) faderPanel->FadeToBlack(0.5f);
    GlobalData::skipSplash = true;
    // The load comes 0.1 seconds after the fade's own length, so the scene changes behind black.
    world::Task::DeferredCall(0.6f, false,
                              [] { engine::SceneManager::LoadScene(scene_names::kLevelChooser.name); });
}

// Shows the hint that Start held back for the introduction, then opens the HUD.
void GameManager::ReturnFromHowTo() {
    if (currentLoadedLevel && currentLoadedLevel->showHintAtStart && tutorialController)
        tutorialController->ShowTutorialObject();
    ShowHUD(true);
}

void GameManager::ReadSkills() {
    skills_problemSolving = PlayerPrefs::GetInt("skills_problemSolving", 0);
    skills_logic = PlayerPrefs::GetInt("skills_logic", 0);
    skills_attentionToDetail = PlayerPrefs::GetInt("skills_attentionToDetail", 0);
    // The key is singular although the field is plural. WinLevel writes the same spelling, and
    // changing either one would separate the count from what players have stored.
    skills_algorithms = PlayerPrefs::GetInt("skills_algorithm", 0);
    skills_buildingSolutions = PlayerPrefs::GetInt("skills_buildingSolutions", 0);
}

// Ends the run before anything is stored: runProgram stops Update from stepping, and _levelOver
// makes MoveToStep refuse to go back into the finished run.
void GameManager::WinLevel() {
    if (!currentLoadedLevel) return;
    const LevelData& level = *currentLoadedLevel;
    ShowHUD(false);
    runProgram = false;
    _levelOver = true;
    SetPlayButtons(false, false);
    HideHintReminder();
    if (retryInvite) retryInvite->SetActive(false);
    // The celebration plays at the editing pace, whatever speed the run had.
    EaseTimeScale(timeScalePaused);
    engine::Log::Info("Won Level: " + level.mapName);
    // A win is stored whole or not at all; what a full disk refuses stays in memory and is tried again.
    PlayerPrefs::Transaction win;
    PlayerPrefs::SetString(level.mapName + "-Status", "beaten");

    // The stored counts are read first because each gain is added to them: a stored 4 becomes 5.
    // Whether the level was beaten before is not asked, so winning it again counts again.
    ReadSkills();
    struct Skill {
        bool exercised;
        // A reference, so the increment below changes the manager's own field and not a copy in
        // the table.
        int32_t& field;
        const char* key;
    };
    const Skill skills[] = {
        {level.skill_problemSolving, skills_problemSolving, "skills_problemSolving"},
        {level.skill_logic, skills_logic, "skills_logic"},
        {level.skill_AttnToDetil, skills_attentionToDetail, "skills_attentionToDetail"},
        {level.skill_algorithms, skills_algorithms, "skills_algorithm"},
        {level.skill_buildSolutions, skills_buildingSolutions, "skills_buildingSolutions"}};
    for (const Skill& skill : skills) {
        if (!skill.exercised) continue;
        ++skill.field;
        PlayerPrefs::SetInt(skill.key, skill.field);
    }
    ReadSkills();

    const int32_t highest = PlayerPrefs::GetInt(kHighestLevel, 0);
    // With 7 stored, winning level 3 leaves it alone and winning level 9 stores 9.
    if (highest < level.mapNumber) {
        engine::Log::Info(std::to_string(highest) + "  " + std::to_string(level.mapNumber));
        PlayerPrefs::SetInt(kHighestLevel, level.mapNumber);
    }
    win.CommitOrKeep();

    After(0.5f, [](GameManager& self) {
        if (self.winPanel) self.winPanel->PlayFanfare();
    });
    // The panel follows 1.25 seconds after the fanfare.
    After(1.75f, [](GameManager& self) {
        const LevelData& won = *self.currentLoadedLevel;
        // Attention to detail comes before logic here, unlike in the table above. The flags share
        // one type, so the compiler would not notice a swap.
        if (self.winPanel)
            self.winPanel->Show(won.skill_problemSolving, won.skill_AttnToDetil, won.skill_logic,
                                won.skill_algorithms, won.skill_buildSolutions);
    });
}

// Opening a talk is enough to mark it beaten, but it adds no skills and leaves the highest level
// as it was. The caller must have a loaded level.
void GameManager::ShowAffirmation() {
    const LevelData& level = *currentLoadedLevel;
    PlayerPrefs::SetString(level.mapName + "-Status", "beaten");
    _levelOver = true;
    HidePuzzleControls();
    // A talk has no puzzle: its empty board would only show, washed out, behind the characters.
    if (levelBaseTransform) levelBaseTransform->gameObject().SetActive(false);
    runProgram = false;
    SetPlayButtons(false, false);
    if (affirmationUI)
        affirmationUI->ShowAffirmation(level.firstMessage, level.secondMessage_1, level.secondMessage_2,
                                       level.firstButtonText, level.secondButtonText, level.thirdButtonText,
                                       level.fourthButtonText, level.launchWebsiteWithButton);
}

engine::Routine GameManager::changeTimeScale(float newTimeScale) {
    // A request made while another easing is under way is dropped, not queued, so the earlier
    // target stands.
    if (changingTimeScale) co_return;
    changingTimeScale = true;
    const float start = engine::Time::timeScale();
    float elapsed = 0.0f;
    const float duration = timeScaleChangeDuration;
    while (elapsed < duration) {
        const float t = engine::Mathf::Clamp01(elapsed / duration);
        // Smoothstep, slow at both ends: t = 0.25 gives 0.15625 and t = 0.5 gives 0.5. Easing from
        // 1 to 2, the scale a quarter of the way through is about 1.16.
        const float s = 3.0f * t * t - 2.0f * t * t * t;
        engine::Time::SetTimeScale(start * (1.0f - s) + newTimeScale * s);
        elapsed += engine::Time::deltaTime();
        menus::MusicCoordinator::ChangePitch(MusicPitchFor(engine::Time::timeScale()));
        co_await engine::WaitNextFrame{};
    }
    // Cleared when the loop ends, which lets Update set the running pace again and the next easing
    // start.
    changingTimeScale = false;
    menus::MusicCoordinator::ChangePitch(MusicPitchFor(engine::Time::timeScale()));
}

// On an inactive object no easing starts, and the time scale stays as it is.
void GameManager::EaseTimeScale(float newTimeScale) {
    if (gameObject().activeInHierarchy()) StartCoroutine(changeTimeScale(newTimeScale));
}

void GameManager::OnApplicationQuit() {
    if (currentLoadedLevel) PlayerPrefs::SetInt("SawZentrioBuggerAtLevel_" + currentLoadedLevel->mapName, 0);
}

// The grid's y runs along the world's z axis, so a missing tile at (3,2) gives the point (3, 0.6,
// 2).
engine::Vector3 GameManager::GetAboveTilePositionFromCoord(int32_t x, int32_t y) const {
    MapTileMono* tile = mapTileObjects.At(x, y);
    return tile != nullptr ? tile->GetHeightAboveTile()
                           : engine::Vector3(static_cast<float>(x), 0.6f, static_cast<float>(y));
}

// Not interchangeable with the two-number overload: this one answers the tile's own world
// position, with a fallback height of 0.5.
engine::Vector3 GameManager::GetAboveTilePositionFromCoord(const std::array<int32_t, 2>& coords) const {
    MapTileMono* tile = mapTileObjects.At(coords[0], coords[1]);
    return tile != nullptr
               ? tile->GetTileWorldPosition()
               : engine::Vector3(static_cast<float>(coords[0]), 0.5f, static_cast<float>(coords[1]));
}

// A cell inside the grid without a tile counts as passable, while one outside does not. The ground
// comes from the tile's level data, so changes made during a run do not show here.
bool GameManager::CheckTilePassable(int32_t x, int32_t y) const {
    if (!mapTileObjects.Contains(x, y)) return false;
    const MapTileMono* tile = mapTileObjects.At(x, y);
    return tile == nullptr ||
           Assets::Scripts::WumpetCommon::ThingTypes::GroundKindOf(StartingGround(tile->tileData)).passable;
}

// A fence on either side of the shared border blocks the way. Going from (2,1) to (3,1) tests
// entry 0 of the first tile and entry 1 of the second; moves along y use entries 3 and 2 likewise.
// The cells are taken to be neighbours: for a diagonal pair only x would decide. The same cell
// twice, or a missing tile, gives false.
bool GameManager::CanPassBetween(int32_t xStart, int32_t yStart, int32_t xEnd, int32_t yEnd) const {
    if (!mapTileObjects.Contains(xStart, yStart) || !mapTileObjects.Contains(xEnd, yEnd)) return false;
    const MapTileMono* start = mapTileObjects.At(xStart, yStart);
    const MapTileMono* end = mapTileObjects.At(xEnd, yEnd);
    if (start == nullptr || end == nullptr) return false;
    const auto& from = start->tileData.fences;
    const auto& to = end->tileData.fences;
    if (xStart < xEnd) return !from[0] && !to[1];
    if (xStart > xEnd) return !from[1] && !to[0];
    if (yStart < yEnd) return !from[3] && !to[2];
    if (yStart > yEnd) return !from[2] && !to[3];
    return false;
}

GameManager::Wumpet* GameManager::GetWumpetOnTile(const std::array<int32_t, 2>& tileCoords) const {
    if (!conjurer) return nullptr;
    Wumpet* found = nullptr;
    for (const engine::Ref<Wumpet>& view : conjurer->wumpetList) {
        Wumpet* wumpet = view.get();
        if (wumpet == nullptr || wumpet->GetLogicalLink() == nullptr) continue;
        // Compares the simulation's cell, not where the view is drawn. The search runs to the end,
        // so of several wumpets on one cell the last in the list is returned.
        if (wumpet->GetLogicalLink()->X() == tileCoords[0] && wumpet->GetLogicalLink()->Y() == tileCoords[1])
            found = wumpet;
    }
    return found;
}

MapTileMono* GameManager::GetMapTile(const std::array<int32_t, 2>& tileCoords) const {
    return mapTileObjects.At(tileCoords[0], tileCoords[1]);
}

// An empty result means there is no tile, which no tile type could say.
std::optional<TileType> GameManager::GetMapTileType(int32_t x, int32_t y) const {
    const MapTileMono* tile = mapTileObjects.At(x, y);
    if (tile == nullptr) return std::nullopt;
    return tile->GetTileType();
}

Assets::Scripts::WumpetCommon::IGameWorldThing<Assets::Scripts::WumpetCommon::ThingTypes::GroundState>*
GameManager::LinkGroundCounterpart(
    Assets::Scripts::WumpetCommon::IWumpetWorldThing<Assets::Scripts::WumpetCommon::ThingTypes::GroundState>&
        ground) {
    // The table must already be filled when grounds are linked; a ground whose cell has no tile
    // gets null.
    MapTileMono* tile = mapTileObjects.At(ground.X(), ground.Y());
    if (tile == nullptr) return nullptr;
    // A plain pointer without ownership: the tile must not use it after the ground is gone.
    tile->_logicalTile = &ground;
    return tile;
}

}  // namespace level
