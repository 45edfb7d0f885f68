#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace level {

class GameManager;

// While a run is paused (stepped, or moved back in time) programs cannot change: the editing controls
// look it, dimmed, with a padlock beside them, until Stop puts the world back at the start.
class EditingLockLook : public engine::Component {
public:
    engine::Ref<GameManager> gameManager;
    std::vector<engine::Ref<engine::Graphic>> controls;
    engine::Ref<engine::GameObject> padlock;
    engine::Color lockedTint{0.6f, 0.6f, 0.6f, 0.45f};

    void LateUpdate() override;
    bool Locked() const { return _locked; }

private:
    bool _locked = false;
    std::vector<engine::Color> _tints;
};

}  // namespace level
