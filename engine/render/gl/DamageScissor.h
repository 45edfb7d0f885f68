#pragma once

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/FrameParts.h"

namespace engine::render {

// Scissors the draws that follow to this rectangle and to the part of the frame being drawn again.
inline void ScissorWithin(int x, int y, int width, int height) {
    const Damage& damage = FrameParts::damage();
    if (!damage.whole) {
        const int x1 = std::min(x + width, damage.x + damage.width);
        const int y1 = std::min(y + height, damage.y + damage.height);
        x = std::max(x, damage.x);
        y = std::max(y, damage.y);
        width = std::max(0, x1 - x);
        height = std::max(0, y1 - y);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
}

// Lets the draws that follow reach everything being drawn again: the whole target, or its damage.
inline void ScissorToDamage() {
    const Damage& damage = FrameParts::damage();
    if (damage.whole) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(damage.x, damage.y, damage.width, damage.height);
}

}  // namespace engine::render
