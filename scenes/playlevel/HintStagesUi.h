#pragma once

#include "engine/core/Transform.h"

namespace level {
class GameManager;
class HintStages;
class TutorialController;
}  // namespace level

namespace scenes::playlevel {

// The staged help: its "ShowMeButton" beside the hint button (under the HUD `hud`), with its stage dots,
// the spinner of a running search and its "try again" bubble, and the layer of its marks on the level
// (under `below`, which lies under the HUD). Adds the component to the level controller's object.
level::HintStages* BuildHintStages(engine::Transform& hud, engine::Transform& below,
                                   level::GameManager& manager, level::TutorialController& tutorial);

}  // namespace scenes::playlevel
