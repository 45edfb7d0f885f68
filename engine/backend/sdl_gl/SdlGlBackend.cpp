#include "engine/backend/sdl_gl/SdlGlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/backend/sdl_gl/SdlInput.h"
#include "engine/backend/sdl_gl/SdlPads.h"
#include "engine/backend/sdl_gl/WindowDamage.h"
#include "engine/backend/sdl_gl/WindowIcon.h"
#include "engine/core/FrameActivity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/os/ScreenCapture.h"
#include "engine/render/FrameParts.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

namespace {
constexpr float kDefaultDpi = 96.0f;
// After input, frames are shown at the full rate for this long, so what a touch moves follows it smoothly.
constexpr double kInputFullRateSeconds = 0.5;

bool IsFullScreenShortcut(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return false;
    if (key.keysym.sym == SDLK_F11) return true;
    return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) &&
           (key.keysym.mod & KMOD_ALT) != 0;
}

std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}
}  // namespace

SdlGlBackend::SdlGlBackend(Runtime& runtime, SdlGlOptions options)
    : Host(runtime), options_(std::move(options)) {
    // Touches and the mouse each report themselves; SDL must not make one up from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = SdlError("cannot start SDL video");
        return;
    }
    sdlStarted_ = true;
    // SDL falls back to a driver with no screen when there is no display; a player would get an invisible
    // game. Drawing without a display is for tests and scripts, which ask for it by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (requested == nullptr || *requested == '\0')) {
        error_ = "no display to open a window on (SDL_VIDEODRIVER=offscreen draws without one)";
        return;
    }
    if (!OpenWindow()) return;

    renderer_ = std::make_unique<render::GlRenderer>();
    if (!renderer_->ok()) {
        error_ = "cannot build the shaders: " + renderer_->error();
        return;
    }
    ok_ = true;
    Log::Info("Render: " + rendererDescription() + (vsyncActive_ ? ", vsync" : ", no vsync"));
    pads_ = sdl_gl::MakePadReader();

    runtime.SetClock(std::make_unique<SteadyFrameClock>());
    render::FrameParts::SetCollecting(true);
    inputHook_ = runtime.AddFrameHook(FrameHook::ReadInput, [this] {
        render::FrameParts::Clear();
        FrameActivity::Clear();
        ReadEvents();
    });
    drawHook_ = runtime.AddFrameHook(FrameHook::Draw, [this] { Draw(); });
    os::SetFrameReader([this](os::PixelImage& frame) { return CaptureFrame(frame); });
    Screen::SetFullScreenHandler([this](bool value) { SetFullScreen(value); });
    RefreshMetrics();
}

SdlGlBackend::~SdlGlBackend() {
    ReleaseServices();
    if (inputHook_ != 0) runtime().RemoveFrameHook(inputHook_);
    if (drawHook_ != 0) runtime().RemoveFrameHook(drawHook_);
    if (ok_) {
        os::SetFrameReader({});
        Screen::SetFullScreenHandler({});
        render::FrameParts::SetCollecting(false);
    }
    pads_.reset();
    if (context_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
    if (frameFence_ != nullptr) glDeleteSync(static_cast<GLsync>(frameFence_));
    if (context_ != nullptr) DeleteTarget();
    renderer_.reset();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlGlBackend::OpenWindow() {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    // Desktop OpenGL 3.3 core first, then the ES 3.0 subset the same shaders are written in.
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    const char* api = std::getenv("WUMPETS_GL");
    const bool esOnly = options_.esOnly || (api != nullptr && std::strcmp(api, "es") == 0);
    std::string failures;
    for (const Attempt& attempt : attempts) {
        if (esOnly && !attempt.gles) continue;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height, flags);
        if (window_ == nullptr) {
            error_ = SdlError("cannot open the window");
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ != nullptr) {
            gles_ = attempt.gles;
            break;
        }
        failures += (failures.empty() ? "" : "; ") + std::string(SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (context_ == nullptr) {
        error_ = "cannot make an OpenGL 3.3 or OpenGL ES 3.0 context (" + failures + ")";
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (options_.vsync) {
        // Adaptive vsync where the driver has it, plain vsync otherwise.
        vsyncActive_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // The offscreen driver accepts a swap interval but never waits for a display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "offscreen") == 0) {
        vsyncActive_ = false;
        windowKeepsPicture_ = true;
    }
    sdl_gl::SetWindowIcon(window_);
    return true;
}

std::string SdlGlBackend::rendererDescription() const {
    return std::string(gles_ ? "OpenGL ES" : "OpenGL") + " (" + (renderer_ ? renderer_->description() : "?") +
           ")";
}

void SdlGlBackend::RefreshMetrics() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ < 1) drawableWidth_ = 1;
    if (drawableHeight_ < 1) drawableHeight_ = 1;
    Screen::SetSize(drawableWidth_, drawableHeight_);
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0.0f) {
        dpi = kDefaultDpi * static_cast<float>(drawableWidth_) /
              static_cast<float>(windowWidth_ > 0 ? windowWidth_ : 1);
    }
    Screen::SetDpi(dpi);
    // A desktop window has nothing in its way: the safe area is all of it.
    Screen::SetSafeArea({});
    Screen::SetFullScreenState(fullScreen());
}

void SdlGlBackend::SetFullScreen(bool value) {
    if (window_ == nullptr) return;
    if (SDL_SetWindowFullscreen(window_, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(SdlError("Window: cannot change full screen"));
    }
    RefreshMetrics();
}

bool SdlGlBackend::fullScreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlGlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            RefreshMetrics();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!paused_) runtime().NotifyApplicationPause(true);
            paused_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Also sent after un-maximising, when nothing was paused.
            if (paused_) runtime().NotifyApplicationPause(false);
            paused_ = false;
            RefreshMetrics();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            runtime().NotifyApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            runtime().NotifyApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            runtime().RequestQuit();
            break;
        default:
            break;
    }
}

void SdlGlBackend::ReadEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Whatever happened to the window or came from the player, the next picture is shown at once.
        forcePresent_ = true;
        if (pads_) pads_->OnSdlEvent(event);
        if (event.type == SDL_QUIT) runtime().RequestQuit();
        if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window);
        if (event.type == SDL_KEYDOWN && IsFullScreenShortcut(event.key)) SetFullScreen(!fullScreen());
        const sdl_gl::WindowMetrics metrics{windowWidth_, windowHeight_, drawableWidth_, drawableHeight_};
        InputEvent translated;
        if (sdl_gl::TranslateSdlEvent(event, metrics, translated)) {
            Input::QueueEvent(std::move(translated));
            playerInput_ = true;
        }
    }
    Input::Update();
}

void SdlGlBackend::Draw() {
    EnsureTarget();
    const render::PartLook look = renderer_->PrepareFrame(drawableWidth_, drawableHeight_);
    if (auto patches = renderer_->patches())
        render::FrameParts::AddPatched(look, std::move(*patches), [this] { renderer_->SubmitFrame(); });
    else
        render::FrameParts::Add(look, [this] { renderer_->SubmitFrame(); });
}

void SdlGlBackend::EnsureTarget() {
    // The first frame goes straight to the window: the copy to it would cost that frame a shader build.
    if (targetFailed_ || presentedFrames_ == 0 ||
        (target_ != 0 && targetWidth_ == drawableWidth_ && targetHeight_ == drawableHeight_))
        return;
    DeleteTarget();
    targetWidth_ = drawableWidth_;
    targetHeight_ = drawableHeight_;
    if (!render::MakeFrameBuffer(targetWidth_, targetHeight_, target_, targetColour_, targetDepth_)) {
        Log::Warning("Render: no picture of its own to draw into; every frame is drawn whole");
        targetFailed_ = true;
        render::FrameParts::SetTargetKeepsPicture(false);
        return;
    }
    render::FrameParts::SetTargetKeepsPicture(true);
    windowDamage_.Reset();
}

void SdlGlBackend::DeleteTarget() {
    if (target_ == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    render::DeleteFrameBuffer(target_, targetColour_, targetDepth_);
    render::FrameParts::SetTargetKeepsPicture(false);
}

void SdlGlBackend::ShowTarget() {
    if (target_ == 0) return;
    // The offscreen driver's window is a single buffer that keeps its picture.
    const int age = windowKeepsPicture_ ? 1 : sdl_gl::WindowBufferAge(SDL_GetCurrentVideoDriver());
    const render::Damage area = windowDamage_.Present(render::FrameParts::TakeDrawnDamage(), age);
    if (!area.empty()) render::CopyFrameBuffer(target_, 0, targetWidth_, targetHeight_, area);
}

bool SdlGlBackend::CaptureFrame(os::PixelImage& frame) const {
    if (!ok_) return false;
    // A frame that looks like the one on screen is not drawn unless someone reads it.
    render::FrameParts::DrawAll();
    frame.width = drawableWidth_;
    frame.height = drawableHeight_;
    frame.channels = 4;
    frame.bottomUp = true;
    return renderer_->ReadPixels(drawableWidth_, drawableHeight_, frame.pixels);
}

bool SdlGlBackend::RunFrame(const std::function<void()>& beforePresent) {
    if (!ok_) return false;
    runtime().RunFrame();
    if (beforePresent) beforePresent();
    // The screen keeps its picture while nothing changes: no input, nothing moved or faded, no animation
    // turned to another frame. Such a frame still runs (time, routines and the simulation step as ever);
    // it is just not drawn again. While only idle loops change the picture (an animation's frames, a
    // scrolling texture, a breathing ping-pong), frames are shown at the lower idle rate; input, a one-shot
    // tween (a fade, a program's steps) or movement nothing explains shows every frame at once.
    const render::PartLook look = render::FrameParts::look();
    const auto now = std::chrono::steady_clock::now();
    if (playerInput_) {
        lastInput_ = now;
        inputAny_ = true;
    }
    playerInput_ = false;
    const bool recentInput =
        inputAny_ && std::chrono::duration<double>(now - lastInput_).count() < kInputFullRateSeconds;
    bool present = forcePresent_ || render::FrameParts::drawn() || !shownAny_;
    if (!present && look.look != shown_.look) {
        const bool unexplainedMotion = look.motion != shown_.motion && !FrameActivity::breathing();
        const double idleRate = options_.idleLoopFramesPerSecond;
        // A little early is on time: frames come at the loop's own rate.
        present = recentInput || FrameActivity::motion() || unexplainedMotion || idleRate <= 0.0 ||
                  std::chrono::duration<double>(now - shownAt_).count() >= 0.9 / idleRate;
    }
    forcePresent_ = false;
    if (present) {
        render::FrameParts::DrawAll();
        ShowTarget();
        SDL_GL_SwapWindow(window_);
        if (target_ != 0) glBindFramebuffer(GL_FRAMEBUFFER, target_);
        ThrottleFrames();
        shown_ = look;
        shownAt_ = now;
        shownAny_ = true;
        ++presentedFrames_;
    }
    return present;
}

void SdlGlBackend::ThrottleFrames() {
    // Without vsync nothing stops the loop from handing a software driver frames faster than it can draw
    // them; each queued frame holds its own buffers, so on a busy machine memory grew by tens of MiB a
    // second. Waiting for the frame before this one keeps at most one frame in flight.
    if (frameFence_ != nullptr) {
        constexpr GLuint64 kMaxWaitNs = 250'000'000;
        glClientWaitSync(static_cast<GLsync>(frameFence_), GL_SYNC_FLUSH_COMMANDS_BIT, kMaxWaitNs);
        glDeleteSync(static_cast<GLsync>(frameFence_));
    }
    frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void SdlGlBackend::BeginRun() {
    nextFrame_ = std::chrono::steady_clock::now();
}

void SdlGlBackend::AfterFrame(bool presented) {
    // Vsync paces the frames that are shown; one that is not shown waits out its time here, so a still
    // screen costs almost nothing and the game's clock runs on as before.
    if (options_.pacedFramesPerSecond <= 0.0 || (vsyncActive_ && presented)) return;
    nextFrame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / options_.pacedFramesPerSecond));
    const auto now = std::chrono::steady_clock::now();
    if (nextFrame_ < now) nextFrame_ = now;
    std::this_thread::sleep_until(nextFrame_);
}

int SdlGlBackend::worldDrawCalls() const {
    return renderer_ ? renderer_->stats().drawCalls : 0;
}

}  // namespace engine
