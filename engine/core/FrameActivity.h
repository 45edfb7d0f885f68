#pragma once

namespace engine {

// What moved this frame, as the animations report it, so a backend knows how often to show frames: a
// one-shot movement, fade or scale wants every frame shown; a loop that only breathes (a ping-pong float,
// a pulsing highlight) may be shown at a lower rate. Reported while the frame runs; the backend clears it
// at the start of each frame. Main thread only.
class FrameActivity {
public:
    static void NoteMotion() { motion_ = true; }
    static void NoteBreathing() { breathing_ = true; }
    static bool motion() { return motion_; }
    static bool breathing() { return breathing_; }
    static void Clear() { motion_ = breathing_ = false; }

private:
    static inline bool motion_ = false;
    static inline bool breathing_ = false;
};

}  // namespace engine
