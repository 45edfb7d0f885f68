/*
 * Mirrors the game manager's paused state onto the editing controls, doing work only in frames
 * where that state flips: locking stores each control's colour before dimming it, and unlocking
 * writes the stored colours back.
 */
#include "level/play/EditingLockLook.h"

#include "engine/core/GameObject.h"
#include "level/play/GameManager.h"

namespace level {

void EditingLockLook::LateUpdate() {
    const bool locked = gameManager && gameManager->RunPaused();
    if (locked == _locked) return;
    _locked = locked;
    // White fills the slots of empty references, so that index i means the same control in both
    // lists.
    if (locked) _tints.assign(controls.size(), engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    for (size_t i = 0; i < controls.size(); ++i) {
        engine::Graphic* control = controls[i].get();
        if (control == nullptr) continue;
        if (locked) {
            _tints[i] = control->color;
            control->color = lockedTint;
        } else {
            control->color = _tints[i];
        }
    }
    if (padlock) padlock->SetActive(locked);
}

}  // namespace level
