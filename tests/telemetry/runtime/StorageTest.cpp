/*
 * Follows events from an in-memory buffer to the per-user backlog file and back out as a JSON
 * array ready to post. StoreEvent buffers the text, WriteBuffersToDisk appends it and marks the
 * user as awaiting a post, the TryGet calls read it, and the Clear calls empty what was posted.
 * The storage is used through static calls, so the tests share its buffers and depend on the
 * fixture for a data directory and settings. The rest covers files that are missing, damaged,
 * oversized or not regular files.
 */
#include "telemetry/runtime/EventRecorderStorage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "puzzle/recording/EventRecorderExample.h"
#include "telemetry/runtime/EventFiles.h"
#include "telemetry/runtime/EventJson.h"
#include "telemetry/runtime/EventPoster.h"
#include "tests/telemetry/runtime/TelemetryFixture.h"

namespace telemetry {
namespace {

namespace fs = std::filesystem;
using testing::TelemetryFixture;

// Builds the text of one complete event. exampleInt tells events apart after they are read back.
// The result lacks the comma and newline that follow each event in a file, so tests that write
// files directly add them.
std::string Envelope(int exampleInt) {
    GameEvent event;
    event.gameId = "g";
    event.gameVersion = "1";
    event.eventType = "ExampleGameEvent";
    event.timestamp = "2026-01-02T03:04:05.678";
    auto data = std::make_shared<EventRecorderExample::ExampleGameEvent>();
    data->exampleInt = exampleInt;
    event.eventData = data;
    return EventRecorderJSONHelper::SerializeObject(event, JsonFormatting::PRETTY);
}

TEST(EventFileTextTest, FileTextReadsAsEmptyEventsOrDamaged) {
    using Kind = EventFileText::Kind;
    const std::string one = Envelope(1);
    struct Case {
        const char* what;
        std::string content;
        Kind kind;
    };
    // A file is a run of objects, each followed by a comma, and so is not valid JSON by itself.
    // The comma marks a finished append: in the case cut after a closing brace both objects are
    // complete, but the second has no comma and the text counts as damaged. Blanks after the last
    // comma do no harm.
    const Case cases[] = {
        {"empty", "", Kind::Empty},
        {"white space", " \n\t\r\n", Kind::Empty},
        {"one event", one + ",\n", Kind::Events},
        {"one event, trailing blanks", one + ",\n\n  ", Kind::Events},
        {"two events", one + ",\n" + Envelope(2) + ",\n", Kind::Events},
        {"cut in the middle", one.substr(0, one.size() / 2), Kind::Damaged},
        {"cut after a closing brace", one + ",\n" + one, Kind::Damaged},
        {"not UTF-8", one.substr(0, 20) + "\xff\xfe" + one.substr(20) + ",\n", Kind::Damaged},
        {"a number, not an envelope", "12,\n", Kind::Damaged},
        {"an object missing members", "{\"gameId\": \"g\"},\n", Kind::Damaged},
        {"the comma alone", ",", Kind::Damaged},
    };
    for (const Case& c : cases) {
        const EventFileText read = ReadEventFileText(c.content);
        EXPECT_EQ(read.kind, c.kind) << c.what;
    }
    const EventFileText read = ReadEventFileText(one + ",\n");
    // The last comma and what follows it are dropped and brackets are put around the rest, which
    // makes the text parse as an array without rewriting the events.
    EXPECT_EQ(read.arrayText, "[" + one + "]");
}

class StorageTest : public TelemetryFixture {
protected:
    // The base class goes first, since the settings are loaded into the environment it prepares.
    void SetUp() override {
        TelemetryFixture::SetUp();
        LoadSettings();
    }
    const engine::Guid user = *engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
};

TEST_F(StorageTest, WritesAppendInOrderAndReadBackAsOneArray) {
    // With this setting on, StoreEvent feeds the permanent log as well as the backlog.
    settings->storeEventsPermanently = true;
    EventRecorderStorage::StoreEvent(user, Envelope(1));
    // Both files exist as soon as an event is stored, before its text has been written; until
    // WriteBuffersToDisk runs, the event is just in the buffer.
    EXPECT_TRUE(fs::is_regular_file(EventRecorderStorage::GetBacklogFilePath(user)));
    EXPECT_TRUE(fs::is_regular_file(EventRecorderStorage::GetPermalogFilePath(user)));
    EXPECT_TRUE(EventRecorderStorage::BuffersReady());
    EventRecorderStorage::WriteBuffersToDisk();
    EXPECT_FALSE(EventRecorderStorage::BuffersReady());
    EventRecorderStorage::StoreEvent(user, Envelope(2));
    EventRecorderStorage::WriteBuffersToDisk();
    // Two writes for the same user give a single entry, so the user's backlog is queued once.
    EXPECT_THAT(EventPoster::BacklogsAwaitingPost(), ::testing::ElementsAre(user));

    std::string text;
    ASSERT_TRUE(EventRecorderStorage::TryGetBacklogString(user, text));
    const auto array = nlohmann::json::parse(text);
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array[0]["eventData"]["exampleInt"], 1);
    EXPECT_EQ(array[1]["eventData"]["exampleInt"], 2);
    ASSERT_TRUE(EventRecorderStorage::TryGetPermalogString(user, text));
    EXPECT_EQ(nlohmann::json::parse(text).size(), 2u);

    // Clearing empties the file but leaves it in place. Reading an empty backlog returns false
    // without an error in the log, unlike a missing file, which is reported.
    EventRecorderStorage::ClearBacklog(user);
    EXPECT_TRUE(fs::is_regular_file(EventRecorderStorage::GetBacklogFilePath(user)));
    engine::ScopedLogCapture log;
    EXPECT_FALSE(EventRecorderStorage::TryGetBacklogString(user, text));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // The permanent log is never emptied.
    EXPECT_TRUE(EventRecorderStorage::TryGetPermalogString(user, text));
}

// Event 2 reaches the file after the snapshot was taken. Clearing with the snapshot's text removes
// just that leading part, so event 2 stays for the next post; emptying the whole file would lose
// it.
TEST_F(StorageTest, EventsAppendedWhileAPostIsInFlightSurviveTheEmptying) {
    EventRecorderStorage::StoreEvent(user, Envelope(1));
    EventRecorderStorage::WriteBuffersToDisk();
    EventRecorderStorage::BacklogSnapshot posted;
    ASSERT_TRUE(EventRecorderStorage::TryGetBacklogSnapshot(user, posted));

    EventRecorderStorage::StoreEvent(user, Envelope(2));
    EventRecorderStorage::WriteBuffersToDisk();
    EventRecorderStorage::ClearPostedBacklog(user, posted.fileText);

    std::string left;
    ASSERT_TRUE(EventRecorderStorage::TryGetBacklogString(user, left));
    const auto array = nlohmann::json::parse(left);
    ASSERT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0]["eventData"]["exampleInt"], 2);
}

// The posted text is event 1 but the file now begins with event 3. Since the posted text is not
// what the file starts with, nothing can be cut off with certainty and the file keeps every byte.
TEST_F(StorageTest, ABacklogThatChangedUnderThePostIsKeptWhole) {
    WriteFile(EventRecorderStorage::GetBacklogFilePath(user), Envelope(3) + ",\n");
    EventRecorderStorage::ClearPostedBacklog(user, Envelope(1) + ",\n");
    EXPECT_EQ(ReadFile(EventRecorderStorage::GetBacklogFilePath(user)), Envelope(3) + ",\n");
}

TEST_F(StorageTest, MissingFileIsAnErrorDamagedFileIsMovedAsideAndOthersStillRead) {
    std::string text;
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(EventRecorderStorage::TryGetBacklogString(user, text));
        EXPECT_TRUE(log.Contains(user.ToString() + " | No backlog found!"));
        EXPECT_FALSE(EventRecorderStorage::TryGetPermalogString(user, text));
        EXPECT_TRUE(log.Contains(user.ToString() + " | No Permalog found!"));
    }
    // Forty characters end inside the first object, as after an interrupted write.
    const std::string damaged = Envelope(1).substr(0, 40);
    const std::string path = EventRecorderStorage::GetBacklogFilePath(user);
    WriteFile(path, damaged);
    const engine::Guid other = engine::Guid::NewGuid();
    WriteFile(EventRecorderStorage::GetBacklogFilePath(other), Envelope(2) + ",\n");
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(EventRecorderStorage::TryGetBacklogString(user, text));
        // One error line for the damaged file, and the name it was moved to is part of the
        // message. The other user's backlog is read as usual, so one bad file doesn't stop the
        // rest.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("moved aside to " + path + ".damaged"));
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadFile(path + ".damaged"), damaged);
    EXPECT_TRUE(EventRecorderStorage::TryGetBacklogString(other, text));

    // A second damaged copy does not overwrite the first; a new event starts a fresh file.
    WriteFile(path, "garbage");
    EXPECT_FALSE(EventRecorderStorage::TryGetBacklogString(user, text));
    EXPECT_EQ(ReadFile(path + ".damaged-2"), "garbage");
    EventRecorderStorage::StoreEvent(user, Envelope(4));
    EventRecorderStorage::WriteBuffersToDisk();
    EXPECT_TRUE(EventRecorderStorage::TryGetBacklogString(user, text));
}

// A backlog that is a pipe is neither waited on nor written to; one too large to post in one piece would be
// read and refused at every start, so it goes aside with one line.
TEST_F(StorageTest, ABacklogThatIsAPipeOrTooLargeNeverHoldsTheGame) {
    const std::string path = EventRecorderStorage::GetBacklogFilePath(user);
    fs::create_directories(fs::path(path).parent_path());
    // Opening a pipe for reading normally blocks until a writer appears, so a read that didn't
    // check the file type first would hang here. mkfifo doesn't create folders, hence the call
    // before it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string text;
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(EventRecorderStorage::TryGetBacklogString(user, text));
        EXPECT_TRUE(log.Contains("is not a regular file"));
        // The write path has to return too, although nobody reads from the pipe.
        EventRecorderStorage::StoreEvent(user, Envelope(1));
        EventRecorderStorage::WriteBuffersToDisk();
    }
    fs::remove(path);

    // Envelopes are added until the size passes kMaxEventFileBytes, then the last comma becomes
    // the closing bracket. The text is a well-formed array, and the message expected below names
    // the size as the reason for moving it.
    std::string large = "[";
    while (large.size() <= kMaxEventFileBytes) large += Envelope(2) + ",";
    large.back() = ']';
    WriteFile(path, large);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(EventRecorderStorage::TryGetBacklogString(user, text));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Backlog larger than 4 MiB moved aside to " + path + ".damaged"));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(StorageTest, AFailedWriteKeepsTheBufferForTheNextOne) {
    EventRecorderStorage::StoreEvent(user, Envelope(1));
    // A folder where the backlog file should be makes the append fail.
    const std::string path = EventRecorderStorage::GetBacklogFilePath(user);
    // StoreEvent has already created the file, and a folder can't take its path while it is there.
    fs::remove(path);
    fs::create_directories(path);
    EventRecorderStorage::WriteBuffersToDisk();
    // After the failed append the text is still buffered and no post is waiting, because nothing
    // has reached the file that could be posted.
    EXPECT_TRUE(EventRecorderStorage::BuffersReady());
    EXPECT_FALSE(EventPoster::WaitingForPost());
    fs::remove(path);
    EventRecorderStorage::WriteBuffersToDisk();
    EXPECT_FALSE(EventRecorderStorage::BuffersReady());
    std::string text;
    ASSERT_TRUE(EventRecorderStorage::TryGetBacklogString(user, text));
    // One event, not two or none: the retry wrote the kept buffer once.
    EXPECT_EQ(nlohmann::json::parse(text).size(), 1u);
}

// b is created before a, yet a is expected first, so the result doesn't depend on creation order.
// The folder with another prefix, the log folder and the plain file are passed over silently; the
// folder with the right prefix but an unreadable id costs one error line and doesn't hide the
// valid users.
TEST_F(StorageTest, UserFoldersAreFoundByTheirOwnName) {
    const engine::Guid a = *engine::Guid::Parse("00000000-0000-4000-8000-000000000001");
    const engine::Guid b = *engine::Guid::Parse("00000000-0000-4000-8000-000000000002");
    fs::create_directories(dataDir_ / ("User_" + b.ToString()));
    fs::create_directories(dataDir_ / ("User_" + a.ToString()));
    fs::create_directories(dataDir_ / "User_not-a-guid");
    fs::create_directories(dataDir_ / ("Other_" + a.ToString()));
    fs::create_directories(dataDir_ / "EventRecorderLogs");
    WriteFile(dataDir_ / ("User_" + a.ToString() + ".txt"), "a file, not a folder");

    engine::ScopedLogCapture log;
    EXPECT_THAT(EventRecorderStorage::GetAllSavedUserIds(), ::testing::ElementsAre(a, b));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Could not parse backlog folder Guid [not-a-guid]"));
}

// The user id follows an underscore in the folder name. Searching the whole path for the first
// underscore would hit the one in home_of_someone and find no valid id.
TEST_F(StorageTest, AnUnderscoreInTheDataDirectoryHidesNoUser) {
    const fs::path underscored = dataDir_ / "home_of_someone";
    engine::SetPersistentDataPath(underscored.string());
    EventRecorderStorage::StoreEvent(user, Envelope(1));
    EXPECT_THAT(EventRecorderStorage::GetAllSavedUserIds(), ::testing::ElementsAre(user));
}

}  // namespace
}  // namespace telemetry
