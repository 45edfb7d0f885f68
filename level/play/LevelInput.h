#pragma once

namespace level {

// What the level controller asks of the level's input controller (the component that reads touches and
// edits programs). The input controller implements it; the level controller reaches it through its
// `inputManager` setting and works without one (a scene without editing).
class ILevelInput {
public:
    virtual ~ILevelInput() = default;

    // The level's editing features, passed once at level start.
    virtual void SetAdvancedOptions(bool _allowDrop, bool _allowSplit, bool _allowRocks, bool _allowLost,
                                    bool _allowFire) = 0;
    // Play pressed: remember the selected Wumpet for after the run (preProgramRunWumpet = selectedWumpet).
    virtual void RememberSelectedWumpet() = 0;
    // Deselect the selected Wumpet, if any.
    virtual void CancelWumpetTap() = 0;
    // Close the node menu (drop / split / remove).
    virtual void HideAdvancedProgrammingUI() = 0;
    // Stop pressed: select the Wumpet remembered at Play again (nothing when none was selected).
    virtual void SelectRememberedWumpet() = 0;
};

}  // namespace level
