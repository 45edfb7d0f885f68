#pragma once

namespace menus {

// A wait of `seconds` real time the way the frame pieces count it, written in the waiting routine as
//
//   for (RealTimer wait{0.3f}; wait.Running();) co_await engine::WaitNextFrame{};
//
// A timer from 0 adds each frame's unscaled duration and waits one frame while it is below `seconds`, so
// the wait ends on the first check at which the timer has reached it.
class RealTimer {
public:
    explicit RealTimer(float seconds) : seconds_(seconds) {}
    // False once the time has passed; otherwise counts this frame and answers true.
    bool Running();

private:
    float seconds_;
    float timer_ = 0.0f;
};

}  // namespace menus
