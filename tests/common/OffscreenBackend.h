#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/MakeHost.h"
#include "engine/backend/sdl_gl/SdlGlBackend.h"
#include "engine/core/Runtime.h"

namespace testtools {

// Opens the game's window host (the real backend with the game's services: the canvas drawing among them)
// on the offscreen video driver into `backend`. Without a GL context it leaves it null and skips the test —
// or fails it where CI has the software driver and asks for GL (WUMPETS_REQUIRE_GL). Callers return when it
// is null.
inline void OpenOffscreenBackend(engine::Runtime& runtime, const engine::SdlGlOptions& options,
                                 std::unique_ptr<engine::SdlGlBackend>& backend) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::unique_ptr<engine::Host> host = engine::MakeHost(runtime, {.window = options});
    if (host->ok()) {
        backend.reset(host.release()->As<engine::SdlGlBackend>());
        return;
    }
    const std::string reason = "no OpenGL context: " + host->error();
    host.reset();
    if (std::getenv("WUMPETS_REQUIRE_GL") != nullptr) FAIL() << reason;
    GTEST_SKIP() << reason;
}

// Pixels whose colour differs between two frames of one size by more than `tolerance` in a channel (alpha
// left out: the window has none); -1 when the sizes differ.
inline int DifferingPixels(const engine::os::PixelImage& a, const engine::os::PixelImage& b,
                           int tolerance = 0) {
    if (a.pixels.size() != b.pixels.size()) return -1;
    const auto apart = [&](std::size_t i) {
        return std::abs(int{a.pixels[i]} - int{b.pixels[i]}) > tolerance;
    };
    int differing = 0;
    for (std::size_t i = 0; i + 2 < a.pixels.size(); i += 4)
        differing += apart(i) || apart(i + 1) || apart(i + 2);
    return differing;
}

}  // namespace testtools
