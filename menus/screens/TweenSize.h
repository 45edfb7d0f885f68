#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace menus {

// Grows or shrinks the image on its object between two sizes (canvas units) on game time, along a
// smoother-step curve.
class TweenSize : public engine::Component {
public:
    engine::Vector2 from;
    engine::Vector2 to;
    float duration = 1.0f;

    // Snaps the size to `from` and runs toward `to`.
    void PlayForward();
    // Snaps the size to `to` and runs toward `from`.
    void PlayReverse();

    void Start() override;
    void Update() override;

    bool lerping() const { return lerping_; }
    bool reverse() const { return reverse_; }

private:
    void Begin(bool backwards);
    void SetSize(engine::Vector2 size);

    engine::Ref<engine::Image> _image;
    bool lerping_ = false;
    bool reverse_ = false;
    float timer_ = 0.0f;
};

}  // namespace menus
