#pragma once

#include <cstdint>
#include <functional>

namespace engine::render {

// A summary of how a part of a frame looks: equal summaries draw equal pictures. `motion` sums up only
// what moves (places, shapes, colours, views); `look` also what changes a picture in place (an animation's
// frame, a scrolling texture), which may be shown at a lower rate while nothing moves.
struct PartLook {
    std::uint64_t look = 0;
    std::uint64_t motion = 0;
};

// A frame's drawing gathered at the draw point, for a backend that presents only frames that look
// different from the one on screen. While collecting, each drawer (the world, the canvases) lays out its
// part, sums up its look and hands over how to draw it; the backend then draws every part, in order, or
// none. Main thread only.
class FrameParts {
public:
    // The real backend turns this on; off, drawers draw at once as they always did.
    static void SetCollecting(bool on);
    static bool collecting();

    static void Add(PartLook look, std::function<void()> draw);
    // The looks of the parts so far, combined in order.
    static PartLook look();
    // Draws every part not drawn yet, in order (once per frame; a frame reader calls it too).
    static void DrawAll();
    static bool drawn();
    // Forgets the parts (at the start of a frame, and before a drawer goes away).
    static void Clear();
};

}  // namespace engine::render
