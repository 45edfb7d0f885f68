#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Sits beside a root Canvas and sets its scaleFactor from the screen size each frame, so that a layout
// made for one resolution fits any window.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // ConstantPixelSize: the canvas's scale factor.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the resolution the layout was made for...
    Vector2 referenceResolution{1280.0f, 720.0f};
    // ...and how the scale follows the screen: 0 by width, 1 by height, between them a blend (taken in
    // log space, so doubling one side and halving the other keeps the scale at a half-way match).
    float matchWidthOrHeight = 0.5f;

    // The scale factor for a screen of this size in pixels.
    float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
