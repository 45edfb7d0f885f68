#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/data/LevelData.h"
#include "puzzle/sim/RunHistory.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
#include "world/view/ILevelGrid.h"

namespace Assets::Scripts::GameWorld {
class FakeConjourer;
class Wumpet;
}  // namespace Assets::Scripts::GameWorld

namespace world {
class TextureAnimator;
}

namespace menus {
class AffirmationUI;
class FaderPanel;
class WinPanel;
}  // namespace menus

namespace level {

class HowToPlayUI;
class ILevelInput;
class LevelLoader;
class MapTileMono;
class TutorialController;

// The on-screen tiles by cell.
class TileTable {
public:
    void Resize(int32_t width, int32_t height);
    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    // Null off the table or where no tile was filed.
    MapTileMono* At(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y, MapTileMono* tile);

private:
    int32_t _width = 0;
    int32_t _height = 0;
    std::vector<engine::Ref<MapTileMono>> _tiles;
};

// The controller of one level, on the scene object "GameManager": loads and generates the chosen level,
// keeps the tile table, builds the simulation 3 s after start, runs play / stop / step on a fixed step
// interval, detects the win, stores progress and hands over to the win panel or the dialogue. It also
// answers the grid questions of the world views and of editing.
class GameManager : public engine::Component, public world::ILevelGrid {
public:
    using FakeConjourer = Assets::Scripts::GameWorld::FakeConjourer;
    using Wumpet = Assets::Scripts::GameWorld::Wumpet;

    std::shared_ptr<LevelData> currentLoadedLevel;
    engine::Ref<LevelLoader> levelLoader;
    // The level's input controller, a component implementing ILevelInput; may be empty.
    engine::Ref<engine::Component> inputManager;
    std::unique_ptr<Assets::Scripts::WumpetLogic::WumpetControllerForLevel> wumpetController;
    engine::Ref<FakeConjourer> conjurer;
    engine::Ref<TutorialController> tutorialController;
    engine::Ref<HowToPlayUI> howToPlayUI_1;
    engine::Ref<HowToPlayUI> howToPlayUI_2;
    engine::Ref<HowToPlayUI> howToPlayUI_3;
    engine::Ref<HowToPlayUI> howToPlayUI_Animated_Split;
    engine::Ref<menus::AffirmationUI> affirmationUI;
    engine::Ref<menus::FaderPanel> faderPanel;
    engine::Ref<menus::WinPanel> winPanel;
    engine::Ref<engine::Transform> levelBaseTransform;
    TileTable mapTileObjects;
    engine::Ref<Wumpet> selectedWumpet;
    bool runProgram = false;
    float delayBetweenSteps = 0.5f;
    engine::Ref<engine::Button> playProgramButton;
    engine::Ref<engine::Button> stopProgramButton;
    // The fast-forward toggle beside Play: while on, a run goes fastForwardScale times as fast.
    float fastForwardScale = 2.0f;
    bool fastForward = false;
    engine::Ref<engine::Image> fastForwardIcon;
    std::shared_ptr<engine::Sprite> normalSpeedSprite, fastSpeedSprite;
    // Shown on the stop control once this run can no longer be won, inviting another go.
    engine::Ref<engine::GameObject> retryInvite;
    // The world has been moved on by single steps since the last reset (Stop puts it back).
    bool steppedFromStart = false;
    // A soul was lost or the world came to rest with souls still lost, in this run.
    bool runLost = false;
    float programTimer = 0.0f;
    int32_t skills_logic = 0;
    int32_t skills_problemSolving = 0;
    int32_t skills_attentionToDetail = 0;
    int32_t skills_algorithms = 0;
    int32_t skills_buildingSolutions = 0;
    float timeScalePaused = 1.0f;
    float timeScalePlaying = 1.0f;
    float timeScaleChangeDuration = 0.5f;
    float musicPitchMin = 0.5f;
    bool changingTimeScale = false;
    engine::Ref<engine::Text> levelNameText;
    engine::Ref<engine::GameObject> hintReminderText;
    int32_t numberOfTriesBeforeHint = 5;
    int32_t currentTries = 0;
    // Once the hint has been opened the reminder does not come back in this level.
    bool hintOpened = false;
    engine::Ref<world::TextureAnimator> startRunEffect;
    engine::Ref<engine::AlphaTween> filmGrainAlpha;
    engine::Ref<engine::AlphaTween> multiplyAlpha;
    std::shared_ptr<LevelData> levelOverride;
    engine::Ref<engine::CanvasGroup> mainHUDCanvasGroup;
    engine::Ref<engine::Animator> mainHUDAnimator;
    // Shown instead of the level when the chosen level does not exist.
    engine::Ref<engine::GameObject> missingLevelCard;
    // HUD parts that only a puzzle needs (single step, hint, title): hidden for a dialogue level and for a
    // missing level.
    std::vector<engine::Ref<engine::GameObject>> puzzleControls;
    // The world after every step of the run in progress; empty between runs.
    Assets::Scripts::WumpetLogic::RunHistory runHistory;
    // Setting: the key that goes back one step, as the step-back button does.
    engine::KeyCode stepBackKey = engine::KeyCode::Comma;

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    void ToggleProgramButton_OnClick();
    void StepForward_OnClick();
    void FastForward_OnClick();
    // The player opened the hint: the reminder goes.
    void HintOpened();
    // The global time scale of a run at the chosen speed (fast-forward, the speed keys).
    float RunningTimeScale() const;
    // The music pitch that goes with a time scale.
    float MusicPitchFor(float timeScale) const;
    // Goes back one step of the run, pausing it first when it runs; the control then shows Stop.
    void StepBack_OnClick();
    // Moves the world to a kept step of the run (the timeline), pausing it first when it runs; false when
    // nothing changed.
    bool MoveToStep(size_t step);
    // A run is in progress and its step timer is stopped: stepping back and the timeline work.
    bool RunPaused() const { return !runProgram && !_levelOver && !runHistory.Empty(); }
    // Programs and likes can only change between runs: a change during one would rewrite its past.
    bool EditingLocked() const { return runProgram || !runHistory.Empty(); }
    void BackButton_OnClick();
    void ReturnFromHowTo();
    void WinLevel();
    void ShowAffirmation();
    void LoseLevel() {}
    // The easing of the global time scale toward newTimeScale, to be started on this component.
    engine::Routine changeTimeScale(float newTimeScale);
    // Starts that easing here.
    void EaseTimeScale(float newTimeScale);
    void UpdateMapDataFromScene();

    engine::Vector3 GetAboveTilePositionFromCoord(int32_t x, int32_t y) const override;
    engine::Vector3 GetAboveTilePositionFromCoord(const std::array<int32_t, 2>& coords) const;
    bool CheckTilePassable(int32_t x, int32_t y) const;
    bool CanPassBetween(int32_t xStart, int32_t yStart, int32_t xEnd, int32_t yEnd) const;
    Wumpet* GetWumpetOnTile(const std::array<int32_t, 2>& tileCoords) const;
    MapTileMono* GetMapTile(const std::array<int32_t, 2>& tileCoords) const;

    std::optional<TileType> GetMapTileType(int32_t x, int32_t y) const override;
    Assets::Scripts::WumpetCommon::IGameWorldThing<Assets::Scripts::WumpetCommon::ThingTypes::GroundState>*
    LinkGroundCounterpart(Assets::Scripts::WumpetCommon::IWumpetWorldThing<
                          Assets::Scripts::WumpetCommon::ThingTypes::GroundState>& ground) override;
    engine::Transform* LevelBase() const override { return levelBaseTransform.get(); }

    // The input controller as the level sees it; null without one.
    ILevelInput* Input() const;
    // True once the simulation exists.
    bool SimulationReady() const { return wumpetController != nullptr; }

private:
    void CreateSimulation();
    // Before the world first moves: the selection is remembered and put away, the node menu hidden.
    void LeaveEditing();
    // After any step: a win counts at once; a lost soul or a world at rest invites a retry. True on a win.
    bool AfterStep();
    void CheckForLostRun();
    void HideHintReminder();
    // Every part's cell and state after the last step, to see when the world has come to rest.
    std::vector<int32_t> worldAtLastStep_;
    std::vector<int32_t> worldNow_;  // reused, so a step allocates nothing once both have grown
    // One step of the world, kept for rewinding.
    void StepWorld();
    // Stops the step timer and the running look, keeping the run where it is (the control shows Stop).
    void PauseRun();
    void ShowHUD(bool show);
    void SetPlayButtons(bool playShown, bool stopShown);
    void ShowMissingLevel();
    void HidePuzzleControls();
    void ReadSkills();
    template <class Action>
    void After(float seconds, Action action);

    // Won, or a dialogue: there is no run to go back in.
    bool _levelOver = false;
    // A running run was paused by going back in it: Play goes on with it, and the Wumpet to select again
    // after Stop was remembered when it began.
};

}  // namespace level
