/*
 * Turns touches and shortcuts into edits of the selected Wumpet's program, and keeps the tile
 * tints, menus and undo buttons in step with it. LateUpdate feeds a single touch through began,
 * held and ended steps, which sort it into a tap, a hold or a drag. Taps and drags that reach a
 * neighbour of the cursor end in the same arrow commands. Those go to the editor, after which the
 * path is repainted, the cursor's neighbours are worked out again and the buttons refreshed.
 * Per-touch state lives from TouchBegan to ForgetTouch, while selection and cursor outlast the
 * touch. The scene buttons at the end are separate from editing.
 */
#include "editing/input/InputManager.h"

#include <cstdlib>
#include <string>

#include "editing/drawing/ProgramDrawing.h"
#include "editing/menus/HoldMenus.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "frame/pieces/FaderPanel.h"
#include "frame/pieces/SceneNames.h"
#include "frame/task/Task.h"
#include "level/play/GameManager.h"
#include "level/tiles/MapTileMono.h"
#include "puzzle/data/GlobalData.h"
#include "world/view/Wumpet.h"

namespace editing {
namespace {

using level::MapDirection;
using Direction = ProgramEditor::ProgramDirection;
using StepType = ProgramEditor::ProgramStepType;

constexpr float kRayLength = 1000.0f;
// A hold shows its ring only once it has lasted this long.
constexpr float kRingDelay = 0.25f;
// Shorter than the 0.5 and 0.6 delays given to LoadSceneLater, so the fade has its time before the
// scene changes. Keep it below them when changing either.
constexpr float kNavigationFade = 0.4f;
const engine::Color kNoTint(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

void ProgramTileTap::Start() {
    tile = GetComponentInParent<level::MapTileMono>();
}

// Looks the tile up on demand, so it also works before Start has run. The pointer leads into the
// tile's own data and is null when no parent has a tile; RaycastTile copies the value instead of
// keeping the pointer.
const std::array<int32_t, 2>* ProgramTileTap::GetTileCoords() {
    if (!tile) Start();
    level::MapTileMono* owner = tile.get();
    return owner != nullptr ? &owner->tileData.coords : nullptr;
}

void ProgramTileTap::OnTap() {
    if (const auto* coords = GetTileCoords())
        engine::Log::Info("Tapped: " + std::to_string((*coords)[0]) + "|" + std::to_string((*coords)[1]));
}

// The editor receives this object before Start has looked for a manager. Until one is set, the two
// passability checks below answer false, so a missing manager blocks movement.
InputManager::InputManager() : editor(*this) {}

void InputManager::Start() {
    if (!gameManager)
        if (engine::GameObject* found = engine::GameObject::Find("GameManager"))
            gameManager = found->GetComponent<level::GameManager>();
    // Hidden by a zero scale, which leaves the object itself active.
    if (programmingUITransform) programmingUITransform->SetLocalScale(engine::Vector3::zero);
    ShowUndoButtons();
}

bool InputManager::CheckTilePassable(int32_t x, int32_t y) const {
    return gameManager && gameManager->CheckTilePassable(x, y);
}

bool InputManager::CanPassBetween(int32_t xStart, int32_t yStart, int32_t xEnd, int32_t yEnd) const {
    return gameManager && gameManager->CanPassBetween(xStart, yStart, xEnd, yEnd);
}

// A null Wumpet, or one without a logical link, counts as not happy. Code that has passed this
// test may therefore use GetLogicalLink() without another null check, as DeleteWumpetProgramming
// does.
bool InputManager::IsHappy(const Wumpet* wumpet) {
    return wumpet != nullptr && wumpet->GetLogicalLink() != nullptr &&
           wumpet->GetLogicalLink()->Status().IsHappy;
}

bool InputManager::SelectedIsHappy() const {
    return IsHappy(selectedWumpet.get());
}

// --- Touches -----------------------------------------------------------------------------------------

void InputManager::LateUpdate() {
    const int touches = engine::Input::touchCount();
    // A finger left on the screen after a pinch or a pan would go on as a drag from where it began, and
    // draw a path nobody meant: the touch that a second finger joined is given up.
    if (touches >= 2 && !multiTouch) {
        // Set once per gesture and cleared only when no finger is left. Going from two fingers to
        // one therefore does not hand the remaining finger to HandleTouch. What was drawn before
        // the second finger came down stays, closed off as one undo group.
        multiTouch = true;
        if (holdTimerUI) holdTimerUI->Hide();
        ForgetTouch();
    }
    if (touches == 0) multiTouch = false;
    // The pulse runs on unscaled time and before the lock check, so it still fades out while the
    // game's time is slowed or editing is locked.
    if (pulseLeft > 0.0f) StopPulse(engine::Time::unscaledDeltaTime());
    if (gameManager && gameManager->EditingLocked()) return;
    // Shortcuts are read whatever the number of touches, but not while editing is locked.
    HandleKeys();
    if (touches != 1 || multiTouch) return;
    HandleTouch(engine::Input::GetTouch(0));
}

// A press that begins over UI does not reach TouchBegan, so pressing a menu's button does not
// first close the menu as a touch beside it would. The UI test is made once per call and shared by
// the phases.
void InputManager::HandleTouch(const engine::Touch& touch) {
    const bool overUI = PointerOverUI();
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            if (!overUI) TouchBegan();
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            TouchHeld(overUI);
            break;
        case engine::TouchPhase::Ended:
            // The finger's last movement counts before the lift: a drag ending on a new tile still
            // reaches it.
            TouchHeld(overUI);
            TouchEnded();
            // TouchEnded returns early when the finger lifts off the grid, without reaching
            // ForgetTouch. Closing the undo group here covers that case, so later edits do not
            // join this touch's undo.
            editor.EndGroup();
            break;
        case engine::TouchPhase::Canceled:
            // Cancelling keeps the steps already drawn and acts on no tap. The remaining per-touch
            // state is cleared by the next TouchBegan.
            editor.EndGroup();
            break;
    }
}

// Also true while any UI object is selected, even if the pointer is elsewhere. During that time
// new touches on the grid are not begun and held ones are not followed.
bool InputManager::PointerOverUI() const {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events != nullptr &&
           (events->IsPointerOverGameObject() || events->currentSelectedGameObject() != nullptr);
}

// Gives the cell under the pointer, or nothing when there is no camera, the ray misses, or the
// object hit has no ProgramTileTap on itself or a parent. Only layers in raycastInteractionMask
// count here, while RaycastAnything uses the default layers.
std::optional<InputManager::Position> InputManager::RaycastTile() const {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return std::nullopt;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit, kRayLength,
                                  raycastInteractionMask) ||
        hit.collider == nullptr)
        return std::nullopt;
    auto* tap = hit.collider->gameObject().GetComponentInParent<ProgramTileTap>();
    const auto* coords = tap != nullptr ? tap->GetTileCoords() : nullptr;
    if (coords == nullptr) return std::nullopt;
    return *coords;
}

bool InputManager::RaycastAnything() const {
    const engine::Camera* camera = engine::Camera::main();
    return camera != nullptr &&
           engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), kRayLength,
                                    engine::Physics::kDefaultRaycastLayers);
}

// ForgetTouch has to come before BeginGroup, because it ends the open group and would otherwise
// close the one just started. The Wumpet is looked up now and kept in hitWumpet, so the rest of
// the touch refers to the one first pressed, whatever cell the finger reaches later.
void InputManager::TouchBegan() {
    // A new touch owes nothing to the last one, wherever that ended: no held time, no drawing.
    ForgetTouch();
    // Everything one touch draws is taken back by one undo.
    editor.BeginGroup();
    const bool menuOpen = showingAdvancedProgrammingUI || showingWumpetLikesUI || showingWumpetTrashUI;
    const std::optional<Position> cell = RaycastTile();
    if (menuOpen && (cell || RaycastAnything())) {
        // A touch beside an open menu only closes it: tapping away a menu never draws or erases.
        HideAllSpecialUI();
        // Leaving before initialHitTileCoords is set makes the rest of this touch idle: TouchHeld
        // returns at once and TouchEnded sees no tap.
        return;
    }
    if (cell) {
        initialHitTileCoords = cell;
        hitWumpet = gameManager ? gameManager->GetWumpetOnTile(*cell) : nullptr;
        HideAllSpecialUI();
    }
    if (RaycastAnything()) HideAllSpecialUI();
}

// Called for each moved or stationary update and once more on lifting. The touch counts as a hold
// while it stays on its first cell and becomes a drag on reaching another. Updates over UI or off
// the grid are skipped, so held time does not grow there.
void InputManager::TouchHeld(bool overUI) {
    if (!initialHitTileCoords || overUI) return;
    const std::optional<Position> cell = RaycastTile();
    if (!cell) return;
    currentHitTileCoords = cell;
    // Once a drag, the touch stays one even if the finger returns to its first cell. Otherwise
    // coming back would start the hold timer or count as a tap on lifting.
    if (dragging || startedDrawingPath || *cell != *initialHitTileCoords) {
        // A drag: one arrow per tile crossed.
        dragging = true;
        accumulatedHeldTime = 0.0f;
        if (holdTimerUI) holdTimerUI->Hide();
        // The stroke's kind is chosen once, on the first cell reached after the starting one.
        // ContinueStroke then runs in the same call, so that cell is not lost.
        if (stroke == Stroke::Undecided) BeginStroke();
        ContinueStroke(*cell);
        return;
    }

    accumulatedHeldTime += engine::Time::unscaledDeltaTime();
    const bool onHappyWumpet = IsHappy(hitWumpet.get());
    // CanBeSpecial is asked only for a happy selection with a program; the order of the tests
    // keeps currentProgram() from being used when null.
    const bool onSpecialCell = SelectedIsHappy() && currentProgram() != nullptr &&
                               currentProgram()->GetCursorStateFor((*cell)[0], (*cell)[1]).CanBeSpecial();
    const engine::Vector3 above =
        gameManager ? gameManager->GetAboveTilePositionFromCoord(*cell) : engine::Vector3::zero;
    if (holdTimerUI) {
        // The fill is the share of holdTime already passed. With a holdTime of 1.0, the ring first
        // appears just over a quarter full, since kRingDelay is 0.25.
        if ((onHappyWumpet || onSpecialCell) && accumulatedHeldTime > kRingDelay) {
            holdTimerUI->Show(above);
            holdTimerUI->SetFill(accumulatedHeldTime / holdTime);
        } else {
            holdTimerUI->Hide();
        }
    }
    // holdOpenedMenu makes the menu open once per touch, though this code runs again while the
    // finger rests. It is copied from the showing flags, so a menu that declined to open leaves it
    // false and lifting the finger still counts as a tap.
    if (holdOpenedMenu || accumulatedHeldTime < holdTime) return;
    if (!hitWumpet && SelectedIsHappy()) {
        const CursorState state = editor.CursorStateFor((*cell)[0], (*cell)[1]);
        if (state.CanBeSpecial()) {
            // Remembered for the menu's buttons, which are pressed by a later touch and have no
            // cell of their own.
            selectedProgrammingTileCoords = *cell;
            ShowAdvancedProgrammingUI(above, state.ClearSpecial);
            holdOpenedMenu = showingAdvancedProgrammingUI;
        }
    } else if (onHappyWumpet) {
        // WumpetTapped toggles, so holding the Wumpet that is already selected would deselect it.
        // Clearing the selection first means the next call always selects, and the menus below
        // then read the right selectedWumpet.
        if (selectedWumpet) CancelWumpetTap();
        WumpetTapped(hitWumpet.get());
        ShowWumpetLikesUI(above);
        ShowWumpetTrashUI(above);
        holdOpenedMenu = showingWumpetLikesUI || showingWumpetTrashUI;
    }
}

// Picks what the drag does. It starts as Nowhere, so each early return leaves a drag that draws
// nothing. Trace is the only other outcome here; FromCursor is reached later through LeaveTrace.
// Trace also guarantees a non-null program to the methods that follow.
void InputManager::BeginStroke() {
    stroke = Stroke::Nowhere;
    // A drag from a Wumpet other than the selected one is about that Wumpet.
    if (hitWumpet && hitWumpet.get() != selectedWumpet.get()) WumpetTapped(hitWumpet.get());
    if (!SelectedIsHappy() || currentProgram() == nullptr) return;
    const Position start = *initialHitTileCoords;
    if (currentProgram()->DrawList().Contains(start[0], start[1])) {
        // Begun on the path: it is followed as drawn, and drawing goes on where the finger leaves it.
        stroke = Stroke::Trace;
        tracedCell = start;
    } else {
        // The drag started off the path, so it draws nothing, and the pulse points to the cell
        // where drawing can go on.
        PulseCursorCell();
    }
}

// Handles one finger position. When LeaveTrace switches the stroke to FromCursor, control falls
// through to DragOnto, so the cell on which the finger left the path is drawn in this same call. A
// resting finger adds nothing more, because the cursor has moved onto its cell and a cell is not
// its own neighbour.
void InputManager::ContinueStroke(const Position& cell) {
    if (stroke == Stroke::Trace) {
        // Distance in tiles along both axes. From a traced cell (3,4), a finger at (4,4) gives 1
        // and is judged, (4,5) gives 2 and (3,4) gives 0, and both of those wait for a later
        // position.
        const int32_t apart = std::abs(cell[0] - tracedCell[0]) + std::abs(cell[1] - tracedCell[1]);
        // A finger that skips a tile, or wavers back onto the traced one, decides nothing yet.
        if (apart != 1) return;
        const auto* step = currentProgram()->OrganizedProgram().GetThing(tracedCell[0], tracedCell[1]);
        if (!LeadsTo(step, cell)) {
            LeaveTrace(cell);
        } else {
            // Following the drawn path changes nothing; the cursor comes along where the path can grow.
            tracedCell = cell;
            const CursorState state = editor.CursorStateFor(cell[0], cell[1]);
            if (state.CanMove()) MoveCursorTo(state);
            return;
        }
    }
    if (stroke == Stroke::FromCursor && DragOnto(cell)) startedDrawingPath = true;
}

// Decides what happens when the finger steps from tracedCell to a cell the path does not lead to.
// The growable case is tested first, so a Wumpet cell where the path can still grow continues it
// instead of deleting the program.
void InputManager::LeaveTrace(const Position& cell) {
    const Position from = tracedCell;
    const CursorState state = editor.CursorStateFor(from[0], from[1]);
    const auto& steps = *currentProgram()->Program();
    // The first step's start is taken as the Wumpet's cell. This is worked out before any
    // deletion, while the steps still exist; an empty program or an empty first entry gives false.
    const bool wumpetCell =
        !steps.empty() && steps.front() && steps.front()->SX == from[0] && steps.front()->SY == from[1];
    if (state.CanMove()) {
        // Where the path can grow (its end, a split point's open side): drawing goes on from there.
        MoveCursorTo(state);
        stroke = Stroke::FromCursor;
    } else if (wumpetCell) {
        // Setting off from the Wumpet a new way draws a new path. The old one goes only once the finger
        // reaches a cell it may enter; the touch's one undo brings it back.
        if (!CheckTilePassable(cell[0], cell[1]) || !CanPassBetween(from[0], from[1], cell[0], cell[1]))
            return;
        // Reaching here needs an enterable cell. With a blocked one the return above leaves the
        // stroke as Trace, so the old path is kept and the next cell is tried in the same way.
        // After the deletion the cursor's neighbours must be refreshed, because DragOnto compares
        // the finger's cell with them.
        editor.DeleteWumpetProgramming(from);
        Repaint();
        UpdateCursorPosition();
        stroke = Stroke::FromCursor;
    } else {
        // Off the path from its middle: nothing to draw from here; the cursor shows where drawing goes on.
        stroke = Stroke::Nowhere;
        PulseCursorCell();
    }
}

// Tells whether the drawn step goes to the given cell. A split step has two ways out and either
// one counts; for other step types splitDir is replaced by DontMove, which is skipped. No step at
// all leads nowhere, so the finger is then treated as leaving the path.
bool InputManager::LeadsTo(const Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep* step,
                           const Position& cell) {
    if (step == nullptr) return false;
    for (const Direction way :
         {step->moveDir, step->stepType == StepType::Split ? step->splitDir : Direction::DontMove})
        if (way != Direction::DontMove &&
            cell == Assets::Scripts::WumpetCommon::MoveOne(step->SX, step->SY, way))
            return true;
    return false;
}

void InputManager::MoveCursorTo(const CursorState& state) {
    // Nothing to do when the editor already has its cursor on this cell. The second test matters
    // because the stored coordinates alone do not show that a cursor exists.
    if (Position{state.X, state.Y} == currentCursorCoords && editor.CurrentCursor()) return;
    editor.MakeCursor(state);
    UpdateCursorPosition();
}

void InputManager::PulseCursorCell() {
    // Passing the full pulse time as elapsed ends a running pulse at once, so the earlier tile
    // gets its tint cleared before pulsingTile is replaced.
    StopPulse(cursorPulseTime);
    level::MapTileMono* tile = gameManager ? gameManager->GetMapTile(currentCursorCoords) : nullptr;
    if (tile == nullptr) return;
    tile->SetTileHighlightColor(pathColor_Cursor);
    pulsingTile = tile;
    pulseLeft = cursorPulseTime;
}

// Counts the pulse down and clears the tile when it runs out. With 0.5 left, an elapsed time of
// 0.25 leaves 0.25 and returns early; another 0.25 reaches 0 and ends it. The tile reference may
// be empty by then, which only skips the clearing.
void InputManager::StopPulse(float elapsed) {
    pulseLeft -= elapsed;
    if (pulseLeft > 0.0f) return;
    pulseLeft = 0.0f;
    level::MapTileMono* tile = pulsingTile.get();
    pulsingTile.reset();
    if (tile == nullptr) return;
    // The cell may be a neighbour of the cursor by now, tinted for a move.
    const bool neighbour = tile == northTileObject.get() || tile == southTileObject.get() ||
                           tile == eastTileObject.get() || tile == westTileObject.get();
    if (!neighbour) tile->ClearTileHighlightColor();
}

void InputManager::TouchEnded() {
    if (holdTimerUI) holdTimerUI->Hide();
    const std::optional<Position> cell = RaycastTile();
    // Ended off the grid: the per-touch state stays for the next touch.
    if (!cell) return;
    // What remains here is a plain tap: lifted on its first cell, without a drag and without a
    // menu opened by holding.
    if (initialHitTileCoords && *cell == *initialHitTileCoords && !dragging && !holdOpenedMenu) {
        if (selectedWumpet) {
            // A tap next to the cursor presses that side's arrow; elsewhere it tries to move the
            // cursor onto the tapped path cell. Since the first case sets startedDrawingPath, a
            // Wumpet standing on that neighbour is not selected by the same tap.
            if (DragOnto(*cell)) {
                startedDrawingPath = true;
            } else {
                PlaceCursor(*cell);
            }
        }
        const bool menuOpen = showingAdvancedProgrammingUI || showingWumpetLikesUI || showingWumpetTrashUI;
        if (!startedDrawingPath && !menuOpen && hitWumpet) WumpetTapped(hitWumpet.get());
    }
    ForgetTouch();
}

// Ends the undo group as well as clearing the touch, so anything that must share one undo has to
// happen before this call. Selection, cursor and open menus are left alone.
void InputManager::ForgetTouch() {
    editor.EndGroup();
    hitWumpet.reset();
    currentHitTileCoords.reset();
    initialHitTileCoords.reset();
    startedDrawingPath = false;
    accumulatedHeldTime = 0.0f;
    stroke = Stroke::Undecided;
    dragging = false;
    holdOpenedMenu = false;
}

// True means the cell borders the cursor, not that a step was added: the arrow command may still
// refuse an invalid direction. The coordinates compared are those last set by
// UpdateCursorPosition.
bool InputManager::DragOnto(const Position& cell) {
    if (cell == northFromCursorCoord) {
        NorthArrow_OnClick();
        return true;
    }
    if (cell == southFromCursorCoord) {
        SouthArrow_OnClick();
        return true;
    }
    if (cell == eastFromCursorCoord) {
        EastArrow_OnClick();
        return true;
    }
    if (cell == westFromCursorCoord) {
        WestArrow_OnClick();
        return true;
    }
    return false;
}

// Works while Control is held and reacts to the press, not to the key being kept down. Control+Z
// undoes; Control+Shift+Z and Control+Y redo. Z is tested first, so it wins if both go down in one
// frame.
void InputManager::HandleKeys() {
    using engine::Input;
    using engine::KeyCode;
    const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (!control) return;
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (Input::GetKeyDown(KeyCode::Z)) {
        if (shift) {
            RedoButton_OnClick();
        } else {
            UndoButton_OnClick();
        }
    } else if (Input::GetKeyDown(KeyCode::Y)) {
        RedoButton_OnClick();
    }
}

// --- Selection ---------------------------------------------------------------------------------------

void InputManager::WumpetTapped(Wumpet* sender) {
    if (sender == nullptr || (gameManager && gameManager->EditingLocked())) return;
    if (selectedWumpet) {
        const bool same = selectedWumpet.get() == sender;
        CancelWumpetTap();
        if (same) return;
    }
    selectedWumpet = sender;
    if (gameManager) gameManager->selectedWumpet = sender;
    editor.Wrap(sender->GetProgram());
    const bool happy = IsHappy(sender);
    if (happy) {
        if (const std::optional<Position> end = sender->GetProgramCursor(true)) {
            editor.MakeCursor(editor.CursorStateFor((*end)[0], (*end)[1]));
            UpdateCursorPosition();
        }
    }
    if (programDrawer) programDrawer->DrawWumpetProgramming(currentProgram(), !happy);
    ShowUndoButtons();
}

// Moves the cursor to a cell where the path can go on, and returns false with nothing changed for
// any other cell or when no happy Wumpet is selected.
bool InputManager::PlaceCursor(const Position& cell) {
    if (!SelectedIsHappy()) return false;
    // A cell of the drawn path becomes the place the path goes on from.
    const CursorState state = editor.CursorStateFor(cell[0], cell[1]);
    if (!state.CanMove()) return false;
    editor.MakeCursor(state);
    UpdateCursorPosition();
    return true;
}

void InputManager::CancelWumpetTap() {
    // Cleared first, because UpdateCursorPosition lights the neighbours only while something is
    // selected. The default cursor state then replaces the old cell, and the loop below removes
    // the tint from the tiles around the new position.
    selectedWumpet.reset();
    editor.ClearProgram();
    if (programDrawer) programDrawer->UnDrawProgram();
    editor.MakeCursor(CursorState());
    UpdateCursorPosition();
    for (const auto* tile : {&northTileObject, &southTileObject, &eastTileObject, &westTileObject})
        if (level::MapTileMono* neighbour = tile->get()) neighbour->SetTileHighlightColor(kNoTint);
    ShowUndoButtons();
}

void InputManager::RememberSelectedWumpet() {
    preProgramRunWumpet = selectedWumpet;
}

void InputManager::SelectRememberedWumpet() {
    // WumpetTapped toggles, so this is meant to be called with the remembered Wumpet not selected;
    // otherwise it would deselect it. If the reference has become empty, nothing happens.
    if (Wumpet* remembered = preProgramRunWumpet.get()) WumpetTapped(remembered);
}

// Has to follow each change of the editor's cursor, since taps and drags are matched against the
// coordinates set here. The pulse is ended and the old neighbours are cleared while the old
// references still stand; once they are overwritten, those tiles could no longer be reached and
// would keep their tint.
void InputManager::UpdateCursorPosition() {
    // The pulse showed where the cursor was.
    if (pulsingTile) StopPulse(cursorPulseTime);
    currentCursorCoords = editor.CursorCell();
    for (const auto* tile : {&northTileObject, &southTileObject, &eastTileObject, &westTileObject})
        if (level::MapTileMono* neighbour = tile->get()) neighbour->ClearTileHighlightColor();
    const auto [x, y] = currentCursorCoords;
    // North and south change x, east and west change y, with east going down. From a cursor at
    // (3,4), north is (4,4), south (2,4), east (3,3) and west (3,5).
    northFromCursorCoord = {x + 1, y};
    southFromCursorCoord = {x - 1, y};
    eastFromCursorCoord = {x, y - 1};
    westFromCursorCoord = {x, y + 1};
    level::GameManager* manager = gameManager.get();
    northTileObject = manager != nullptr ? manager->GetMapTile(northFromCursorCoord) : nullptr;
    southTileObject = manager != nullptr ? manager->GetMapTile(southFromCursorCoord) : nullptr;
    eastTileObject = manager != nullptr ? manager->GetMapTile(eastFromCursorCoord) : nullptr;
    westTileObject = manager != nullptr ? manager->GetMapTile(westFromCursorCoord) : nullptr;
    if (selectedWumpet) ToggleArrows(GetValidMoveDirections());
}

std::array<MapDirection, 4> InputManager::GetValidMoveDirections() const {
    return editor.GetValidMoveDirections();
}

// Expects the four entries in the order north, south, east, west, the same order the arrow
// commands index. An entry naming its own side gets the base colour and Delete gets the delete
// colour. Thus North, Delete, Invalid, West tints north and west as moves, south as a removal, and
// leaves east untinted.
void InputManager::ToggleArrows(const std::array<MapDirection, 4>& dirs) {
    const engine::Ref<level::MapTileMono>* tiles[4] = {&northTileObject, &southTileObject, &eastTileObject,
                                                       &westTileObject};
    const MapDirection own[4] = {MapDirection::North, MapDirection::South, MapDirection::East,
                                 MapDirection::West};
    for (int i = 0; i < 4; ++i) {
        level::MapTileMono* tile = tiles[i]->get();
        if (tile == nullptr) continue;
        if (dirs[i] == own[i]) {
            tile->SetTileHighlightColor(pathColor_Base);
        } else if (dirs[i] == MapDirection::Delete) {
            tile->SetTileHighlightColor(pathColor_Delete);
        } else {
            tile->SetTileHighlightColor(kNoTint);
        }
    }
}

// --- Editing commands --------------------------------------------------------------------------------

void InputManager::SetAdvancedOptions(bool _allowDrop, bool _allowSplit, bool _allowRocks, bool _allowLost,
                                      bool _allowFire) {
    allowDropNodes = _allowDrop;
    allowSplitNodes = _allowSplit;
    allowToggleRocks = _allowRocks;
    allowToggleLost = _allowLost;
    allowToggleFire = _allowFire;
    if (dropNodeButton) dropNodeButton->SetActive(_allowDrop);
    if (splitNodeButton) splitNodeButton->SetActive(_allowSplit);
}

void InputManager::NorthArrow_OnClick() {
    HideAllSpecialUI();
    // Only Invalid is refused. A side marked Delete passes too, so the same command either extends
    // the path or steps back. The menus close even when the move is refused, and the other three
    // arrows work alike.
    if (GetValidMoveDirections()[0] != MapDirection::Invalid) AddDirectionProgramStep(Direction::MoveNorth);
}

void InputManager::SouthArrow_OnClick() {
    HideAllSpecialUI();
    if (GetValidMoveDirections()[1] != MapDirection::Invalid) AddDirectionProgramStep(Direction::MoveSouth);
}

void InputManager::EastArrow_OnClick() {
    HideAllSpecialUI();
    if (GetValidMoveDirections()[2] != MapDirection::Invalid) AddDirectionProgramStep(Direction::MoveEast);
}

void InputManager::WestArrow_OnClick() {
    HideAllSpecialUI();
    if (GetValidMoveDirections()[3] != MapDirection::Invalid) AddDirectionProgramStep(Direction::MoveWest);
}

void InputManager::Repaint() {
    if (programDrawer) programDrawer->DrawWumpetProgramming(currentProgram(), !SelectedIsHappy());
}

void InputManager::AddDirectionProgramStep(Direction _direction) {
    // Only a happy Wumpet's program is edited; a sad one is only shown.
    if (!SelectedIsHappy()) return;
    // Drawing and cursor both read the editor's program, so they are refreshed after the edit. The
    // undo buttons come last, once the history has its new state.
    editor.AddDirectionProgramStep(_direction);
    Repaint();
    UpdateCursorPosition();
    ShowUndoButtons();
}

void InputManager::DropNodeButton_OnClick() {
    // The cell is the one stored when the hold opened the menu. It is used before the menu is
    // hidden, as in the two commands below.
    AddAdvancedProgramStep(StepType::Drop, selectedProgrammingTileCoords);
    HideAdvancedProgrammingUI();
}

void InputManager::SplitterButton_OnClick() {
    AddAdvancedProgramStep(StepType::Split, selectedProgrammingTileCoords);
    HideAdvancedProgrammingUI();
}

void InputManager::RemoveAdvancedNodeButton_OnClick() {
    RemoveAdvancedProgramNode(selectedProgrammingTileCoords);
    HideAdvancedProgrammingUI();
}

void InputManager::AddAdvancedProgramStep(StepType newType, std::optional<Position> stepCoords) {
    if (!SelectedIsHappy()) return;
    editor.AddAdvancedProgramStep(newType, stepCoords);
    Repaint();
    UpdateCursorPosition();
    ShowUndoButtons();
}

void InputManager::RemoveAdvancedProgramNode(std::optional<Position> stepCoords) {
    if (!SelectedIsHappy()) return;
    editor.RemoveAdvancedProgramNode(stepCoords);
    Repaint();
    UpdateCursorPosition();
    ShowUndoButtons();
}

void InputManager::DeleteWumpetProgramming() {
    if (!SelectedIsHappy()) return;
    HideAllSpecialUI();
    const auto* link = selectedWumpet->GetLogicalLink();
    editor.DeleteWumpetProgramming({link->X(), link->Y()});
    UpdateCursorPosition();
    Repaint();
    ShowUndoButtons();
}

void InputManager::CancelMainButton_OnClick() {
    CancelWumpetTap();
}

void InputManager::CancelAdvancedButton_OnClick() {
    HideAdvancedProgrammingUI();
}

void InputManager::UndoButton_OnClick() {
    // The lock is tested again because a caller other than HandleKeys has not passed the check in
    // LateUpdate. When the history has nothing to give, the menus still close but nothing is
    // redrawn.
    if (!SelectedIsHappy() || (gameManager && gameManager->EditingLocked())) return;
    HideAllSpecialUI();
    if (editor.Undo()) AfterHistoryChange();
}

void InputManager::RedoButton_OnClick() {
    if (!SelectedIsHappy() || (gameManager && gameManager->EditingLocked())) return;
    HideAllSpecialUI();
    if (editor.Redo()) AfterHistoryChange();
}

void InputManager::AfterHistoryChange() {
    Repaint();
    UpdateCursorPosition();
    ShowUndoButtons();
}

// Deselect is offered for any selection, undo and redo only for a happy one. Those two stay
// visible with an empty history and are merely made not interactable.
void InputManager::ShowUndoButtons() {
    if (engine::GameObject* deselect = deselectButton.get())
        deselect->SetActive(static_cast<bool>(selectedWumpet));
    const bool shown = SelectedIsHappy();
    const std::pair<engine::Ref<engine::GameObject>*, bool> controls[2] = {{&undoButton, editor.CanUndo()},
                                                                           {&redoButton, editor.CanRedo()}};
    for (const auto& [control, available] : controls) {
        engine::GameObject* object = control->get();
        if (object == nullptr) continue;
        object->SetActive(shown);
        if (auto* button = object->GetComponent<engine::Button>()) button->SetInteractable(available);
    }
}

// --- Navigation --------------------------------------------------------------------------------------

void InputManager::LoadSceneLater(float delay, std::string_view scene) {
    // The callback owns a copy of the name, since it runs after this call has returned and a
    // string_view's text might be gone by then.
    world::Task::DeferredCall(delay, false,
                              [name = std::string(scene)] { engine::SceneManager::LoadScene(name); });
}

void InputManager::MenuButton_OnClick() {
    if (faderPanel) faderPanel->FadeToBlack(kNavigationFade);
    level::GlobalData::nextMap = "None";
    level::GlobalData::skipSplash = true;
    level::GlobalData::currentMapNumber = 0;
    LoadSceneLater(0.5f, scene_names::kLevelChooser.name);
}

void InputManager::ReplayButton_OnClick() {
    if (faderPanel) faderPanel->FadeToBlack(kNavigationFade);
    LoadSceneLater(0.5f, scene_names::kPlayLevel.name);
}

void InputManager::NextButton_OnClick() {
    if (faderPanel) faderPanel->FadeToBlack(kNavigationFade);
    if (gameManager) gameManager->EaseTimeScale(gameManager->timeScalePaused);
    level::GlobalData::mapSelectedInMenu = level::GlobalData::nextMap;
    level::GlobalData::SetNextLevel();
    LoadSceneLater(0.5f, scene_names::kPlayLevel.name);
}

// The last-level flag is tested before nextMap, so the win screen takes precedence. Without a
// manager or a loaded level the flag counts as false, and a nextMap of "None" leads back to the
// menu.
void InputManager::NextButton_AfterAffirmation() {
    const bool lastLevel =
        gameManager && gameManager->currentLoadedLevel && gameManager->currentLoadedLevel->lastLevel;
    if (lastLevel) {
        if (faderPanel) faderPanel->FadeToBlack(kNavigationFade);
        LoadSceneLater(0.6f, scene_names::kWinScreen.name);
    } else if (level::GlobalData::nextMap == "None") {
        MenuButton_OnClick();
    } else {
        NextButton_OnClick();
    }
}

// --- Hold menus --------------------------------------------------------------------------------------

void InputManager::ShowAdvancedProgrammingUI(engine::Vector3 _position, bool _existingNode) {
    // With both node kinds switched off the menu stays closed, even on an existing node. Otherwise
    // a node that exists is offered only removal, and a free cell only the allowed kinds: with
    // drops allowed and splits not, a free cell passes true, false, false and a node false, false,
    // true.
    if (!allowDropNodes && !allowSplitNodes) return;
    if (advancedProgrammingUI)
        advancedProgrammingUI->Show(_position, allowDropNodes && !_existingNode,
                                    allowSplitNodes && !_existingNode, _existingNode);
    showingAdvancedProgrammingUI = true;
}

void InputManager::HideAdvancedProgrammingUI() {
    if (advancedProgrammingUI) advancedProgrammingUI->Hide();
    showingAdvancedProgrammingUI = false;
}

void InputManager::ShowWumpetLikesUI(engine::Vector3 _position) {
    if (!allowToggleRocks && !allowToggleLost && !allowToggleFire) return;
    if (wumpetLikeUI)
        wumpetLikeUI->Show(_position, allowToggleRocks, allowToggleLost, allowToggleFire,
                           selectedWumpet.get());
    // Set even when there is no menu object, because the touch code relies on the flag, not on the
    // object, to know that a menu is open.
    showingWumpetLikesUI = true;
}

void InputManager::HideWumpetLikesUI() {
    if (wumpetLikeUI) wumpetLikeUI->Hide();
    showingWumpetLikesUI = false;
    // A hold opens the trash menu together with this one, so closing this one closes both. Hiding
    // the trash menu alone leaves the likes menu open.
    HideWumpetTrashUI();
}

void InputManager::ShowWumpetTrashUI(engine::Vector3 _position) {
    if (!SelectedIsHappy()) return;
    if (wumpetTrashUI) wumpetTrashUI->Show(_position, selectedWumpet.get());
    showingWumpetTrashUI = true;
}

void InputManager::HideWumpetTrashUI() {
    if (wumpetTrashUI) wumpetTrashUI->Hide();
    showingWumpetTrashUI = false;
}

void InputManager::HideAllSpecialUI() {
    HideAdvancedProgrammingUI();
    HideWumpetLikesUI();
    HideWumpetTrashUI();
}

}  // namespace editing
