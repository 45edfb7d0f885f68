#pragma once

#include "engine/render/FrameParts.h"

namespace engine::render {

// The frame's backdrop as a frame buffer of the drawable's size beside the target (colour as the target
// has it, depth and stencil for the world), made when first used. Only over a target of our own: drawing
// straight to the window keeps no picture to lay over.
class GlBackdrop final : public FrameBackdrop {
public:
    GlBackdrop() = default;
    ~GlBackdrop() override;
    GlBackdrop(const GlBackdrop&) = delete;
    GlBackdrop& operator=(const GlBackdrop&) = delete;

    bool Begin(bool& kept) override;
    void End() override;
    void Show(const Damage& area) override;
    void Release() override;

private:
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    // The target the draws go back to.
    int target_ = 0;
    bool failed_ = false;
};

}  // namespace engine::render
