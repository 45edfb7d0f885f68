/*
 * Turns text into mono speech samples with eSpeak NG on one worker thread. Speak replaces the
 * waiting request and wakes the worker, which cuts the text into sentences, synthesizes them in
 * turn and queues the results for TakePiece or WaitPiece. current_ holds the id of the request
 * still wanted, 0 for none; the worker compares against it before, during and after a sentence, so
 * changing it is what stops work under way. mutex_ guards the queue, the waiting request and the
 * quit flag.
 */
#include "engine/speech/SpeechService.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>

namespace engine::speech {

namespace {

// A little slower than the synthesizer's default: the listeners are five to seven.
constexpr int kWordsPerMinute = 150;

// Read once, when Shared() builds the service; a path set after that does not reach it.
std::string& ConfiguredPath() {
    static std::string path;
    return path;
}

bool IsBlank(char c) {
    // isspace is undefined for negative values, which bytes of UTF-8 text become where char is
    // signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Trimmed(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

const char* VoiceName(SpeechLanguage language) {
    return language == SpeechLanguage::Spanish ? "es" : "en-us";
}

// The synthesizer's callback is a plain function, so it finds the service here. Set before the
// worker starts and cleared after it has joined.
SpeechService* service = nullptr;

}  // namespace

// Runs on the worker, inside espeak_ng_Synthesize. Returning 1 makes the synthesizer give up the
// sentence, 0 lets it go on.
int CollectSamples(short* samples, int count, void* /*events*/) {
    SpeechService& self = *service;
    if (!self.Current(self.synthesizing_)) return 1;  // a newer text came: stop this sentence here
    if (samples && count > 0) self.buffer_.insert(self.buffer_.end(), samples, samples + count);
    return 0;
}

namespace {
int OnSynth(short* samples, int count, espeak_EVENT* events) {
    return CollectSamples(samples, count, events);
}
}  // namespace

std::vector<std::string> SplitSentences(std::string_view text) {
    std::vector<std::string> sentences;
    std::size_t start = 0;
    // Takes the text from the last cut up to `end`. For `Hi! "Go." 3.5 km` the pieces are `Hi!`,
    // `"Go."` and `3.5 km`: the quote stays with its mark, and the point before the 5 cuts
    // nothing.
    const auto cut = [&](std::size_t end) {
        std::string piece = Trimmed(text.substr(start, end - start));
        if (!piece.empty()) sentences.push_back(std::move(piece));
        start = end;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            cut(i + 1);
            continue;
        }
        if (c != '.' && c != '!' && c != '?') continue;
        std::size_t end = i + 1;
        while (end < text.size() && (text[end] == '.' || text[end] == '!' || text[end] == '?' ||
                                     text[end] == '"' || text[end] == ')'))
            ++end;
        // "3.5" or "e.g" is not a sentence end; a mark followed by a blank or the end is.
        if (end == text.size() || IsBlank(text[end])) cut(end);
        i = end - 1;
    }
    // The tail may lack a closing mark; after a final mark it is empty and dropped.
    cut(text.size());
    return sentences;
}

void SpeechService::SetVoiceDataPath(std::string path) {
    ConfiguredPath() = std::move(path);
}

SpeechService& SpeechService::Shared() {
    static SpeechService shared(ConfiguredPath());
    return shared;
}

SpeechService::SpeechService(std::string dataPath) : dataPath_(std::move(dataPath)) {
    service = this;
    worker_ = std::thread([this] { Run(); });
}

SpeechService::~SpeechService() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        // No request has id 0, so a sentence in progress stops at its next callback and the join
        // need not wait for the whole text.
        current_ = 0;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    service = nullptr;
}

std::string SpeechService::missingReason() const {
    std::lock_guard lock(mutex_);
    return missingReason_;
}

std::uint64_t SpeechService::Speak(std::string text, SpeechLanguage language) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = ++nextId_;
        current_ = id;
        // Overwrites a request the worker has not taken yet: just the newest text waits.
        pending_ = Request{id, std::move(text), language};
        pieces_.clear();
    }
    wake_.notify_all();
    return id;
}

void SpeechService::Cancel() {
    std::lock_guard lock(mutex_);
    current_ = 0;
    pending_.reset();
    pieces_.clear();
}

std::optional<SpeechPiece> SpeechService::TakePiece() {
    std::lock_guard lock(mutex_);
    if (pieces_.empty()) return std::nullopt;
    SpeechPiece piece = std::move(pieces_.front());
    pieces_.pop_front();
    return piece;
}

std::optional<SpeechPiece> SpeechService::WaitPiece(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!ready_.wait_for(lock, timeout, [this] { return !pieces_.empty(); })) return std::nullopt;
    SpeechPiece piece = std::move(pieces_.front());
    pieces_.pop_front();
    return piece;
}

SpeechService::State SpeechService::WaitStarted() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return state_.load() != State::Starting; });
    return state_.load();
}

void SpeechService::Run() {
    const bool opened = Open();
    {
        std::lock_guard lock(mutex_);
        state_ = opened ? State::Ready : State::Missing;
    }
    ready_.notify_all();
    while (true) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
            // Quitting comes before a waiting request, which is then dropped.
            if (quit_) break;
            request = std::move(*pending_);
            // The lock ends with this block, so Speak and Cancel can get in while the sentence is
            // synthesized.
            pending_.reset();
        }
        if (opened) {
            Synthesize(request);
        } else {
            // Without voices an empty last piece still answers the request, so whoever waits for
            // its end gets one.
            Push(SpeechPiece{request.id, {}, rate_, true});
        }
    }
    if (opened) espeak_ng_Terminate();
}

bool SpeechService::Open() {
    espeak_ng_InitializePath(dataPath_.empty() ? nullptr : dataPath_.c_str());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    const bool initialized = status == ENS_OK;
    // Synchronous output delivers the samples to the callback on this thread before
    // espeak_ng_Synthesize returns.
    if (status == ENS_OK) status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status == ENS_OK) status = espeak_ng_SetVoiceByName(VoiceName(SpeechLanguage::English));
    if (status != ENS_OK) {
        char message[256] = {};
        espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
        espeak_ng_ClearErrorContext(&context);
        if (initialized) espeak_ng_Terminate();
        std::lock_guard lock(mutex_);
        // Written before Run publishes Missing, so a reader who sees that state finds the reason
        // in place.
        missingReason_ = message;
        return false;
    }
    espeak_SetSynthCallback(OnSynth);
    espeak_ng_SetParameter(espeakRATE, kWordsPerMinute, 0);
    rate_ = espeak_ng_GetSampleRate();
    return true;
}

void SpeechService::Synthesize(const Request& request) {
    // A voice the data lack (a trimmed install without Spanish) leaves the one before in charge.
    espeak_ng_SetVoiceByName(VoiceName(request.language));
    espeak_ng_SetParameter(espeakRATE, kWordsPerMinute, 0);
    const std::vector<std::string> sentences = SplitSentences(request.text);
    if (sentences.empty()) Push(SpeechPiece{request.id, {}, rate_, true});
    for (std::size_t k = 0; k < sentences.size(); ++k) {
        if (!Current(request.id)) return;
        buffer_.clear();
        synthesizing_ = request.id;
        const std::string& sentence = sentences[k];
        // The size counts the terminating zero as well.
        espeak_ng_Synthesize(sentence.c_str(), sentence.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                             nullptr, nullptr);
        // A cancelled sentence leaves a partial buffer, which must not be queued as a whole one.
        if (!Current(request.id)) return;
        SpeechPiece piece{request.id, {}, rate_, k + 1 == sentences.size()};
        piece.samples.resize(buffer_.size());
        // Dividing by 32768 maps -32768 to -1 and 16384 to 0.5; the largest sample, 32767, stays
        // just below 1.
        std::transform(buffer_.begin(), buffer_.end(), piece.samples.begin(),
                       [](short s) { return static_cast<float>(s) / 32768.0f; });
        Push(std::move(piece));
    }
    // Swapping with an empty vector gives the memory back, which clear() would keep.
    std::vector<short>().swap(buffer_);
}

void SpeechService::Push(SpeechPiece piece) {
    {
        std::lock_guard lock(mutex_);
        // Speak and Cancel change current_ and empty the queue under this same lock, so a stale
        // piece cannot slip in after them.
        if (current_.load() != piece.request) return;
        pieces_.push_back(std::move(piece));
    }
    ready_.notify_all();
}

}  // namespace engine::speech
