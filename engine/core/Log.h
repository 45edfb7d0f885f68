#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// One line of text per call. The default sink writes "[level] message" to standard error;
// tests and the telemetry log install their own.
using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Lines below the minimum level are dropped before they reach the sink.
    static void Write(LogLevel level, std::string_view message);

    // Installs a sink and returns the previous one; an empty sink restores the default.
    static LogSink SetSink(LogSink sink);
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
};

// While it lives, lines written on the thread that made it go to its own sink instead of the shared one
// (which belongs to the main thread and takes no lock): for a worker thread. An empty sink drops them.
class ScopedThreadLogSink {
public:
    explicit ScopedThreadLogSink(LogSink sink);
    ~ScopedThreadLogSink();
    ScopedThreadLogSink(const ScopedThreadLogSink&) = delete;
    ScopedThreadLogSink& operator=(const ScopedThreadLogSink&) = delete;

private:
    LogSink sink_;
    LogSink* previous_;
};

// Captures every line written while it lives and restores the previous sink afterwards.
class ScopedLogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    // True when some captured line contains the fragment.
    bool Contains(std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    LogSink previous_;
    LogLevel previousLevel_;
};

}  // namespace engine
