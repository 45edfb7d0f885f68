#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine::render {

// A summary of how a part of a frame looks: equal summaries draw equal pictures. `motion` sums up only
// what moves (places, shapes, colours, views); `look` also what changes a picture in place (an animation's
// frame, a scrolling texture), which may be shown at a lower rate while nothing moves.
struct PartLook {
    std::uint64_t look = 0;
    std::uint64_t motion = 0;
};

// One thing a part draws, summed up with the rectangle of drawable pixels it may touch (left and bottom
// inside, right and top outside; y grows upward, as GL counts).
struct Patch {
    std::uint64_t look = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Patch&) const = default;
};

// Where the frame being drawn can differ from the picture already in the target: drawers keep their
// scissor inside it. `whole` when everything is drawn afresh.
struct Damage {
    bool whole = true;
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return !whole && (width <= 0 || height <= 0); }
    // The least damage that covers both.
    Damage operator|(const Damage& other) const;
    bool operator==(const Damage&) const = default;
};
inline constexpr Damage kNoDamage{false, 0, 0, 0, 0};

// A second picture of the frame, kept by the backend, of what lies under a large overlay that changes on
// its own (a grain over the whole screen): when only such an overlay changed, the picture under it is
// copied back instead of drawn again.
class FrameBackdrop {
public:
    virtual ~FrameBackdrop() = default;
    // Sends the draws that follow into the backdrop; false when there is none to be had. `kept` says
    // whether it still holds the picture last drawn into it.
    virtual bool Begin(bool& kept) = 0;
    // Sends the draws back to the target.
    virtual void End() = 0;
    // Copies the backdrop into the target where the damage says (all of it when whole).
    virtual void Show(const Damage& area) = 0;
    // Lets the backdrop's memory go; the next Begin makes it anew.
    virtual void Release() = 0;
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
    // The same, for a part that lists what it draws in drawing order: on a target that keeps its picture,
    // only the pixels where the list differs from the last one drawn are drawn again.
    static void AddPatched(PartLook look, std::vector<Patch> patches, std::function<void()> draw);
    // The same, for a part that can draw a run of its patches alone: drawRange(first, end) draws its
    // patches from first up to end. Only such a part's patches can lie over a backdrop.
    static void AddLayered(PartLook look, std::vector<Patch> patches,
                           std::function<void(std::size_t first, std::size_t end)> drawRange);
    // Where the backend keeps the picture under a large overlay; none by default.
    static void SetBackdrop(FrameBackdrop* backdrop);
    static FrameBackdrop* backdrop();
    // The backend draws into a target that keeps its picture from one frame to the next.
    static void SetTargetKeepsPicture(bool keeps);
    // The target lost its picture (made anew, resized): the next frame is drawn whole, even if drawn now.
    static void ForgetTarget();
    static const Damage& damage();
    // Where the target changed since this was last asked: every frame drawn since, together.
    static Damage TakeDrawnDamage();
    // The looks of the parts so far, combined in order.
    static PartLook look();
    // Draws every part not drawn yet, in order (once per frame; a frame reader calls it too).
    static void DrawAll();
    static bool drawn();
    // Forgets the parts (at the start of a frame, and before a drawer goes away).
    static void Clear();
};

}  // namespace engine::render
