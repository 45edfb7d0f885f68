/*
 * Drives the frame loop and owns the services. Run times each RunFrame and reports it before
 * AfterFrame, so the pacing wait stays out of the figure. Services are stopped, then destroyed,
 * both from the back of the list.
 */
#include "engine/backend/Host.h"

#include <chrono>

namespace engine {

Host::~Host() {
    ReleaseServices();
}

void Host::ReleaseServices() {
    // Each service is stopped while all of them still exist; popping one by one then fixes the
    // destruction order, which clearing a vector would not.
    StopServices();
    while (!services_.empty()) services_.pop_back();
}

void Host::AddService(std::unique_ptr<HostService> service) {
    if (service) services_.push_back(std::move(service));
}

std::vector<std::string_view> Host::serviceNames() const {
    std::vector<std::string_view> names;
    names.reserve(services_.size());
    for (const auto& service : services_) names.push_back(service->name());
    return names;
}

void Host::StopServices() {
    if (servicesStopped_) return;
    servicesStopped_ = true;
    for (auto it = services_.rbegin(); it != services_.rend(); ++it) (*it)->Stop();
}

void Host::Run(std::optional<std::int64_t> frames, const std::function<bool()>& stop,
               const std::function<void(std::int64_t, bool)>& beforePresent) {
    if (!ok()) return;
    BeginRun();
    for (std::int64_t frame = 0; !frames || frame < *frames; ++frame) {
        if (runtime_.quitRequested() || (stop && stop())) break;
        // With frames = 3 this is true at frame 2; without a count it stays false.
        const bool last = frames && frame + 1 == *frames;
        const auto begun = std::chrono::steady_clock::now();
        const bool presented = RunFrame([&] {
            if (beforePresent) beforePresent(frame, last);
        });
        if (frameObserver_)
            frameObserver_({std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count(),
                            presented, worldDrawCalls()});
        AfterFrame(presented);
    }
}

}  // namespace engine
