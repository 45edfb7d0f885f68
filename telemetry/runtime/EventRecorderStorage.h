#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Guid.h"

namespace telemetry {

// Each user's events on the device: buffered in memory, appended to the user's backlog file (not yet
// delivered) and, with storeEventsPermanently, to the permanent log. No operation throws; file faults are
// logged and lose nothing that was already stored. A damaged event file is moved aside next to itself
// (never deleted) and reads as no events.
class EventRecorderStorage {
public:
    // A backlog read for posting: the array to send and the exact file text it came from.
    struct BacklogSnapshot {
        std::string arrayText;
        std::string fileText;
    };

    static void StoreEvent(const engine::Guid& userId, const std::string& json);
    static bool BuffersReady();
    // Appends every buffer to its files and queues the users for posting. A buffer whose backlog append
    // fails stays buffered for the next write.
    static void WriteBuffersToDisk();
    // The users with a folder "User_<id>" directly in the data directory, by folder name.
    static std::vector<engine::Guid> GetAllSavedUserIds();

    static bool TryGetBacklogString(const engine::Guid& userId, std::string& text);
    static bool TryGetBacklogSnapshot(const engine::Guid& userId, BacklogSnapshot& snapshot);
    static bool TryGetPermalogString(const engine::Guid& userId, std::string& text);
    // True when the backlog file holds more than white space; silent.
    static bool HasBacklogEvents(const engine::Guid& userId);
    // Empties the user's backlog file; the file stays.
    static void ClearBacklog(const engine::Guid& userId);
    // Removes exactly the posted text from the front of the backlog, so events appended while the post
    // was in flight stay for the next one.
    static void ClearPostedBacklog(const engine::Guid& userId, const std::string& postedFileText);
    // The backlog to post next. When a post was in flight as the game last stopped and the backlog still
    // begins with what it carried, exactly that again (so the endpoint, which may have taken it, sees the
    // same body under the same key); otherwise a fresh snapshot, remembered as in flight beside the
    // backlog until EndPosting.
    static bool TryGetPostingSnapshot(const engine::Guid& userId, BacklogSnapshot& snapshot);
    // Forgets the post in flight: it was taken and its events cleared.
    static void EndPosting(const engine::Guid& userId);
    static void ResetEventBuffers();

    static std::string GetUserDirPath(const engine::Guid& userId);
    static std::string GetBacklogFilePath(const engine::Guid& userId);
    static std::string GetPermalogFilePath(const engine::Guid& userId);
    // Creates the folder and both files when missing; false (logged) when that fails.
    static bool InitUserDir(const engine::Guid& userId);

    static const std::map<engine::Guid, std::string>& EventBuffers();
    static const std::set<engine::Guid>& BuffersUpdated();
};

}  // namespace telemetry
