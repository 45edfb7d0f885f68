#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace telemetry {

// The engine's log types that the library writes.
enum class LogType { Error = 0, Warning = 2, Log = 3 };

// "Error", "Warning", "Log".
const char* LogTypeName(LogType type);

// Where on-screen rows go: the runtime log panel registers itself while it exists.
class IRuntimeLogView {
public:
    virtual ~IRuntimeLogView() = default;
    virtual void ShowMessage(const std::string& timestamp, LogType type, const std::string& message) = 0;
};

// The library's own log: every message goes to the log file (with useEventRecorderLog) and to the on-screen
// log (with showRuntimeLog), and to the engine's log. A registered secret (the API key) is replaced by
// "[redacted]" in every text before it goes anywhere.
class EventRecorderLog {
public:
    struct MissedEvent {
        std::string timestamp;
        LogType logType;
        std::string message;
    };

    static void Log(const std::string& msg) { Write(LogType::Log, msg, msg); }
    static void LogWarning(const std::string& msg) { Write(LogType::Warning, msg, msg); }
    static void LogError(const std::string& msg) { Write(LogType::Error, msg, msg); }
    static void Log(const std::string& fileMsg, const std::string& screenMsg) {
        Write(LogType::Log, fileMsg, screenMsg);
    }
    static void LogWarning(const std::string& fileMsg, const std::string& screenMsg) {
        Write(LogType::Warning, fileMsg, screenMsg);
    }
    static void LogError(const std::string& fileMsg, const std::string& screenMsg) {
        Write(LogType::Error, fileMsg, screenMsg);
    }
    // A normal-level message that the engine's log also shows by default (its other normal lines are debug
    // lines there): for the few facts a player's log should carry.
    static void LogNotice(const std::string& msg) { Write(LogType::Log, msg, msg, true); }
    static void Write(LogType type, const std::string& fileMsg, const std::string& screenMsg,
                      bool notice = false);

    // The panel takes every message held so far, in order, and later ones as they come.
    static void AttachView(IRuntimeLogView* view);
    // Closes the log file too, as the panel's end does.
    static void DetachView(IRuntimeLogView* view);
    static bool HasView();

    // True once the log file is open.
    static bool Initialized();
    // The open log file, or "" before the first message.
    static std::string LogFilePath();
    // Messages for a panel that does not exist yet: the newest RuntimeLogMaxMessages, which is all a panel
    // can show.
    static const std::deque<MissedEvent>& MissedEventHackList();

    static void SetSecret(std::string secret);
    static std::string Redact(std::string text);

    // Closes the file and forgets held messages, the secret and the view (tests, start-up).
    static void Reset();
};

}  // namespace telemetry
