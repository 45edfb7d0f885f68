#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace scenes {

// Scales its object's sprite so that it covers a camera's whole view, whatever the window's shape: the
// backdrops of the menu and the level scene.
class CoverView : public engine::Component {
public:
    // The camera to cover; empty means the main camera.
    engine::Ref<engine::Camera> view;

    void LateUpdate() override;
};

}  // namespace scenes
