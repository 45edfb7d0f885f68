#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::speech {

enum class SpeechLanguage { English, Spanish };

// One sentence of speech, synthesized: mono samples in [-1, 1].
struct SpeechPiece {
    std::uint64_t request = 0;
    std::vector<float> samples;
    int frequency = 22050;
    // The request's last piece (it may be empty when the text had nothing to say).
    bool last = false;
};

// Splits a text into sentences, each with its closing marks, blanks trimmed; empty pieces dropped. A text
// without a sentence end is one sentence.
std::vector<std::string> SplitSentences(std::string_view text);

// Text to speech, offline, on the game's one worker thread. The synthesizer keeps one state for the whole
// process, so there is one service: it starts with its first use, opens the voice data on the worker (so
// the frame that asks never waits for it) and synthesizes one request at a time, a sentence a piece, so
// the first sentence can sound while the rest is being made. A new request cancels the one before, also
// in the middle of a sentence. Pieces wait for the main thread in a queue; nothing here touches the engine.
class SpeechService {
public:
    enum class State { Starting, Ready, Missing };

    // Where the voice data are, for the service not started yet; empty (the default) is the system's.
    static void SetVoiceDataPath(std::string path);
    static SpeechService& Shared();

    State state() const { return state_.load(); }
    // Why the voice data could not be opened; empty unless the state is Missing.
    std::string missingReason() const;

    // Starts synthesizing text in that language; any earlier request ends. Returns the request's id.
    std::uint64_t Speak(std::string text, SpeechLanguage language);
    // Ends the current request; its pieces still queued are dropped.
    void Cancel();
    // The next finished piece of the current request, if one is ready; never waits.
    std::optional<SpeechPiece> TakePiece();
    // The same, waiting up to `timeout` for one (tests and benchmarks).
    std::optional<SpeechPiece> WaitPiece(std::chrono::milliseconds timeout);
    // Waits until the voice data are open or known missing.
    State WaitStarted();

    ~SpeechService();
    SpeechService(const SpeechService&) = delete;
    SpeechService& operator=(const SpeechService&) = delete;

private:
    struct Request {
        std::uint64_t id = 0;
        std::string text;
        SpeechLanguage language = SpeechLanguage::English;
    };

    explicit SpeechService(std::string dataPath);
    void Run();
    bool Open();
    void Synthesize(const Request& request);
    void Push(SpeechPiece piece);
    bool Current(std::uint64_t id) const { return current_.load() == id; }
    friend int CollectSamples(short* samples, int count, void* events);

    const std::string dataPath_;
    std::atomic<State> state_{State::Starting};
    std::atomic<std::uint64_t> current_{0};
    std::uint64_t nextId_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ready_;
    std::optional<Request> pending_;
    std::deque<SpeechPiece> pieces_;
    std::string missingReason_;
    bool quit_ = false;
    int rate_ = 22050;
    // Set only by the worker while a sentence is being synthesized.
    std::vector<short> buffer_;
    std::uint64_t synthesizing_ = 0;
    std::thread worker_;
};

}  // namespace engine::speech
