#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace level {
class GameManager;
}

namespace scenes::playlevel {

// Going back in a run: the "StepBackButton" beside the step button, its shape mirrored, and the run's
// timeline along the bottom edge under the grid, shown while a run is paused.
struct RewindControls {
    engine::Ref<engine::Button> stepBack;
    engine::Ref<engine::GameObject> timeline;  // "RunTimeline"
};
RewindControls BuildRewindControls(engine::Transform& hud, level::GameManager& manager);

// Dims the HUD's undo and redo buttons, when there are, and shows a padlock above them while a paused run
// keeps programs from changing.
void BuildEditingLock(engine::Transform& hud, level::GameManager& manager);

}  // namespace scenes::playlevel
