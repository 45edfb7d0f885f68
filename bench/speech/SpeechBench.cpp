// Read-aloud: how soon a tapped speaker is heard, what the main thread pays per frame while speech is
// made and played, and what narration adds to resident memory. Each benchmark pins the process to two
// cores (the first two it may use), the smallest tablet the game aims at, so the speech worker and the
// main thread share them as they would there.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/openal/AudioDevice.h"
#include "engine/backend/MakeHost.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/os/ProcessMemory.h"
#include "engine/speech/Narrator.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::speech::Narrator;
using engine::speech::SpeechLanguage;

// A hint of twenty words in two sentences, as the level records carry them.
constexpr const char* kHint =
    "Tap the Wumpet and draw a path to the lost friend. Then go on to the glowing portal and press Play.";
constexpr const char* kLongText =
    "Hold a path square to add a drop point. There a Wumpet puts down what it carries. Drop water on fire to "
    "put it out. Drop a rock in the water to cross it. Take turns where paths cross, so nobody bumps!";
constexpr auto kFrame = std::chrono::microseconds(16667);

int PinToTwoCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        CPU_SET(cpu, &two);
        ++taken;
    }
    return sched_setaffinity(0, sizeof two, &two) == 0 ? taken : CPU_COUNT(&allowed);
}

// The game's frame loop without a window: the narrator on the headless runtime, the sound through OpenAL's
// null device, so a clip handed to the source is really uploaded to the mixer.
struct Stage {
    engine::Runtime runtime;
    std::unique_ptr<engine::Host> host = engine::MakeHost(runtime, engine::HostOptions::Headless());
    engine::audio::openal::AudioDevice device{&runtime};
    Narrator* narrator = nullptr;

    Stage() {
        narrator = Narrator::Instance();
        engine::speech::SpeechService::Shared().WaitStarted();
    }
    ~Stage() { runtime.Clear(); }

    // One frame, then sleeps out the rest of a sixtieth of a second; answers the frame's own time and
    // when it ended.
    double Frame(Clock::time_point& next, Clock::time_point* ended = nullptr) {
        const auto start = Clock::now();
        runtime.RunFrame();
        const auto end = Clock::now();
        if (ended) *ended = end;
        next += kFrame;
        std::this_thread::sleep_until(next);
        return std::chrono::duration<double, std::milli>(end - start).count();
    }
};

// Quiet logs, the mixer's null device and two cores; answers how many cores the process runs on.
int Prepare() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    return PinToTwoCores();
}

// First: nothing else in the process has touched the synthesizer yet.
void BM_NarrationResidentMemory(benchmark::State& state) {
    const int cores = Prepare();
    for (auto _ : state) {
        engine::Runtime runtime;
        const auto host = engine::MakeHost(runtime, engine::HostOptions::Headless());
        engine::audio::openal::AudioDevice device{&runtime};
        runtime.RunFrame();
        const double before = engine::os::ResidentMiB();
        Narrator* narrator = Narrator::Instance();
        engine::speech::SpeechService::Shared().WaitStarted();
        Clock::time_point next = Clock::now();
        for (SpeechLanguage language : {SpeechLanguage::English, SpeechLanguage::Spanish}) {
            narrator->Speak(language == SpeechLanguage::English
                                ? kLongText
                                : "Deja caer agua sobre el fuego para apagarlo. "
                                  "Lleva a cada amigo perdido al portal.",
                            language);
            while (narrator->speaking()) {
                runtime.RunFrame();
                next += kFrame / 8;  // eight times faster than real time: the same work, sooner
                std::this_thread::sleep_until(next);
            }
        }
        state.counters["extra_MiB"] = engine::os::ResidentMiB() - before;
        state.counters["peak_MiB"] = engine::os::PeakResidentMiB();
        runtime.Clear();
    }
    state.counters["cores"] = cores;
}
BENCHMARK(BM_NarrationResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// From the tap on a speaker button (Speak) to the first sentence's clip handed to the mixer, with the game
// running its frames at 60 per second meanwhile.
void BM_TapToFirstBuffer(benchmark::State& state) {
    const int cores = Prepare();
    Stage stage;
    double worst = 0.0;
    for (auto _ : state) {
        Clock::time_point next = Clock::now();
        const int played = stage.narrator->piecesPlayed();
        const auto tap = Clock::now();
        stage.narrator->Speak(kHint, SpeechLanguage::English);
        // The tap comes in a frame's update; the rest of that frame and the following ones count.
        Clock::time_point queued = tap;
        while (stage.narrator->piecesPlayed() == played) stage.Frame(next, &queued);
        const double ms = std::chrono::duration<double, std::milli>(queued - tap).count();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
        stage.narrator->Stop();
        stage.Frame(next);
    }
    state.counters["worst_ms"] = worst;
    state.counters["cores"] = cores;
}
BENCHMARK(BM_TapToFirstBuffer)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The worker alone: from the request to the hint's first sentence synthesized, ready for the next frame.
void BM_FirstSentenceSynthesized(benchmark::State& state) {
    const int cores = Prepare();
    engine::speech::SpeechService& speech = engine::speech::SpeechService::Shared();
    speech.WaitStarted();
    double seconds = 0.0;
    for (auto _ : state) {
        speech.Speak(kHint, SpeechLanguage::English);
        auto piece = speech.WaitPiece(std::chrono::seconds(5));
        if (!piece || piece->samples.empty()) {
            state.SkipWithError("no speech came");
            break;
        }
        seconds = static_cast<double>(piece->samples.size()) / piece->frequency;
        speech.Cancel();
    }
    state.counters["speech_s"] = seconds;
    state.counters["cores"] = cores;
}
BENCHMARK(BM_FirstSentenceSynthesized)->Unit(benchmark::kMillisecond);

// The main thread's frames while a long text is synthesized and read through to its end.
void BM_FramesWhileSpeaking(benchmark::State& state) {
    const int cores = Prepare();
    Stage stage;
    double worst = 0.0;
    for (auto _ : state) {
        Clock::time_point next = Clock::now();
        stage.narrator->Speak(kLongText, SpeechLanguage::English);
        double total = 0.0;
        int frames = 0;
        while (stage.narrator->speaking()) {
            const double ms = stage.Frame(next);
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
        }
        state.SetIterationTime(total / 1000.0 / std::max(frames, 1));
        state.counters["frames"] = frames;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["cores"] = cores;
}
BENCHMARK(BM_FramesWhileSpeaking)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
