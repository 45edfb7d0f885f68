#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Button;
class Camera;
class Component;
class GameObject;
class RectTransform;
}  // namespace engine

namespace level {
class GameManager;
class LevelLoader;
}  // namespace level

namespace scenes::playlevel {

// Physics and drawing layers of the level scene.
inline constexpr int kGroundLayer = 9;      // ground blocks: height probes, drawn by the ground camera
inline constexpr int kTileTouchLayer = 10;  // programming blocks: the tiles' touch targets

// The objects of a freshly built "PlayLevel" scene that the editing wiring works with. Everything exists
// when the wiring runs; nothing has started yet, so the level's tiles are not generated. The loader's
// `tileGenerated` callback runs for every tile as it is made.
struct PlayLevelParts {
    engine::Ref<level::GameManager> gameManager;  // on the object "GameManager"
    engine::Ref<level::LevelLoader> levelLoader;
    engine::Ref<engine::Camera> mainCamera;    // "Main Camera": everything but the ground layer
    engine::Ref<engine::Camera> groundCamera;  // the ground layer, drawn first, same view as the main camera
    engine::Ref<engine::RectTransform> hud;    // the HUD panel (faded in and out with the HUD)
    engine::Ref<engine::RectTransform> worldMenus;  // full-screen layer under the HUD for menus over tiles
    // The win panel's buttons.
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> replayButton;
    engine::Ref<engine::Button> menuButton;
    // The objects that carry the frame's components (fader, win panel, dialogue).
    engine::Ref<engine::GameObject> faderPanel;
    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::GameObject> affirmationUI;
};

// Adds the level's input controller and what editing needs to the scene; answers the input controller,
// which implements level::ILevelInput. Defined by the editing wiring.
engine::Ref<engine::Component> AddEditing(PlayLevelParts& parts);

}  // namespace scenes::playlevel
