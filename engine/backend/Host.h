#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

// A piece the host owns for as long as it runs frames: the canvas drawing, the sound device, the HTTP
// pump, the picture streaming. Each plugs itself into the runtime's frame points when it is made; the host
// lets them go, last added first, before its backend goes (a canvas needs the window's GL context).
class HostService {
public:
    virtual ~HostService() = default;
    // A short name for logs and checks ("canvas", "audio", "http", "pictures").
    virtual std::string_view name() const = 0;
    // Ends work of its own that must not outlive the game's resources (a background thread); the service
    // stays in the list and the host still runs frames. Called once at most.
    virtual void Stop() {}
};

// What runs the runtime's frames: a backend (a window, or none) and the services the game needs on it.
// Made by MakeHost (engine/backend/MakeHost.h), the one place that knows which services a backend gets.
class Host {
public:
    explicit Host(Runtime& runtime) : runtime_(runtime) {}
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The backend came up; error() says why when it did not.
    virtual bool ok() const = 0;
    virtual const std::string& error() const = 0;
    // "headless" or "sdl_gl".
    virtual const char* name() const = 0;

    // One frame of the runtime; beforePresent runs when the frame is complete and not yet shown (a frame
    // capture then reads exactly that frame). Answers whether a new picture was shown.
    virtual bool RunFrame(const std::function<void()>& beforePresent = {}) = 0;
    // Frames until the count is reached (when given), the runtime asks to quit or stop() answers true. The
    // backend paces them as it needs (a window without vsync waits out each frame's time).
    void Run(std::optional<std::int64_t> frames, const std::function<bool()>& stop = {},
             const std::function<void(std::int64_t frame, bool last)>& beforePresent = {});

    // Told after every frame of Run: the main thread's work for it (the frame, drawing and presenting;
    // not the wait for the next one), whether a new picture was shown and the world's draw calls for it.
    struct FrameReport {
        double workSeconds = 0.0;
        bool presented = false;
        int worldDrawCalls = 0;
    };
    void SetFrameObserver(std::function<void(const FrameReport&)> observer) {
        frameObserver_ = std::move(observer);
    }

    // Hooks are run in the order the services were added, so add them after the backend's own.
    void AddService(std::unique_ptr<HostService> service);
    // The services' names, in the order they were added.
    std::vector<std::string_view> serviceNames() const;
    // Stops every service's own work (see HostService::Stop), last added first; later calls do nothing.
    void StopServices();

    Runtime& runtime() { return runtime_; }

    // The backend itself, for what only it offers (the window's renderer); null when it is another one.
    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }

protected:
    // Lets every service go, last added first. A backend calls it first thing in its destructor, while
    // what the services use still stands.
    void ReleaseServices();

    // Around Run's frames: before the first, and after each (the pacing wait).
    virtual void BeginRun() {}
    virtual void AfterFrame(bool presented) { static_cast<void>(presented); }
    virtual int worldDrawCalls() const { return 0; }

private:
    Runtime& runtime_;
    std::vector<std::unique_ptr<HostService>> services_;
    bool servicesStopped_ = false;
    std::function<void(const FrameReport&)> frameObserver_;
};

}  // namespace engine
