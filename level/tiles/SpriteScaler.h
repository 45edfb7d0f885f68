#pragma once

#include "engine/core/Component.h"

namespace level {

// Sizes the object marker after the picture it shows, so markers of different pictures stand alike.
class SpriteScaler : public engine::Component {
public:
    // Setting: the picture height, in pixels, that gives a local scale of 1.
    float targetScale = 256.0f;
    // 0.4375 of the scaled height: how far the marker's centre stands above the ground.
    float scaledLocalY = 0.0f;

    // Nothing without a main texture on the object's renderer.
    void ScaleRenderer();
};

}  // namespace level
