#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Nav.h"

namespace engine {

class GameObject;

// The keyboard and gamepad focus: one control of the screen at a time that Return / Space / A press.
// Tab / Shift+Tab (shoulders) step through the controls in reading order, the arrows (D-pad) move to the
// nearest control that way, Escape / B closes the top panel. A control can take the focus when a touch
// could press it: active, interactable, shown, and on top at its centre. So an open panel that covers the
// screen with a touch catcher keeps the focus inside, and a fade to black takes it away until it clears.
//
// A thick ring of two bands, light outside and dark inside, shows the focus on any background once the
// keyboard or a controller is used; a touch or a click hides it again until the next key. Only while it is
// shown (and at the press that brings it) is the focus kept up to date.

// A panel, menu or dialogue, for Escape / B: while open, the top one (highest priority, then the one
// drawn on top) takes the cancel. A scope that is not modal is the screen's own way back, used when no
// modal scope is open and the focus does not want the cancel itself.
class FocusScope : public Component {
public:
    bool modal = true;
    int priority = 0;
    // Open while this answers true; without it, while the scope's object is active and its canvas groups
    // let touches through and show it.
    std::function<bool()> isOpen;
    std::function<void()> onCancel;
    // Where the focus goes when the scope opens, or (for the screen's own scope) when the focus has
    // nowhere else to go; used when that control can take it.
    std::function<GameObject*()> initialFocus;

    bool IsOpen() const;

    void OnEnable() override;
    void OnDisable() override;
};

// Something that takes the focus without being a UI control: the level's grid. It reads the arrows and
// the press itself while focused; the navigator leaves them alone. Zones come first in reading order.
class FocusZone : public Component {
public:
    // The screen rectangle the ring goes around; false while there is nothing to focus.
    virtual bool FocusBounds(Rect& screen) const = 0;
    // True while Escape / B means something here (the zone then gets it before any way back).
    virtual bool WantsCancel() const { return false; }
    bool HasFocus() const;

    void OnEnable() override;
    void OnDisable() override;
};

// Presses the control on its object (a button is clicked, a toggle flips) when its action goes down,
// wherever the focus is (P runs the programs whatever is focused), while a touch could press it too.
class KeyShortcut : public Component {
public:
    NavAction action = NavAction::Run;

    void Update() override;
};

namespace focus {

// The focused object (a control's or a zone's), or null: what the next key or button would act on.
GameObject* Focused();
// Moves the focus (null clears it); a control that cannot take it is refused.
bool SetFocused(GameObject* object);
// The objects that can take the focus now (worked out afresh on each call): zones first, then controls top to
// bottom, each row left to right.
std::vector<GameObject*> Order();
// Whether the ring is shown now (after a key or button press, until a touch).
bool RingShown();
// Presses a control as Return does: clicks a button, flips a toggle, starts typing in a field.
void PressControl(GameObject& object);
// True while a text field takes the keys.
bool Typing();
// Once a frame, from the event system, before the game's updates.
void Process();
// Forgets the focus and the ring (scene resets; every runtime does it when it starts and when it ends).
void Reset();

}  // namespace focus

}  // namespace engine
