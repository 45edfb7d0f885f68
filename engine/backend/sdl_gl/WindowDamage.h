#pragma once

#include "engine/render/FrameParts.h"

namespace engine::sdl_gl {

// How many frames ago the window's back buffer was last shown, for the context current on this thread:
// 1 when it holds the frame just presented, 0 when nobody can say (its picture is then undefined).
int WindowBufferAge(const char* videoDriver);

// What presenting copies from our own picture to the window: only what changed in it since the window's
// back buffer last showed it, when the buffer's age says which frame that was; all of it otherwise.
class WindowDamage {
public:
    // Notes where the picture changed for this frame; answers where a back buffer `age` frames old must be
    // brought up to date.
    render::Damage Present(const render::Damage& drawn, int age);
    // The window's buffers hold nothing known (a new picture of our own, a new size).
    void Reset();

private:
    static constexpr int kKept = 4;
    // Newest first; whole until known.
    render::Damage recent_[kKept] = {};
};

}  // namespace engine::sdl_gl
