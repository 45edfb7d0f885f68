/*
 * Collects timing, CPU and memory figures while the game runs and turns them into one JSON object.
 * FrameDone and SceneLoaded store samples as they come; Json works out the mean, the 95th
 * percentile and the percentages from them and reads the current memory and CPU itself, so two
 * calls can differ. The settled CPU figure stays 0 until a FrameDone call comes at least
 * kSettleSeconds after the first shown frame.
 */
#include "app/game/RunStats.h"

#include <malloc.h>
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
    // JSON has no way to write infinity or NaN, so such a value becomes null.
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        // Control characters are dropped, not escaped, so a line break in a name disappears. The
        // cast matters where char is signed: without it the bytes of a non-ASCII UTF-8 letter
        // would compare as negative and be lost too.
        if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
    }
    return out + "\"";
}

// The set a picture belongs to: a frame ("Wumpets/Happy/Idle/03") counts under its folder, any other
// picture on its own.
std::string SetOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos || slash + 1 == name.size()) return name;
    // One character that is no digit keeps the full name: "A/B2" stays "A/B2", while "A/02"
    // becomes "A".
    for (std::size_t i = slash + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return name;
    return name.substr(0, slash);
}

std::string PictureSets() {
    struct Set {
        std::string name;
        std::string size;
        int count = 0;
        std::size_t bytes = 0;
    };
    std::vector<Set> sets;
    for (const engine::render::HeldPicture& picture : engine::render::GlTextureCache::Held()) {
        const std::string name = SetOf(picture.name);
        // Only the last set is compared, so a folder's frames share one line only where Held()
        // lists them next to one another.
        if (sets.empty() || sets.back().name != name) sets.push_back({name, {}, 0, 0});
        Set& set = sets.back();
        const std::string size = std::to_string(picture.width) + "x" + std::to_string(picture.height);
        // A set keeps its size text while its pictures agree. After the first that differs it
        // stays "mixed", since no width and height text equals that word.
        if (set.size.empty())
            set.size = size;
        else if (set.size != size)
            set.size = "mixed";
        ++set.count;
        set.bytes += picture.bytes;
    }
    // Stable, so sets of equal bytes keep the order in which Held() gave them.
    std::stable_sort(sets.begin(), sets.end(), [](const Set& a, const Set& b) { return a.bytes > b.bytes; });
    std::string json = "[";
    for (const Set& set : sets) {
        if (json.size() > 1) json += ", ";
        json += "{\"set\": " + Quoted(set.name) + ", \"size\": " + Quoted(set.size) +
                ", \"count\": " + std::to_string(set.count) +
                ", \"setMiB\": " + Number(static_cast<double>(set.bytes) / kMiB) + "}";
    }
    return json + "]";
}

}  // namespace

double RunStats::MillisecondsSinceStart(Clock::time_point when) {
    // Clamped at 0, which also keeps a recorded first frame apart from the -1 that firstFrameMs_
    // holds before one is shown.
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

void RunStats::SceneLoaded(const std::string& scene) {
    const struct mallinfo2 heap = ::mallinfo2();
    SceneFigures m;
    m.scene = scene;
    m.rss = engine::os::ResidentMiB();
    m.anon = engine::os::ResidentAnonMiB();
    m.file = engine::os::ResidentFileMiB();
    // Blocks from the system's own pages (hblkhd) are handed out as they are; the arenas' free chunks
    // (fordblks) are what holes and untrimmed tops keep.
    m.heap = static_cast<double>(heap.uordblks + heap.hblkhd) / kMiB;
    m.heapFree = static_cast<double>(heap.fordblks) / kMiB;
    // In SceneFigures gpuPictures is a size in MiB and pictures is the count; Json writes them as
    // "gpuPictureMiB" and "gpuPictures".
    m.gpuPictures = static_cast<double>(engine::render::GlTextureCache::totalGpuBytes()) / kMiB;
    m.pictures = engine::render::GlTextureCache::Held().size();
    sceneRss_.push_back(std::move(m));
}

namespace {
double ThreadCpuSeconds() {
    // This clock belongs to the calling thread, so the difference FrameDone builds on makes sense
    // only when the same thread calls it each time.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
}  // namespace

void RunStats::FrameDone(double workSeconds, bool presented, int worldDraws) {
    frameMs_.push_back(workSeconds * 1000.0);
    // Counted from the first frame's end, so that start-up is left out.
    mainCpuLast_ = ThreadCpuSeconds();
    if (mainCpuStart_ < 0.0) mainCpuStart_ = mainCpuLast_;
    if (presented) worldDraws_ += worldDraws;
    // firstFrameMs_ guards firstShown_, which holds no real time until a frame has been shown. The
    // test stands before the return below, so a frame that was not shown can settle the run too.
    // The mark is taken at a frame's end: if frames end at 5.9 s and 6.3 s, the settled span
    // starts at 6.3 s.
    if (firstFrameMs_ >= 0.0 && !settled_ && Seconds(Clock::now() - firstShown_) >= kSettleSeconds) {
        settled_ = true;
        settledAt_ = Clock::now();
        settledCpu_ = CpuSeconds();
    }
    // A frame that was not shown still counts in the frame times above, but not in the shown
    // frames or their world draws.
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
    // The CPU time of all threads is summed, so this can pass 100: 6 CPU seconds over 4 s of wall
    // time give 150.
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
        // Sorted as a copy: frameMs_ must stay in time order, because maxLater skips the first
        // frame by its position.
        std::vector<double> sorted = frameMs_;
        std::sort(sorted.begin(), sorted.end());
        // The rank counts from 1 and is then made an index: 50 frames give ceil(47.5) = 48, so
        // index 47; a single frame gives index 0.
        const auto at = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(sorted.size()))) - 1;
        p95 = sorted[std::min(at, sorted.size() - 1)];
    }
    const double maxFrame = frameMs_.empty() ? 0.0 : *std::max_element(frameMs_.begin(), frameMs_.end());
    // The first frame builds the scene; a stall after it is what a player sees as a hitch.
    const double maxLater =
        frameMs_.size() < 2 ? 0.0 : *std::max_element(frameMs_.begin() + 1, frameMs_.end());
    std::ostringstream json;
    // With no frame shown yet, the -1 marker is written as 0 and startupCpuSeconds is the CPU used
    // so far. mainCpuMsPerFrame divides by one less than the frames because its start is read at
    // the end of the first: 101 frames span 100 intervals.
    json << "{\"firstFrameMs\": " << Number(std::max(firstFrameMs_, 0.0))
         << ", \"frames\": " << frameMs_.size() << ", \"presentedFrames\": " << presented_
         << ", \"meanFrameMs\": " << Number(mean) << ", \"p95FrameMs\": " << Number(p95)
         << ", \"maxFrameMs\": " << Number(maxFrame) << ", \"maxLaterFrameMs\": " << Number(maxLater)
         << ", \"mainCpuMsPerFrame\": "
         << Number(frameMs_.size() < 2
                       ? 0.0
                       : (mainCpuLast_ - mainCpuStart_) * 1000.0 / static_cast<double>(frameMs_.size() - 1))
         << ", \"meanWorldDraws\": "
         << Number(presented_ > 0 ? static_cast<double>(worldDraws_) / static_cast<double>(presented_) : 0.0)
         << ", \"cpuPercent\": " << Number(cpuPercent)
         << ", \"settledCpuPercent\": " << Number(settledPercent)
         << ", \"rssMiB\": " << Number(engine::os::ResidentMiB())
         << ", \"peakRssMiB\": " << Number(engine::os::PeakResidentMiB())
         << ", \"pictureMiB\": " << Number(static_cast<double>(engine::Texture2D::bytesInMemory()) / kMiB)
         << ", \"pictureGpuMiB\": "
         << Number(static_cast<double>(engine::render::GlTextureCache::totalGpuBytes()) / kMiB)
         << ", \"startupCpuSeconds\": " << Number(firstFrameMs_ >= 0.0 ? firstShownCpu_ : cpu)
         << ", \"sceneRss\": [";
    for (std::size_t i = 0; i < sceneRss_.size(); ++i)
        json << (i == 0 ? "" : ", ") << "{\"scene\": " << Quoted(sceneRss_[i].scene)
             << ", \"sceneRssMiB\": " << Number(sceneRss_[i].rss)
             << ", \"anonMiB\": " << Number(sceneRss_[i].anon)
             << ", \"fileMiB\": " << Number(sceneRss_[i].file)
             << ", \"heapMiB\": " << Number(sceneRss_[i].heap)
             << ", \"heapFreeMiB\": " << Number(sceneRss_[i].heapFree)
             << ", \"gpuPictures\": " << sceneRss_[i].pictures
             << ", \"gpuPictureMiB\": " << Number(sceneRss_[i].gpuPictures) << "}";
    json << "], \"pictures\": " << PictureSets() << "}";
    return json.str();
}

bool RunStats::Write(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Json() << "\n";
    // Flushed before the test, so that a write failing only when the buffer goes out is noticed as
    // well.
    out.flush();
    if (!out) {
        error = "cannot write the stats file '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace app::game
