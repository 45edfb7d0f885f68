/*
 * Sends a log line to one sink: the calling thread's own if it has one, otherwise the shared sink
 * after the minimum-level check. The shared sink and level are process-wide and take no lock. The
 * two scoped classes put a sink in place when built and bring the former one back when destroyed,
 * so nested ones must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

void DefaultSink(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
}

LogSink& CurrentSink() {
    // Built on first use, so logging from another file's static initializer already finds a sink.
    static LogSink sink = DefaultSink;
    return sink;
}

// The sink of the calling thread's ScopedThreadLogSink, when one lives.
thread_local LogSink* threadSink = nullptr;

LogLevel& CurrentMinimum() {
    static LogLevel level = LogLevel::Info;
    return level;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    // The minimum level is not applied to a thread's own sink.
    if (threadSink != nullptr) {
        if (*threadSink) (*threadSink)(level, message);
        return;
    }
    if (level < CurrentMinimum()) return;
    CurrentSink()(level, message);
}

LogSink Log::SetSink(LogSink sink) {
    // The move leaves the stored sink unspecified; the next line assigns a callable one, so Write
    // needs no empty check.
    LogSink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : LogSink(DefaultSink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    CurrentMinimum() = level;
}
LogLevel Log::MinimumLevel() {
    return CurrentMinimum();
}

ScopedThreadLogSink::ScopedThreadLogSink(LogSink sink) : sink_(std::move(sink)), previous_(threadSink) {
    threadSink = &sink_;
}

ScopedThreadLogSink::~ScopedThreadLogSink() {
    threadSink = previous_;
}

ScopedLogCapture::ScopedLogCapture() : previousLevel_(Log::MinimumLevel()) {
    // The sink holds this object's address, so the destructor must replace it before lines_ goes.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back(Line{level, std::string(text)});
    });
    Log::SetMinimumLevel(LogLevel::Debug);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::SetSink(std::move(previous_));
    Log::SetMinimumLevel(previousLevel_);
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t ScopedLogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& line : lines_) n += line.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
