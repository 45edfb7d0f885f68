/*
 * Passes each message to up to three places: the engine's log, a text file and an on-screen view.
 * Write is the centre: it redacts first, then forwards to the engine, and uses the file and the
 * screen only if loaded settings enable them. The file is opened by the first message that needs
 * it, and screen messages are held in a bounded queue until AttachView supplies a view. The state
 * is shared and has no lock.
 */
#include "telemetry/runtime/EventRecorderLog.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/os/WallClock.h"
#include "engine/storage/PersistentData.h"
#include "telemetry/runtime/EventRecorderSettings.h"

namespace telemetry {

namespace {

struct LogState {
    std::ofstream file;
    std::string filePath;
    bool initialized = false;
    bool fileFailed = false;
    IRuntimeLogView* view = nullptr;
    std::deque<EventRecorderLog::MissedEvent> missed;
    std::string secret;
};

LogState& State() {
    static LogState state;
    return state;
}

// Changes only ASCII letters, so the result does not depend on the locale.
std::string Upper(const char* text) {
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return upper;
}

std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// "yyyy-M-dd--HH-mm-ss": the month without a leading zero.
std::string LogFileStamp(const engine::os::CivilTime& local) {
    // For month 7, day 3, at 9:05:07, the part after the year is "7-03--09-05-07".
    return std::to_string(local.year) + "-" + std::to_string(local.month) + "-" + TwoDigits(local.day) +
           "--" + TwoDigits(local.hour) + "-" + TwoDigits(local.minute) + "-" + TwoDigits(local.second);
}

void OpenFile(LogState& state) {
    // After one failure no further attempt is made until Reset, which keeps the warning from
    // repeating with every message.
    if (state.initialized || state.fileFailed) return;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(engine::PersistentDataPath()) / EventRecorderConstants::LogDirPath;
    std::error_code error;
    // A failure here is not checked separately, because it shows up as a failed open below.
    fs::create_directories(dir, error);
    const fs::path path = dir / (std::string(EventRecorderConstants::LogFilePrefix) +
                                 LogFileStamp(engine::os::WallClock::LocalNow()) + ".txt");
    // Append mode keeps earlier lines if the log is closed and opened again within the same
    // second, when the name is the same.
    state.file.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!state.file) {
        // Logged once; the library carries on without its file.
        state.fileFailed = true;
        engine::Log::Warning("EventRecorder: cannot open the log file " + path.string());
        return;
    }
    state.filePath = path.string();
    state.initialized = true;
}

void ForwardToEngine(LogType type, const std::string& text, bool notice) {
    const std::string line = "EventRecorder: " + text;
    switch (type) {
        case LogType::Error:
            engine::Log::Error(line);
            break;
        case LogType::Warning:
            engine::Log::Warning(line);
            break;
        case LogType::Log:
            // Normal messages go out at debug level unless marked as a notice; warnings and errors
            // ignore the flag.
            engine::Log::Write(notice ? engine::LogLevel::Info : engine::LogLevel::Debug, line);
            break;
    }
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            break;
    }
    return "Log";
}

void EventRecorderLog::Write(LogType type, const std::string& fileMsgIn, const std::string& screenMsgIn,
                             bool notice) {
    LogState& state = State();
    const std::string fileMsg = Redact(fileMsgIn);
    const std::string timestamp =
        engine::os::FormatCivilTime(engine::os::WallClock::UtcNow(), EventRecorderConstants::TimeStampFormat);
    ForwardToEngine(type, fileMsg, notice);

    // Peek rather than GetInstance, so logging never triggers loading the settings. Until they are
    // loaded, messages reach only the engine's log.
    const auto settings = EventRecorderSettingsSO::Peek();
    if (settings && settings->useEventRecorderLog) {
        OpenFile(state);
        if (state.initialized) {
            state.file << timestamp << " | [" << Upper(LogTypeName(type)) << "] | " << fileMsg << '\n';
            // Flushed per line so that the last messages before a crash of the process are not
            // left in the stream's buffer.
            state.file.flush();
        }
    }
    if (settings && settings->showRuntimeLog) {
        const std::string screenMsg = Redact(screenMsgIn);
        if (state.view != nullptr) {
            state.view->ShowMessage(timestamp, type, screenMsg);
        } else {
            state.missed.push_back({timestamp, type, screenMsg});
            // At most one message is added per call, so dropping a single oldest one is enough to
            // keep the limit.
            if (state.missed.size() > static_cast<std::size_t>(EventRecorderConstants::RuntimeLogMaxMessages))
                state.missed.pop_front();
        }
    }
}

void EventRecorderLog::AttachView(IRuntimeLogView* view) {
    LogState& state = State();
    state.view = view;
    if (view == nullptr) return;
    // The queue is emptied before the view is called. If ShowMessage logs something itself, that
    // message goes directly to the view, which is already set, and does not alter the queue being
    // iterated.
    auto missed = std::move(state.missed);
    state.missed.clear();
    for (const auto& event : missed) view->ShowMessage(event.timestamp, event.logType, event.message);
}

void EventRecorderLog::DetachView(IRuntimeLogView* view) {
    LogState& state = State();
    // Only the current view can detach: if B was attached after A, a late detach by A leaves B and
    // the file alone.
    if (state.view != view) return;
    state.view = nullptr;
    state.file.close();
    // Lets the next message open a file again, under a name with a new time stamp.
    state.initialized = false;
}

bool EventRecorderLog::HasView() {
    return State().view != nullptr;
}

bool EventRecorderLog::Initialized() {
    return State().initialized;
}

std::string EventRecorderLog::LogFilePath() {
    return State().filePath;
}

const std::deque<EventRecorderLog::MissedEvent>& EventRecorderLog::MissedEventHackList() {
    return State().missed;
}

void EventRecorderLog::SetSecret(std::string secret) {
    State().secret = std::move(secret);
}

std::string EventRecorderLog::Redact(std::string text) {
    const std::string& secret = State().secret;
    // Without a registered secret there is nothing to replace, and searching for an empty text
    // would match at every position.
    if (secret.empty()) return text;
    // The search resumes 10 characters on, the length of "[redacted]". A secret such as "red" is
    // thus not found again inside its own replacement, which would loop forever.
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 10))
        text.replace(at, secret.size(), "[redacted]");
    return text;
}

void EventRecorderLog::Reset() {
    LogState& state = State();
    state.file.close();
    state.filePath.clear();
    state.initialized = false;
    state.fileFailed = false;
    state.view = nullptr;
    state.missed.clear();
    state.secret.clear();
}

}  // namespace telemetry
