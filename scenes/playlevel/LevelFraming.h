#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace level {
class GameManager;
}

namespace scenes::playlevel {

// Frames the generated level on the main camera once it exists, and again when the screen's shape changes:
// the camera stands at a fixed height and pitch, looking north over the grid's middle, with a field of
// view that shows every tile and a margin for the HUD. A level that gives its own camera position keeps it.
class LevelFraming : public engine::Component {
public:
    engine::Ref<level::GameManager> gameManager;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> groundCamera;
    float height = 10.0f;
    float pitch = 56.0f;
    // Share of the view the grid may fill, leaving the rest to the HUD.
    float fill = 0.74f;
    // How far north of the grid's middle the camera aims, in tiles.
    float northShift = 0.45f;
    // The HUD's room, in the 1080-high reference canvas: nothing of the grid above `topLimit` (a fraction
    // of the screen's height) and nothing under the play, step and step-back buttons in the bottom-right
    // corner.
    float topLimit = 0.78f;
    engine::Vector2 cornerButtons{660.0f, 290.0f};
    // The editing column at the left edge (undo, redo, deselect): its right side and its vertical span.
    float leftColumnRight = 180.0f;
    engine::Vector2 leftColumnSpan{200.0f, 660.0f};
    // Called after each framing with the grid's size, the cell in the view's middle and the field of view.
    std::function<void(int32_t width, int32_t height, engine::Vector2 middle, float fieldOfView)> framed;

    void LateUpdate() override;

    // The field of view that shows every corner of the grid from the camera as it stands.
    static float FieldOfViewFor(const engine::Camera& camera, int32_t width, int32_t height, float fill);

private:
    void Place(engine::Vector3 target) const;
    // The narrowest view, aimed near the grid's middle, that shows the grid whole and clear of the HUD.
    void Aim(int32_t width, int32_t gridHeight, engine::Vector2 middle) const;
    bool ClearOfHud(const engine::Camera& camera, int32_t width, int32_t gridHeight) const;

public:
private:
    float _framedAspect = 0.0f;
};

}  // namespace scenes::playlevel
