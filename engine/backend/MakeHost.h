#pragma once

#include <cstdint>
#include <memory>

#include "engine/backend/Host.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl_gl/SdlGlBackend.h"
#include "engine/core/Runtime.h"

namespace engine {

struct HostOptions {
    enum class Backend : std::uint8_t { Window, Headless };
    Backend backend = Backend::Window;
    // The window; a headless host gives the screen the window's size, in pixels.
    SdlGlOptions window;
    // The headless host's frame clock and step.
    HeadlessBackend::Clock clock = HeadlessBackend::Clock::FixedStep;
    double frameStep = 1.0 / 60.0;

    // The headless host on the fixed step.
    static HostOptions Headless() {
        HostOptions options;
        options.backend = Backend::Headless;
        return options;
    }
};

// The host the game runs on, with every service the game needs on that backend, added after the backend's
// own frame hooks: a window gets the HTTP pump, the canvas drawing, the sound device and the picture
// streaming; a headless host (which draws nothing and plays nothing) the HTTP pump. Check ok() on the
// answer: a window that cannot open says why in error() and has no services. The runtime must outlive it.
std::unique_ptr<Host> MakeHost(Runtime& runtime, const HostOptions& options = {});

}  // namespace engine
