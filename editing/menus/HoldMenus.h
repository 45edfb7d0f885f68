#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class ScaleTween;
class Toggle;
}  // namespace engine

namespace Assets::Scripts::GameWorld {
class Wumpet;
}

namespace editing {

// A menu that floats 20 pixels above the screen point of a world position while it is shown. Its object
// sits under a full-screen UI layer.
class FloatingMenu : public engine::Component {
public:
    bool Showing() const { return showing; }
    engine::Vector3 WorldPosition() const { return worldPos; }
    void LateUpdate() override;

protected:
    // Stores the position and moves there at once.
    void Track(engine::Vector3 worldPosition);

    engine::Vector3 worldPos;
    bool showing = false;
};

// The node menu over a cell of the selected Wumpet's path: drop, split or remove.
class AdvancedProgrammingUI : public FloatingMenu {
public:
    // Settings.
    engine::Ref<engine::RectTransform> dropNodeButton;
    engine::Ref<engine::RectTransform> splitNodeButton;
    engine::Ref<engine::RectTransform> removeNodeButton;
    engine::Ref<engine::RectTransform> cancelButton;   // optional; always offered, last in the grid
    engine::Ref<engine::RectTransform> buttonStorage;  // hidden; parks the buttons not offered
    engine::Ref<engine::RectTransform> buttonGrid;     // the visible grid
    engine::Ref<engine::ScaleTween> showTween;

    void Show(engine::Vector3 _worldPosition, bool _allowDrop, bool _allowSplit, bool _remove);
    void Hide();
};

// What a Wumpet likes: toggles for rocks, lost souls and fire.
class WumpetLikeUI : public FloatingMenu {
public:
    using Wumpet = Assets::Scripts::GameWorld::Wumpet;

    // Settings.
    engine::Ref<engine::Toggle> rockToggle;
    engine::Ref<engine::Toggle> lostToggle;
    engine::Ref<engine::Toggle> fireToggle;
    engine::Ref<engine::ScaleTween> rockTween;
    engine::Ref<engine::ScaleTween> lostTween;
    engine::Ref<engine::ScaleTween> fireTween;
    engine::Ref<engine::ScaleTween> showTween;
    engine::Ref<engine::Image> blockerPanel;  // catches touches behind the menu while it is shown
    engine::Ref<engine::RectTransform> rectTransform;
    // Run-time: the Wumpet the menu edits.
    engine::Ref<Wumpet> selectedWumpet;

    void Show(engine::Vector3 _worldPosition, bool _allowRock, bool _allowLost, bool _allowFire,
              Wumpet* _selectedWumpet);
    // Writes the three toggles into the Wumpet's likes; everything else of its state stays.
    void Toggle_Interact();
    void Hide();
};

// The trash button that clears a Wumpet's program.
class WumpetTrashUI : public FloatingMenu {
public:
    using Wumpet = Assets::Scripts::GameWorld::Wumpet;

    // Settings.
    engine::Ref<engine::ScaleTween> showTween;
    engine::Ref<engine::Image> blockerPanel;
    engine::Ref<engine::RectTransform> rectTransform;
    // Run-time.
    engine::Ref<Wumpet> selectedWumpet;

    void Show(engine::Vector3 _worldPosition, Wumpet* _selectedWumpet);
    void Hide();
};

// The ring that fills while a finger is held on a tile.
class HoldTimerUI : public FloatingMenu {
public:
    // Settings.
    engine::Ref<engine::Image> timerImage;  // radial fill
    engine::Ref<engine::ScaleTween> scaleTween;

    void Show(engine::Vector3 _worldPos);
    // Hides the ring at 1 or more and at 0 or less.
    void SetFill(float value);
    void Hide();
};

}  // namespace editing
