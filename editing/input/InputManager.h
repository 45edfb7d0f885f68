#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "editing/input/ProgramEditor.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "level/play/LevelInput.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Assets::Scripts::GameWorld {
class Wumpet;
}

namespace level {
class GameManager;
class MapTileMono;
}  // namespace level

namespace menus {
class FaderPanel;
class WinPanel;
}  // namespace menus

namespace editing {

class AdvancedProgrammingUI;
class HoldTimerUI;
class ProgramDrawing;
class WumpetLikeUI;
class WumpetTrashUI;

// The touch target of a tile: sits on a collider inside the tile and answers the tile's cell.
class ProgramTileTap : public engine::Component {
public:
    void Start() override;
    // The tile's own coordinate array (the same object on every call); null before the tile is found.
    const std::array<int32_t, 2>* GetTileCoords();
    void OnTap();

private:
    engine::Ref<level::MapTileMono> tile;
};

// The level scene's input controller: reads the one touch each frame (tap, drag, hold on the grid),
// selects Wumpets, keeps the editing cursor and tints where the path may go, runs the editing commands on
// the selected Wumpet's program with undo and redo, opens the hold menus and navigates away from the level.
class InputManager : public engine::Component, public level::ILevelInput, private IEditingGrid {
public:
    using Wumpet = Assets::Scripts::GameWorld::Wumpet;
    using Position = ProgramEditor::Position;
    using CursorState = ProgramEditor::CursorState;

    // Settings.
    engine::Ref<level::GameManager> gameManager;
    engine::Ref<ProgramDrawing> programDrawer;
    engine::Color pathColor_Base{1.0f, 1.0f, 1.0f, 0.6f};
    engine::Color pathColor_Delete{1.0f, 0.3f, 0.3f, 0.6f};
    // Tint of the cursor's own cell while it pulses: shown when a drag starts where drawing cannot go on.
    engine::Color pathColor_Cursor{1.0f, 0.88f, 0.25f, 1.0f};
    float cursorPulseTime = 1.5f;
    unsigned raycastInteractionMask = 1u << 10;
    float holdTime = 1.0f;
    engine::Ref<HoldTimerUI> holdTimerUI;
    engine::Ref<engine::Transform> programmingUITransform;
    engine::Ref<menus::WinPanel> winPanel;
    engine::Ref<menus::FaderPanel> faderPanel;
    engine::Ref<engine::GameObject> dropNodeButton;
    engine::Ref<engine::GameObject> splitNodeButton;
    engine::Ref<AdvancedProgrammingUI> advancedProgrammingUI;
    engine::Ref<WumpetLikeUI> wumpetLikeUI;
    engine::Ref<WumpetTrashUI> wumpetTrashUI;
    // HUD controls shown while a happy Wumpet is selected.
    engine::Ref<engine::GameObject> undoButton;
    engine::Ref<engine::GameObject> redoButton;
    // A HUD control shown while a Wumpet is selected; it deselects.
    engine::Ref<engine::GameObject> deselectButton;

    // Run-time state.
    bool allowDropNodes = false;
    bool allowSplitNodes = false;
    bool allowToggleRocks = false;
    bool allowToggleLost = false;
    bool allowToggleFire = false;
    Position currentCursorCoords{0, 0};
    Position northFromCursorCoord{0, 0};
    Position southFromCursorCoord{0, 0};
    Position eastFromCursorCoord{0, 0};
    Position westFromCursorCoord{0, 0};
    engine::Ref<level::MapTileMono> northTileObject;
    engine::Ref<level::MapTileMono> southTileObject;
    engine::Ref<level::MapTileMono> eastTileObject;
    engine::Ref<level::MapTileMono> westTileObject;
    float accumulatedHeldTime = 0.0f;
    bool startedDrawingPath = false;
    std::optional<Position> initialHitTileCoords;
    std::optional<Position> currentHitTileCoords;
    engine::Ref<Wumpet> hitWumpet;
    engine::Ref<Wumpet> selectedWumpet;
    engine::Ref<Wumpet> preProgramRunWumpet;
    Position selectedProgrammingTileCoords{0, 0};
    bool showingAdvancedProgrammingUI = false;
    bool showingWumpetLikesUI = false;
    bool showingWumpetTrashUI = false;

    InputManager();

    // The selected Wumpet's program (null when nothing is selected) and the cursor.
    Assets::Scripts::WumpetCommon::Collections::ProgramInfo* currentProgram() const {
        return editor.Program();
    }
    const std::optional<CursorState>& currentCursorState() const { return editor.CurrentCursor(); }
    const std::optional<CursorState>& previousCursorState() const { return editor.PreviousCursor(); }
    const ProgramEditor& Editor() const { return editor; }

    void Start() override;
    void LateUpdate() override;

    // Selection.
    void WumpetTapped(Wumpet* sender);
    void CancelWumpetTap() override;
    void RememberSelectedWumpet() override;
    void SelectRememberedWumpet() override;
    void UpdateCursorPosition();
    // Makes the cell the cursor, as a tap on a cell of the selected happy Wumpet's drawn path does; false
    // (and nothing changes) where the cursor state cannot move.
    bool PlaceCursor(const Position& cell);
    std::array<level::MapDirection, 4> GetValidMoveDirections() const;
    void ToggleArrows(const std::array<level::MapDirection, 4>& dirs);
    // What a drag reaching `cell` does: presses the arrow toward it when it is a neighbour of the cursor
    // (the neighbours read afresh before each comparison); answers whether one was pressed.
    bool DragOnto(const Position& cell);
    // Pulses the cursor's cell for a while, to show where drawing goes on.
    void PulseCursorCell();

    // Editing commands.
    void SetAdvancedOptions(bool _allowDrop, bool _allowSplit, bool _allowRocks, bool _allowLost,
                            bool _allowFire) override;
    void NorthArrow_OnClick();
    void SouthArrow_OnClick();
    void EastArrow_OnClick();
    void WestArrow_OnClick();
    void AddDirectionProgramStep(ProgramEditor::ProgramDirection _direction);
    void DropNodeButton_OnClick();
    void SplitterButton_OnClick();
    void RemoveAdvancedNodeButton_OnClick();
    void AddAdvancedProgramStep(ProgramEditor::ProgramStepType newType, std::optional<Position> stepCoords);
    void RemoveAdvancedProgramNode(std::optional<Position> stepCoords);
    void DeleteWumpetProgramming();
    void CancelMainButton_OnClick();
    void CancelAdvancedButton_OnClick();
    void UndoButton_OnClick();
    void RedoButton_OnClick();

    // Navigation.
    void MenuButton_OnClick();
    void ReplayButton_OnClick();
    void NextButton_OnClick();
    void NextButton_AfterAffirmation();

    // Hold menus.
    void ShowAdvancedProgrammingUI(engine::Vector3 _position, bool _existingNode);
    void HideAdvancedProgrammingUI() override;
    void ShowWumpetLikesUI(engine::Vector3 _position);
    void HideWumpetLikesUI();
    void ShowWumpetTrashUI(engine::Vector3 _position);
    void HideWumpetTrashUI();
    void HideAllSpecialUI();

private:
    bool CheckTilePassable(int32_t x, int32_t y) const override;
    bool CanPassBetween(int32_t xStart, int32_t yStart, int32_t xEnd, int32_t yEnd) const override;

    void HandleTouch(const engine::Touch& touch);
    void ForgetTouch();
    void TouchBegan();
    void TouchHeld(bool overUI);
    void TouchEnded();
    // The first crossing of a drag: decides from where the touch began what the stroke may draw.
    void BeginStroke();
    void ContinueStroke(const Position& cell);
    // The finger left the drawn path at the traced cell for its neighbour `cell`.
    void LeaveTrace(const Position& cell);
    // Whether the path goes from the step's cell on to `cell`, on its way or its split branch.
    static bool LeadsTo(const Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep* step,
                        const Position& cell);
    // Makes a cell's state the cursor, unless the cursor is there already.
    void MoveCursorTo(const CursorState& state);
    void StopPulse(float elapsed);
    void HandleKeys();
    bool PointerOverUI() const;
    // The cell of the tile touch target under the pointer.
    std::optional<Position> RaycastTile() const;
    bool RaycastAnything() const;
    bool SelectedIsHappy() const;
    static bool IsHappy(const Wumpet* wumpet);
    void Repaint();
    void AfterHistoryChange();
    void ShowUndoButtons();
    void LoadSceneLater(float delay, std::string_view scene);

    ProgramEditor editor;
    // A second finger came down during the present touches: nothing is handled until every finger is up.
    bool multiTouch = false;
    // What the present drag draws: not yet decided; on from the cursor; nothing yet while it follows the
    // drawn path, last at `tracedCell`; or nothing at all.
    enum class Stroke { Undecided, FromCursor, Trace, Nowhere };
    Stroke stroke = Stroke::Undecided;
    Position tracedCell{0, 0};
    // The touch has left its first tile: it is a drag to its end, never a tap or a hold.
    bool dragging = false;
    // The present hold opened a menu; a hold that opened nothing ends like a tap.
    bool holdOpenedMenu = false;
    engine::Ref<level::MapTileMono> pulsingTile;
    float pulseLeft = 0.0f;
};

}  // namespace editing
