#pragma once

#include "engine/core/Component.h"

namespace engine {

// The root of a UI tree. Its object's RectTransform is the drawing area: the scene (or the backend, for
// a screen-space canvas) sets its sizeDelta to the screen size in canvas units.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Canvases draw in increasing order; higher is on top.
    int sortingOrder = 0;
    // Screen pixels per canvas unit.
    float scaleFactor = 1.0f;
    // For ScreenSpaceCamera: the distance from the camera at which the canvas stands.
    float planeDistance = 100.0f;
};

}  // namespace engine
