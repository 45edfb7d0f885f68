#pragma once

#include "engine/core/Component.h"

namespace engine {

// The root of a UI tree, drawn over the whole screen on top of what the cameras drew. Its object's
// RectTransform is the drawing area; the engine sets its size to the screen in canvas units each frame.
// (Canvases placed in the world or in front of a camera are not drawn, so there is no mode for them.)
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Canvases draw in increasing order; higher is on top.
    int sortingOrder = 0;
    // Screen pixels per canvas unit.
    float scaleFactor = 1.0f;
};

}  // namespace engine
