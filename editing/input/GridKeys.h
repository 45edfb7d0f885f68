#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Focus.h"

namespace level {
class GameManager;
}

namespace editing {

class InputManager;

// The level's grid played with keys or a controller: a cursor over the tiles that takes the focus like a
// control. With the level's camera, Up is north, Down south, Left west, Right east. The cursor starts on
// the first happy Wumpet in map order (x, then y), and goes back there after a deselection.
//
//   - Return / A on a Wumpet does what a tap on it does: selects it, or deselects it when it is selected
//     (unless the path being drawn came back to end on it: see below).
//   - With a happy Wumpet selected the cursor is the end of the path being drawn, and the arrows press the
//     input controller's arrow commands, exactly as a drag onto that neighbour does (extend, or erase a
//     step back). Return / A there lets the cursor loose to look for another cell of the path; Return / A
//     on that cell continues the path from it, as a tap on it does (Escape / B instead returns).
//   - Holding Return / A for the hold time opens the menus a hold opens: the node menu on a path cell, the
//     likes and trash menus on a happy Wumpet; the hold ring fills meanwhile.
//   - Escape / B deselects; with nothing selected the back way of the screen takes it.
//
// The camera follows the cursor, so it is never off the screen or under the HUD's corners.
class GridKeys : public engine::FocusZone {
public:
    using Position = std::array<int32_t, 2>;

    engine::Ref<InputManager> inputManager;
    engine::Ref<level::GameManager> gameManager;
    // Part of the screen (at each side) the cursor keeps clear of, as a fraction of its size.
    float screenMargin = 0.2f;
    // A held arrow repeats after this long, then at this interval (real time).
    float repeatDelay = 0.4f;
    float repeatInterval = 0.15f;

    // The cursor's cell; none before the level's simulation exists.
    const std::optional<Position>& cursor() const { return cursor_; }
    // True while the cursor looks for a path cell instead of drawing.
    bool looking() const { return looking_; }

    bool FocusBounds(engine::Rect& screen) const override;
    bool WantsCancel() const override;
    void Update() override;
    void LateUpdate() override;

private:
    void PlaceOnFirstWumpet();
    void Move(int dx, int dy);
    void Choose();
    void Hold(float seconds);
    void FollowWithCamera();
    bool Editing() const;
    bool InGrid(const Position& cell) const;

    std::optional<Position> cursor_;
    bool looking_ = false;
    bool hadSelection_ = false;
    float held_ = 0.0f;
    bool holding_ = false;
    bool holdDone_ = false;
    int repeatAction_ = -1;
    float repeatTimer_ = 0.0f;
};

}  // namespace editing
