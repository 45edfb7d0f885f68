#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Host.h"
#include "engine/backend/sdl_gl/WindowDamage.h"
#include "engine/core/Runtime.h"
#include "engine/os/PngEncoder.h"
#include "engine/render/gl/GlRenderer.h"

// SDL's own types, declared so that includers of this header need none of SDL's.
struct SDL_Window;
struct SDL_WindowEvent;

namespace engine {

namespace sdl_gl {
class SdlEventReader;
}  // namespace sdl_gl

struct SdlGlOptions {
    int width = 1280;  // window size in points
    int height = 720;
    std::string title = "Wumpets";
    bool fullScreen = false;
    bool vsync = true;
    // Without vsync (or where the driver ignores it) frames are paced to this rate; 0 runs flat out.
    double pacedFramesPerSecond = 60.0;
    // While only idle loops change the picture (animations' frames, scrolling textures, breathing
    // ping-pong tweens), new frames are shown at most this often; 0 shows every one.
    double idleLoopFramesPerSecond = 10.0;
    // Only try OpenGL ES 3.0 (also chosen by WUMPETS_GL=es in the environment): checks the ES path on a
    // desktop.
    bool esOnly = false;
};

// The real backend: a resizable, high-DPI aware SDL window with an OpenGL 3.3 core context (OpenGL ES 3.0
// where that is all there is), vsync, F11 and Alt+Enter for full screen. It reads SDL's events into the
// engine's input queue at the start of every frame, draws every camera at the draw point, and lets the
// frame capture read the finished frame. With SDL_VIDEODRIVER=offscreen it runs unchanged without a display.
class SdlGlBackend final : public Host {
public:
    static constexpr const char* kName = "sdl_gl";

    // Opens the window; check ok(). Installs the steady clock, the input and draw hooks, the frame reader and
    // the full-screen handler, and removes them again in the destructor. The runtime must outlive it.
    explicit SdlGlBackend(Runtime& runtime, SdlGlOptions options = {});
    ~SdlGlBackend() override;

    bool ok() const override { return ok_; }
    // Why the window or context could not be made.
    const std::string& error() const override { return error_; }
    const char* name() const override { return kName; }

    // One frame of the runtime, then presents it when it looks different from the picture on screen (or
    // input came, or the frame was read); answers whether it did. beforePresent runs when the frame is
    // complete and not yet shown, when CaptureFrame reads exactly that frame. Run (on Host) goes on until
    // the window closes too, and paces frames when vsync does not.
    bool RunFrame(const std::function<void()>& beforePresent = {}) override;

    // The frame in the drawable (drawn now if it was not), bottom row first; valid until it is presented.
    bool CaptureFrame(os::PixelImage& frame) const;

    void SetFullScreen(bool fullScreen);
    bool fullScreen() const;
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    bool vsyncActive() const { return vsyncActive_; }
    // Frames shown so far (a frame that looked like the one on screen is not).
    std::int64_t presentedFrames() const { return presentedFrames_; }
    bool gles() const { return gles_; }
    // "OpenGL" or "OpenGL ES" with the driver's renderer and version strings.
    std::string rendererDescription() const;

    render::GlRenderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_; }

protected:
    void BeginRun() override;
    void AfterFrame(bool presented) override;
    int worldDrawCalls() const override;

private:
    bool OpenWindow();
    void ReadEvents();
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void RefreshMetrics();
    void Draw();
    // Waits (briefly at most) until the driver has finished the previous presented frame.
    void ThrottleFrames();
    // The frame is drawn into a picture of our own that keeps what it shows, so a frame in which a little
    // moved is drawn again only there; presenting copies it to the window. Made (anew) for the drawable's
    // size; without one, every frame is drawn whole straight into the window.
    void EnsureTarget();
    void DeleteTarget();
    void ShowTarget();

    SdlGlOptions options_;
    bool ok_ = false;
    // Minimised: the game has been told it is paused.
    bool paused_ = false;
    bool sdlStarted_ = false;
    bool gles_ = false;
    bool vsyncActive_ = false;
    // What presenting copies to the window, and whether the window keeps its picture between frames.
    sdl_gl::WindowDamage windowDamage_;
    bool windowKeepsPicture_ = false;
    std::string error_;
    SDL_Window* window_ = nullptr;
    // The SDL_GLContext (kept untyped, as SDL itself does).
    void* context_ = nullptr;
    std::unique_ptr<render::GlRenderer> renderer_;
    // Game controllers; told about every SDL event.
    std::unique_ptr<sdl_gl::SdlEventReader> pads_;
    // When Run's next frame is due, while frames are paced.
    std::chrono::steady_clock::time_point nextFrame_;
    bool forcePresent_ = false;
    bool shownAny_ = false;
    render::PartLook shown_;
    std::chrono::steady_clock::time_point shownAt_;
    // Touches, clicks and keys (not window events) keep the full rate a little while.
    std::chrono::steady_clock::time_point lastInput_;
    bool playerInput_ = false;
    bool inputAny_ = false;
    std::int64_t presentedFrames_ = 0;
    // The GLsync of the last presented frame (kept untyped so this header needs no GL header).
    void* frameFence_ = nullptr;
    unsigned target_ = 0, targetColour_ = 0, targetDepth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    bool targetFailed_ = false;
    Runtime::HookId inputHook_ = 0;
    Runtime::HookId drawHook_ = 0;
    int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
};

}  // namespace engine
