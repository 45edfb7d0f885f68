#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on. Without allowSwitchOff one always stays on: clicking the toggle
// that is on does nothing.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The toggles that are on now.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

    // For Toggle::SetGroup.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // A member turned on: the others turn off.
    void NotifyToggleOn(Toggle& toggle);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
