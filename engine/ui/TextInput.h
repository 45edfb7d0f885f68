#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace engine {

// The operating system's text input (the on-screen keyboard, the input method that composes accented
// and other characters). An input field asks for it while it is being edited; the real backend installs
// the handler that talks to the window system, and typed text comes back as Input::inputString().
// Without a handler only the flag changes.
class TextInput {
public:
    // `area` is the field on the screen in pixels from the bottom-left corner, where the system may
    // place its candidate window.
    static void Start(const Rect& area);
    static void Stop();
    static bool active();

    using Handler = std::function<void(bool active, const Rect& area)>;
    // Returns the previous handler; an empty function removes it.
    static Handler SetHandler(Handler handler);
};

}  // namespace engine
