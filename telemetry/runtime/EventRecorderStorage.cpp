/*
 * Collects events per user in memory, appends them to that user's files and gives them back as a
 * JSON array for posting. StoreEvent fills a buffer, WriteBuffersToDisk moves it to the backlog
 * and queues the user with EventPoster, and TryGetPostingSnapshot reads what to send. After a
 * post, ClearPostedBacklog cuts off just the posted text and EndPosting removes the note of the
 * post in flight. Buffers and pending users live in one static state without a lock.
 */
#include "telemetry/runtime/EventRecorderStorage.h"

#include <algorithm>
#include <filesystem>

#include "engine/resources/FileRead.h"
#include "engine/storage/PersistentData.h"
#include "telemetry/runtime/EventFiles.h"
#include "telemetry/runtime/EventPoster.h"
#include "telemetry/runtime/EventRecorderLog.h"
#include "telemetry/runtime/EventRecorderSettings.h"

namespace telemetry {

namespace fs = std::filesystem;

namespace {

// A buffer's entry stays in the map, empty, after it is written, so the updated set and not the
// map tells who has events waiting.
struct StorageState {
    std::map<engine::Guid, std::string> buffers;
    std::set<engine::Guid> updated;
};

StorageState& State() {
    static StorageState state;
    return state;
}

fs::path DataDir() {
    return fs::path(engine::PersistentDataPath());
}

enum class FileKind { Backlog, Permalog };

// Reads one event file for posting; a damaged one is moved aside.
bool ReadForPosting(const engine::Guid& userId, FileKind kind, std::string& arrayText,
                    std::string& fileText) {
    // arrayText stays empty on every false return, but fileText may already hold the raw text of
    // an empty or damaged file.
    arrayText.clear();
    fileText.clear();
    const bool backlog = kind == FileKind::Backlog;
    const std::string id = userId.ToString();
    const std::string path = backlog ? EventRecorderStorage::GetBacklogFilePath(userId)
                                     : EventRecorderStorage::GetPermalogFilePath(userId);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        EventRecorderLog::LogError(id + (backlog ? " | No backlog found!" : " | No Permalog found!"));
        return false;
    }
    std::string error;
    const std::uintmax_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
    // file_size returns the largest possible value when it fails, so without the ec check a failed
    // query would look like an oversized file. Anything but a regular file counts as size 0 and is
    // left to the read below.
    if (!ec && size > kMaxEventFileBytes) {
        // Too large to post in one piece, it would be read and refused at every start: it goes aside.
        const std::string moved = MoveAside(path, error);
        EventRecorderLog::LogError(id + " | " + (backlog ? "Backlog" : "Permalog") + " larger than " +
                                   engine::SizeText(kMaxEventFileBytes) + " " +
                                   (moved.empty() ? "left in place: " + error : "moved aside to " + moved));
        return false;
    }
    if (!ReadWholeFile(path, fileText, error)) {
        EventRecorderLog::LogError(id + " | Could not read " + path + ": " + error);
        return false;
    }
    const EventFileText read = ReadEventFileText(fileText);
    // No log line here: InitUserDir creates empty files, so an empty one is a normal state.
    if (read.kind == EventFileText::Kind::Empty) return false;
    if (read.kind == EventFileText::Kind::Damaged) {
        const std::string moved = MoveAside(path, error);
        EventRecorderLog::LogError(id + " | Damaged " + (backlog ? "backlog" : "permalog") + " (" +
                                   read.problem + ") " +
                                   (moved.empty() ? "left in place: " + error : "moved aside to " + moved));
        return false;
    }
    arrayText = read.arrayText;
    EventRecorderLog::Log(id + (backlog ? " | Backlog found" : " | Permalog found"));
    return true;
}

}  // namespace

// Gives "User_" plus the id under the data directory. GetAllSavedUserIds takes the id back out of
// this name, so the two must change together.
std::string EventRecorderStorage::GetUserDirPath(const engine::Guid& userId) {
    return (DataDir() / (std::string(EventRecorderConstants::UserDirPrefix) +
                         EventRecorderConstants::UserDirSeparator + userId.ToString()))
        .string();
}

std::string EventRecorderStorage::GetBacklogFilePath(const engine::Guid& userId) {
    return (fs::path(GetUserDirPath(userId)) /
            (std::string(EventRecorderConstants::BacklogFilePrefix) + userId.ToString() + ".json"))
        .string();
}

std::string EventRecorderStorage::GetPermalogFilePath(const engine::Guid& userId) {
    return (fs::path(GetUserDirPath(userId)) /
            (std::string(EventRecorderConstants::PermalogFilePrefix) + userId.ToString() + ".json"))
        .string();
}

bool EventRecorderStorage::InitUserDir(const engine::Guid& userId) {
    std::error_code ec;
    fs::create_directories(GetUserDirPath(userId), ec);
    if (ec) {
        EventRecorderLog::LogError(userId.ToString() +
                                   " | Could not create the user folder: " + ec.message());
        return false;
    }
    bool ok = true;
    // Both files are made, even with permalogs switched off, and a failure on one does not stop
    // the other.
    for (const std::string& path : {GetBacklogFilePath(userId), GetPermalogFilePath(userId)}) {
        std::string error;
        if (!fs::exists(path, ec) && !AppendToFile(path, "", error)) {
            EventRecorderLog::LogError(userId.ToString() + " | Could not create " + path + ": " + error);
            ok = false;
        }
    }
    return ok;
}

void EventRecorderStorage::StoreEvent(const engine::Guid& userId, const std::string& json) {
    // A folder that cannot be made now is tried again when the buffer is written.
    InitUserDir(userId);
    StorageState& state = State();
    state.updated.insert(userId);
    // Each event ends in a comma and a line break, so buffers can be appended to a file without
    // reading it first. Two events are stored as {"a":1}, and {"b":2}, on two lines; the file is
    // therefore no JSON array until ReadEventFileText makes one of it.
    state.buffers[userId] += json + ",\n";
}

bool EventRecorderStorage::BuffersReady() {
    return !State().updated.empty();
}

void EventRecorderStorage::WriteBuffersToDisk() {
    EventRecorderLog::Log("Writing Buffers...");
    StorageState& state = State();
    const auto settings = EventRecorderSettingsSO::Peek();
    const bool permanently = settings && settings->storeEventsPermanently;
    // Users whose backlog write failed are gathered in a second set, because erasing from the set
    // being walked would invalidate the loop. They keep their buffer and are tried again on the
    // next call.
    std::set<engine::Guid> stillPending;
    for (const engine::Guid& userId : state.updated) {
        std::string& buffer = state.buffers[userId];
        const std::string id = userId.ToString();
        std::string error;
        if (!InitUserDir(userId) || !AppendToFile(GetBacklogFilePath(userId), buffer, error)) {
            // When InitUserDir fails it has logged the reason itself and error is still empty.
            if (!error.empty()) EventRecorderLog::LogError(id + " | Could not write the backlog: " + error);
            stillPending.insert(userId);
            continue;
        }
        // A permalog failure is only logged: keeping the buffer for another try would put the same
        // events into the backlog twice.
        if (permanently && !AppendToFile(GetPermalogFilePath(userId), buffer, error)) {
            EventRecorderLog::LogError(id + " | Could not write the permalog: " + error);
        }
        // Queued only after the append succeeded, so the poster finds the events on disk.
        EventPoster::QueueBacklogForPost(userId);
        buffer.clear();
        EventRecorderLog::Log(
            id + (permanently ? " | Event written to Backlog + Permalog" : " | Event written to Backlog"));
    }
    state.updated = std::move(stillPending);
}

std::vector<engine::Guid> EventRecorderStorage::GetAllSavedUserIds() {
    std::vector<std::pair<std::string, engine::Guid>> found;
    std::error_code ec;
    // A data directory that is missing or unreadable sets ec, and the result is an empty list.
    fs::directory_iterator it(DataDir(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) continue;
        // Only the folder's own name counts: underscores elsewhere in the data directory's path do not.
        const std::string name = it->path().filename().string();
        const auto separator = name.find(EventRecorderConstants::UserDirSeparator);
        if (separator == std::string::npos ||
            name.substr(0, separator) != EventRecorderConstants::UserDirPrefix)
            continue;
        // For a folder named "User_", an id and "_old", the separator is at 4 and the piece is cut
        // again at the next underscore, which leaves the id alone.
        std::string piece = name.substr(separator + 1);
        piece = piece.substr(0, piece.find(EventRecorderConstants::UserDirSeparator));
        engine::Guid id;
        if (!engine::Guid::TryParse(piece, id)) {
            EventRecorderLog::LogError("Could not parse backlog folder Guid [" + piece + "]");
            continue;
        }
        found.emplace_back(name, id);
    }
    // Directory order is unspecified; sorting by folder name gives the same order of users on each
    // run.
    std::sort(found.begin(), found.end());
    std::vector<engine::Guid> ids;
    for (const auto& entry : found) ids.push_back(entry.second);
    return ids;
}

bool EventRecorderStorage::TryGetBacklogString(const engine::Guid& userId, std::string& text) {
    std::string fileText;
    return ReadForPosting(userId, FileKind::Backlog, text, fileText);
}

// Also keeps the raw file text, which ClearPostedBacklog needs to find the posted part again.
bool EventRecorderStorage::TryGetBacklogSnapshot(const engine::Guid& userId, BacklogSnapshot& snapshot) {
    return ReadForPosting(userId, FileKind::Backlog, snapshot.arrayText, snapshot.fileText);
}

bool EventRecorderStorage::TryGetPermalogString(const engine::Guid& userId, std::string& text) {
    std::string fileText;
    return ReadForPosting(userId, FileKind::Permalog, text, fileText);
}

// A damaged file counts as holding events; it is moved aside only when it is read for posting.
bool EventRecorderStorage::HasBacklogEvents(const engine::Guid& userId) {
    std::string content;
    std::string error;
    if (!ReadWholeFile(GetBacklogFilePath(userId), content, error)) return false;
    return ReadEventFileText(content).kind != EventFileText::Kind::Empty;
}

// Empties the whole file, including events appended since it was last read. ClearPostedBacklog is
// the one that spares those.
void EventRecorderStorage::ClearBacklog(const engine::Guid& userId) {
    EventRecorderLog::Log(userId.ToString() + " | Backlog Cleared");
    std::string error;
    if (!ReplaceFile(GetBacklogFilePath(userId), "", error))
        EventRecorderLog::LogError(userId.ToString() + " | Could not clear the backlog: " + error);
}

// Relies on the backlog only growing at its end while a post runs. If 200 bytes were posted and
// the file now has 260, the first 200 are compared and cut and the last 60 stay for the next post.
void EventRecorderStorage::ClearPostedBacklog(const engine::Guid& userId, const std::string& postedFileText) {
    const std::string id = userId.ToString();
    const std::string path = GetBacklogFilePath(userId);
    std::string current;
    std::string error;
    if (!ReadWholeFile(path, current, error)) {
        EventRecorderLog::LogError(id + " | Could not clear the backlog: " + error);
        return;
    }
    // A file shorter than the posted text also compares unequal and is kept, so the substr below
    // never starts past the end.
    if (current.compare(0, postedFileText.size(), postedFileText) != 0) {
        // Someone else changed the file since it was read: keep it whole rather than cut the wrong events.
        EventRecorderLog::LogWarning(id + " | Backlog changed while posting; kept whole");
        return;
    }
    EventRecorderLog::Log(id + " | Backlog Cleared");
    if (!ReplaceFile(path, std::string_view(current).substr(postedFileText.size()), error))
        EventRecorderLog::LogError(id + " | Could not clear the backlog: " + error);
}

namespace {
std::string InFlightPath(const engine::Guid& userId) {
    return EventRecorderStorage::GetBacklogFilePath(userId) + ".posting";
}
}  // namespace

// Sends an interrupted post again with the same body, so its IdempotencyKey is the same too. If
// the note holds events 1 to 3 and the backlog has grown to 5, the snapshot is 1 to 3 and the
// other two wait for the next post.
bool EventRecorderStorage::TryGetPostingSnapshot(const engine::Guid& userId, BacklogSnapshot& snapshot) {
    const std::string inFlight = InFlightPath(userId);
    std::string posted;
    std::string current;
    std::string error;
    // An empty note would match the start of any backlog, so it is ruled out first. A backlog that
    // has been emptied since fails the comparison, and its note is dropped.
    if (ReadWholeFile(inFlight, posted, error) && !posted.empty() &&
        ReadWholeFile(GetBacklogFilePath(userId), current, error) &&
        current.compare(0, posted.size(), posted) == 0) {
        const EventFileText read = ReadEventFileText(posted);
        if (read.kind == EventFileText::Kind::Events) {
            snapshot = {read.arrayText, posted};
            EventRecorderLog::Log(userId.ToString() + " | Backlog found (the post in flight, again)");
            return true;
        }
    }
    std::error_code ignored;
    // The old note goes before the new read, so none is left behind if that read finds nothing or
    // the new note cannot be written. A note that does not exist is no error.
    std::filesystem::remove(inFlight, ignored);
    if (!TryGetBacklogSnapshot(userId, snapshot)) return false;
    // Failing to write the note does not stop the post; after a kill, though, the next body may
    // hold newer events and so carry another key.
    if (!ReplaceFile(inFlight, snapshot.fileText, error))
        EventRecorderLog::LogWarning(userId.ToString() + " | Could not note the post in flight: " + error);
    return true;
}

// Belongs after ClearPostedBacklog: with the note gone first, a kill in between would leave posted
// events in the backlog and nothing to tie them to their earlier key.
void EventRecorderStorage::EndPosting(const engine::Guid& userId) {
    std::error_code error;
    std::filesystem::remove(InFlightPath(userId), error);
}

// Drops events not yet written; the files on disk are untouched.
void EventRecorderStorage::ResetEventBuffers() {
    State().updated.clear();
    State().buffers = {};
}

const std::map<engine::Guid, std::string>& EventRecorderStorage::EventBuffers() {
    return State().buffers;
}

const std::set<engine::Guid>& EventRecorderStorage::BuffersUpdated() {
    return State().updated;
}

}  // namespace telemetry
