#include "app/game/RunStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>

#include "engine/os/ProcessMemory.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlTextureCache.h"

namespace app::game {

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kMiB = 1024.0 * 1024.0;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Taken while the binary's statics are set up, before main: the game's own start. The kernel's start time
// of the process would also count whatever ran in it before it became the game (a script that builds and
// then hands its process over with exec).
const Clock::time_point g_started = Clock::now();

std::string Number(double value) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}
}  // namespace

double RunStats::MillisecondsSinceStart(Clock::time_point when) {
    return std::max(0.0, Seconds(when - GameStarted()) * 1000.0);
}

Clock::time_point RunStats::GameStarted() {
    return g_started;
}

double RunStats::CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void RunStats::FrameDone(double workSeconds, bool presented) {
    frameMs_.push_back(workSeconds * 1000.0);
    if (firstFrameMs_ >= 0.0 && !settled_ && Seconds(Clock::now() - firstShown_) >= kSettleSeconds) {
        settled_ = true;
        settledAt_ = Clock::now();
        settledCpu_ = CpuSeconds();
    }
    if (!presented) return;
    ++presented_;
    if (firstFrameMs_ < 0.0) {
        firstShown_ = Clock::now();
        firstShownCpu_ = CpuSeconds();
        firstFrameMs_ = MillisecondsSinceStart(firstShown_);
    }
}

std::string RunStats::Json() const {
    const Clock::time_point now = Clock::now();
    const double cpu = CpuSeconds();
    // The whole process: the CPU it used since it started over the wall time since it started.
    const double wall = MillisecondsSinceStart(now) / 1000.0;
    const double cpuPercent = wall > 0.0 ? cpu / wall * 100.0 : 0.0;
    double settledPercent = 0.0;
    if (settled_) {
        const double settledWall = Seconds(now - settledAt_);
        if (settledWall > 0.0) settledPercent = (cpu - settledCpu_) / settledWall * 100.0;
    }
    double mean = 0.0;
    double p95 = 0.0;
    if (!frameMs_.empty()) {
        mean = std::accumulate(frameMs_.begin(), frameMs_.end(), 0.0) / static_cast<double>(frameMs_.size());
        std::vector<double> sorted = frameMs_;
        std::sort(sorted.begin(), sorted.end());
        const auto at = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(sorted.size()))) - 1;
        p95 = sorted[std::min(at, sorted.size() - 1)];
    }
    const double maxFrame = frameMs_.empty() ? 0.0 : *std::max_element(frameMs_.begin(), frameMs_.end());
    // The first frame builds the scene; a stall after it is what a player sees as a hitch.
    const double maxLater =
        frameMs_.size() < 2 ? 0.0 : *std::max_element(frameMs_.begin() + 1, frameMs_.end());
    std::ostringstream json;
    json << "{\"firstFrameMs\": " << Number(std::max(firstFrameMs_, 0.0))
         << ", \"frames\": " << frameMs_.size() << ", \"presentedFrames\": " << presented_
         << ", \"meanFrameMs\": " << Number(mean) << ", \"p95FrameMs\": " << Number(p95)
         << ", \"maxFrameMs\": " << Number(maxFrame) << ", \"maxLaterFrameMs\": " << Number(maxLater)
         << ", \"cpuPercent\": " << Number(cpuPercent)
         << ", \"settledCpuPercent\": " << Number(settledPercent)
         << ", \"rssMiB\": " << Number(engine::os::ResidentMiB())
         << ", \"peakRssMiB\": " << Number(engine::os::PeakResidentMiB())
         << ", \"pictureMiB\": " << Number(static_cast<double>(engine::Texture2D::bytesInMemory()) / kMiB)
         << ", \"pictureGpuMiB\": "
         << Number(static_cast<double>(engine::render::GlTextureCache::totalGpuBytes()) / kMiB)
         << ", \"startupCpuSeconds\": " << Number(firstFrameMs_ >= 0.0 ? firstShownCpu_ : cpu) << "}";
    return json.str();
}

bool RunStats::Write(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Json() << "\n";
    out.flush();
    if (!out) {
        error = "cannot write the stats file '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace app::game
