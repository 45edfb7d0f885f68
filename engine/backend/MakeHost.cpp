/*
 * Picks the backend from the options and adds the services to it. Owned adapts a class that need
 * not know HostService and builds it in place, so whatever its constructor registers is set before
 * AddService runs. The order of these calls therefore sets the hook order and, reversed, the
 * teardown order.
 */
#include "engine/backend/MakeHost.h"

#include <utility>

#include "engine/audio/openal/AudioDevice.h"
#include "engine/backend/PictureStreaming.h"
#include "engine/net/HttpPumpHook.h"
#include "engine/render/Screen.h"
#include "engine/ui/gl/CanvasRenderer.h"

namespace engine {

namespace {

// A piece that plugs itself into the runtime when made and out again when it goes.
template <class T>
class Owned final : public HostService {
public:
    template <class... Args>
    Owned(std::string_view name, Args&&... args) : name_(name), value_(std::forward<Args>(args)...) {}
    std::string_view name() const override { return name_; }
    void Stop() override {
        // Decided at compile time: PictureStreaming has a Stop and gets the call, while a type
        // without one still compiles and does nothing here.
        if constexpr (requires(T & value) { value.Stop(); }) value_.Stop();
    }

private:
    std::string_view name_;
    T value_;
};

template <class T, class... Args>
std::unique_ptr<HostService> Make(std::string_view name, Args&&... args) {
    return std::make_unique<Owned<T>>(name, std::forward<Args>(args)...);
}

}  // namespace

std::unique_ptr<Host> MakeHost(Runtime& runtime, const HostOptions& options) {
    if (options.backend == HostOptions::Backend::Headless) {
        auto host = std::make_unique<HeadlessBackend>(runtime, options.clock, options.frameStep);
        Screen::SetSize(options.window.width, options.window.height);
        host->AddService(Make<net::HttpPumpHook>("http", runtime));
        return host;
    }
    auto host = std::make_unique<SdlGlBackend>(runtime, options.window);
    if (!host->ok()) return host;
    host->AddService(Make<net::HttpPumpHook>("http", runtime));
    // After the backend's own draw hook: the canvases go over the world.
    host->AddService(Make<ui::gl::CanvasDrawHook>("canvas", runtime));
    host->AddService(Make<audio::openal::AudioDevice>("audio", &runtime));
    // Added last, so its uploads run after the canvas drawing and it is the first service to be
    // stopped.
    host->AddService(Make<PictureStreaming>("pictures", runtime));
    return host;
}

}  // namespace engine
