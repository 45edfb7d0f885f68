#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace engine {

// The drawable area the game renders into, in pixels. The real backend keeps it current (window size,
// high-DPI scale); without one it answers 1280 x 720 at 96 dots per inch.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The part of the screen nothing covers (notches, rounded corners), in pixels from the bottom-left
    // corner. The whole screen unless a backend sets another.
    static Rect safeArea();
    static bool fullScreen();
    // Asks the backend to switch; without a backend only the flag changes.
    static void SetFullScreen(bool value);

    // For backends and tests. Sizes below 1 count as 1.
    static void SetSize(int pixelWidth, int pixelHeight);
    static void SetDpi(float dotsPerInch);
    // An empty rectangle returns to "the whole screen".
    static void SetSafeArea(Rect area);
    // Called by SetFullScreen; the backend installs it and removes it (an empty function) at shutdown.
    static void SetFullScreenHandler(std::function<void(bool)> handler);
    // Only records the state (the backend reports what the window did).
    static void SetFullScreenState(bool value);
    // Back to the defaults. Every runtime does this when it starts and when it ends.
    static void Reset();
};

}  // namespace engine
