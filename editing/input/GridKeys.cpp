/*
 * Lets keys or a gamepad work the level grid through a cell cursor, handing the real edits to
 * InputManager. While a happy Wumpet is selected the cursor sticks to the end of its path and
 * arrows extend the path; once looking_ is set, the cursor roams freely until a cell or Wumpet is
 * chosen. Update first settles where the cursor is, then handles arrows, Choose and Cancel in that
 * order. Choose acts on release, because a long press opens menus instead. LateUpdate then brings
 * the camera after the cursor.
 */
#include "editing/input/GridKeys.h"

#include <algorithm>
#include <cmath>

#include "editing/input/InputManager.h"
#include "editing/menus/HoldMenus.h"
#include "engine/core/Time.h"
#include "engine/input/Nav.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "level/play/GameManager.h"
#include "level/tiles/MapTileMono.h"
#include "world/view/Wumpet.h"

namespace editing {

namespace {
using engine::Nav;
using engine::NavAction;

// A hold shows its ring only once it has lasted this long, as a finger's does.
constexpr float kRingDelay = 0.25f;

// Accepts null, so the result of a tile or selection lookup can be passed in directly.
bool IsHappy(const Assets::Scripts::GameWorld::Wumpet* wumpet) {
    return wumpet != nullptr && wumpet->GetLogicalLink() != nullptr &&
           wumpet->GetLogicalLink()->Status().IsHappy;
}

struct Arrow {
    NavAction action;
    // The cell's change: Up is north (x + 1), Left west (y + 1).
    int dx;
    int dy;
};
// repeatAction_ holds an index into this table, or -1 when no arrow is repeating.
constexpr Arrow kArrows[4] = {
    {NavAction::Up, 1, 0}, {NavAction::Down, -1, 0}, {NavAction::Left, 0, 1}, {NavAction::Right, 0, -1}};
}  // namespace

// Says nothing about looking_: it stays true while the cursor roams, so callers that need the
// drawing state test both.
bool GridKeys::Editing() const {
    const InputManager* input = inputManager.get();
    return input != nullptr && IsHappy(input->selectedWumpet.get());
}

bool GridKeys::InGrid(const Position& cell) const {
    const level::GameManager* manager = gameManager.get();
    return manager != nullptr && manager->mapTileObjects.Contains(cell[0], cell[1]);
}

// Projects the tile's four corners, half a unit either side of its middle, and takes the box
// around them, since a tile seen at an angle is not upright on the screen. When it returns false,
// the rectangle is left untouched.
bool GridKeys::FocusBounds(engine::Rect& screen) const {
    const level::GameManager* manager = gameManager.get();
    const engine::Camera* camera = engine::Camera::main();
    if (!cursor_ || manager == nullptr || camera == nullptr || !manager->SimulationReady()) return false;
    const engine::Vector3 middle = manager->GetAboveTilePositionFromCoord((*cursor_)[0], (*cursor_)[1]);
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    bool first = true;
    for (const float ox : {-0.5f, 0.5f})
        for (const float oz : {-0.5f, 0.5f}) {
            const engine::Vector3 point = camera->WorldToScreenPoint(middle + engine::Vector3(ox, 0.0f, oz));
            // A corner behind the camera has no meaningful screen position, so the whole box is
            // given up.
            if (point.z <= 0.0f) return false;
            left = first ? point.x : std::min(left, point.x);
            right = first ? point.x : std::max(right, point.x);
            bottom = first ? point.y : std::min(bottom, point.y);
            top = first ? point.y : std::max(top, point.y);
            first = false;
        }
    screen = engine::Rect::MinMaxRect(left, bottom, right, top);
    return true;
}

// Matches the two cases in which Update consumes Cancel.
bool GridKeys::WantsCancel() const {
    const InputManager* input = inputManager.get();
    return looking_ || (input != nullptr && input->selectedWumpet);
}

// Scans by x, then y, so a happy Wumpet at (1, 5) is found before one at (2, 1). With no happy
// Wumpet the cursor stays where it was, or starts at (0, 0).
void GridKeys::PlaceOnFirstWumpet() {
    const level::GameManager* manager = gameManager.get();
    if (manager == nullptr) return;
    looking_ = false;
    for (int32_t x = 0; x < manager->mapTileObjects.Width(); ++x)
        for (int32_t y = 0; y < manager->mapTileObjects.Height(); ++y)
            if (IsHappy(manager->GetWumpetOnTile({x, y}))) {
                cursor_ = Position{x, y};
                return;
            }
    if (!cursor_) cursor_ = Position{0, 0};
}

void GridKeys::Move(int dx, int dy) {
    InputManager* input = inputManager.get();
    if (input == nullptr || !cursor_) return;
    // While drawing, the command decides what happens to the path, so the cursor is read back from
    // InputManager instead of being moved here. While roaming, a step off the grid is ignored.
    if (Editing() && !looking_) {
        // The same commands a drag onto that neighbour presses.
        if (dx > 0) input->NorthArrow_OnClick();
        if (dx < 0) input->SouthArrow_OnClick();
        if (dy < 0) input->EastArrow_OnClick();
        if (dy > 0) input->WestArrow_OnClick();
        cursor_ = input->currentCursorCoords;
        return;
    }
    const Position next{(*cursor_)[0] + dx, (*cursor_)[1] + dy};
    if (InGrid(next)) cursor_ = next;
}

void GridKeys::Choose() {
    InputManager* input = inputManager.get();
    level::GameManager* manager = gameManager.get();
    if (input == nullptr || manager == nullptr || !cursor_) return;
    auto* wumpet = manager->GetWumpetOnTile(*cursor_);
    // A path that came back to its own Wumpet ends on it: Return there lets the cursor loose, as on any
    // other end; the Wumpet is deselected with Escape / B.
    const auto program = wumpet != nullptr ? wumpet->GetProgram() : nullptr;
    // A program of one step has no path that could have come back, so Choose on that Wumpet still
    // counts as a tap.
    const bool pathEndsOnIt = Editing() && !looking_ && wumpet == input->selectedWumpet.get() &&
                              program != nullptr && program->size() > 1;
    if (wumpet != nullptr && !pathEndsOnIt) {
        looking_ = false;
        input->WumpetTapped(wumpet);
        return;
    }
    if (!Editing()) return;
    // The first press at the path's end frees the cursor. A later press tries to resume the path
    // from the cursor's cell, and roaming goes on if PlaceCursor refuses.
    if (!looking_) {
        looking_ = true;
        return;
    }
    // A cell of the drawn path: the path goes on from there, as after a tap on it.
    if (input->PlaceCursor(*cursor_)) looking_ = false;
}

// Called each frame of a press with the total time so far. Before holdTime it just updates the
// ring; at holdTime it opens the menu that fits the cell.
void GridKeys::Hold(float seconds) {
    InputManager* input = inputManager.get();
    level::GameManager* manager = gameManager.get();
    if (input == nullptr || manager == nullptr || !cursor_) return;
    const Position cell = *cursor_;
    auto* wumpet = manager->GetWumpetOnTile(cell);
    const bool onHappyWumpet = IsHappy(wumpet);
    // The order of the tests matters: the program is checked for null before its cursor state is
    // asked for.
    const bool onSpecialCell = wumpet == nullptr && Editing() && input->currentProgram() != nullptr &&
                               input->currentProgram()->GetCursorStateFor(cell[0], cell[1]).CanBeSpecial();
    const engine::Vector3 above = manager->GetAboveTilePositionFromCoord(cell);
    if (HoldTimerUI* ring = input->holdTimerUI.get()) {
        if ((onHappyWumpet || onSpecialCell) && seconds > kRingDelay) {
            ring->Show(above);
            // The fill counts from the press, not from the ring's appearance: with a holdTime of 1
            // second, the ring appears about a quarter full.
            ring->SetFill(seconds / input->holdTime);
        } else {
            ring->Hide();
        }
    }
    if (seconds < input->holdTime) return;
    // Set even where no menu opens, so releasing after a long press does not also count as a
    // Choose.
    holdDone_ = true;
    looking_ = false;
    if (onSpecialCell) {
        const auto state = input->currentProgram()->GetCursorStateFor(cell[0], cell[1]);
        input->selectedProgrammingTileCoords = cell;
        input->ShowAdvancedProgrammingUI(above, state.ClearSpecial);
    } else if (onHappyWumpet) {
        // A current selection is cancelled before the tap, even when it is this same Wumpet.
        if (input->selectedWumpet) input->CancelWumpetTap();
        input->WumpetTapped(wumpet);
        input->ShowWumpetLikesUI(above);
        input->ShowWumpetTrashUI(above);
    }
}

void GridKeys::Update() {
    InputManager* input = inputManager.get();
    level::GameManager* manager = gameManager.get();
    if (input == nullptr || manager == nullptr || !manager->SimulationReady()) return;
    if (!cursor_) PlaceOnFirstWumpet();
    const bool selected = static_cast<bool>(input->selectedWumpet);
    // Acts on the frame the selection disappears, whoever cleared it, and also ends roaming.
    if (hadSelection_ && !selected) PlaceOnFirstWumpet();
    hadSelection_ = selected;
    // While drawing, the cursor is the end of the path, however it got there (a touch, an undo).
    if (Editing() && !looking_) cursor_ = input->currentCursorCoords;

    // Forgets a press in progress, so a key still down when control returns neither repeats nor
    // triggers a Choose on release.
    if (!HasFocus() || manager->runProgram || engine::focus::Typing()) {
        holding_ = false;
        repeatAction_ = -1;
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime();
    for (int i = 0; i < 4; ++i) {
        const Arrow& arrow = kArrows[i];
        if (Nav::Down(arrow.action)) {
            Nav::Consume(arrow.action);
            // There is one repeat slot, so the newest arrow takes over and an older one still held
            // stops repeating. With a delay of 0.4 and an interval of 0.1 seconds, steps would
            // come at about 0, 0.4 and 0.5.
            repeatAction_ = i;
            repeatTimer_ = repeatDelay;
            Move(arrow.dx, arrow.dy);
        } else if (repeatAction_ == i) {
            if (!Nav::Held(arrow.action)) {
                repeatAction_ = -1;
            } else if ((repeatTimer_ -= dt) <= 0.0f) {
                // The timer restarts instead of catching up, so a slow frame gives one step, not
                // several.
                repeatTimer_ = repeatInterval;
                Move(arrow.dx, arrow.dy);
            }
        }
    }

    if (Nav::Down(NavAction::Choose)) {
        Nav::Consume(NavAction::Choose);
        holding_ = true;
        holdDone_ = false;
        held_ = 0.0f;
    } else if (holding_) {
        if (Nav::Held(NavAction::Choose)) {
            held_ += dt;
            // Without this check the menus would be opened again on each further frame of the
            // hold.
            if (!holdDone_) Hold(held_);
        } else {
            holding_ = false;
            if (HoldTimerUI* ring = input->holdTimerUI.get()) ring->Hide();
            if (!holdDone_) Choose();
        }
    }

    if (Nav::Down(NavAction::Cancel)) {
        // Cancel undoes one level at a time: first roaming, then the selection. With neither, the
        // press is not consumed here.
        if (looking_) {
            Nav::Consume(NavAction::Cancel);
            looking_ = false;
        } else if (selected) {
            Nav::Consume(NavAction::Cancel);
            input->CancelWumpetTap();
        }
    }
}

void GridKeys::LateUpdate() {
    // Only for the keys: a child using touch moves the camera alone.
    if (HasFocus() && engine::focus::RingShown()) FollowWithCamera();
}

// Moves the camera over the ground, so the cursor's tile comes back inside the margins of the screen.
void GridKeys::FollowWithCamera() {
    engine::Camera* camera = engine::Camera::main();
    const level::GameManager* manager = gameManager.get();
    if (camera == nullptr || manager == nullptr || !cursor_) return;
    const engine::Vector3 tile = manager->GetAboveTilePositionFromCoord((*cursor_)[0], (*cursor_)[1]);
    const engine::Vector3 shown = camera->WorldToScreenPoint(tile);
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float mx = width * screenMargin;
    const float my = height * screenMargin;
    // On a screen 1000 wide with a margin of 0.1, a tile shown at x 1050 is pulled to 900. The
    // margin must not exceed 0.5, or the clamp's lower bound would pass its upper one.
    const engine::Vector3 inside(std::clamp(shown.x, mx, width - mx), std::clamp(shown.y, my, height - my),
                                 0.0f);
    // Within half a pixel counts as inside, which keeps rounding from nudging the camera. A tile
    // behind the camera is followed wherever it projects.
    if (shown.z > 0.0f && std::fabs(inside.x - shown.x) < 0.5f && std::fabs(inside.y - shown.y) < 0.5f)
        return;
    // Where that point of the screen meets the tile's ground plane: the camera moves by the difference.
    const engine::Ray ray = camera->ScreenPointToRay(inside);
    // A ray almost level with the ground would make the division below blow up.
    if (std::fabs(ray.direction.y) < 1e-4f) return;
    // From a height of 10 above the tile, with a direction y of -0.5, the distance is 20. Zero or
    // less means the plane is not ahead of the ray.
    const float distance = (tile.y - ray.origin.y) / ray.direction.y;
    if (distance <= 0.0f) return;
    const engine::Vector3 ground = ray.GetPoint(distance);
    // Covers a share of the remaining way each frame, about a fifth at 60 frames a second. The cap
    // keeps a frame longer than a twelfth of a second from overshooting.
    const float follow = std::min(1.0f, engine::Time::unscaledDeltaTime() * 12.0f);
    engine::Transform& view = camera->transform();
    view.SetPosition(view.position() + engine::Vector3(tile.x - ground.x, 0.0f, tile.z - ground.z) * follow);
}

}  // namespace editing
