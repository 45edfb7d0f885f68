#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace app::game {

// What `wumpets --stats FILE` writes at exit, as one JSON object: how long the first frame took from the
// process start, what each frame cost the main thread, the process's CPU over the run and its memory.
// Besides the asked figures: "presentedFrames" (frames shown), "maxFrameMs", "maxLaterFrameMs" (the
// longest frame after the first), "settledCpuPercent" (CPU from 6 s after the first frame on, once fade-ins,
// title cards and the welcome banner are over), "pictureMiB" (pixels of pictures held in memory),
// "pictureGpuMiB" (their GPU copies, which a software driver keeps in memory too), "mainCpuMsPerFrame" (the
// main thread's own CPU per frame, without what it waits for), "meanWorldDraws" (world draw calls per shown
// frame), "sceneRss" (the resident memory half a second after each scene came in, to see growth over a long
// game; with it where it lies: "anonMiB" and "fileMiB", the process's own pages and mapped files, "heapMiB"
// and "heapFreeMiB", what the allocator hands out and what it holds free, and "gpuPictures" and
// "gpuPictureMiB", the GPU copies of pictures held) and, last, "pictures" (the GPU copies by set: a frame
// set's frames count as one line, largest first).
class RunStats {
public:
    // One frame of the main loop: the main thread's work for it (not the wait for the next frame) and
    // whether it was shown.
    void FrameDone(double workSeconds, bool presented, int worldDraws = 0);
    // A scene has come in and settled: its name and the resident memory now go into "sceneRss".
    void SceneLoaded(const std::string& scene);

    // The figures so far, sampled now: {"firstFrameMs":…, "frames":…, …}.
    std::string Json() const;
    // Writes Json() and a newline to path; false (with why) when the file cannot be written.
    bool Write(const std::string& path, std::string& error) const;

    // Milliseconds from the game's own start (its statics being set up, before main) to `when`.
    static double MillisecondsSinceStart(std::chrono::steady_clock::time_point when);
    static std::chrono::steady_clock::time_point GameStarted();
    // User plus system CPU seconds of every thread of this process.
    static double CpuSeconds();

private:
    double firstFrameMs_ = -1.0;
    std::int64_t presented_ = 0;
    std::vector<double> frameMs_;
    // The process CPU and wall time once the first frame is shown, and once the scene has settled (its
    // fade-in and title card over), so the steady state can be told apart from the start-up.
    static constexpr double kSettleSeconds = 6.0;
    std::chrono::steady_clock::time_point firstShown_;
    double firstShownCpu_ = 0.0;
    bool settled_ = false;
    std::chrono::steady_clock::time_point settledAt_;
    double settledCpu_ = 0.0;
    struct SceneFigures {
        std::string scene;
        double rss = 0.0, anon = 0.0, file = 0.0, heap = 0.0, heapFree = 0.0, gpuPictures = 0.0;
        std::size_t pictures = 0;
    };
    std::vector<SceneFigures> sceneRss_;
    double mainCpuStart_ = -1.0;
    double mainCpuLast_ = 0.0;
    std::int64_t worldDraws_ = 0;
};

}  // namespace app::game
