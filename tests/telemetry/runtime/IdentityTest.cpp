/*
 * Checks where the current user id comes from in each mode: a session id is made afresh by each
 * InitId and leaves no file, while a device id is read from its file or generated and stored
 * there. The current id is static state, so calling InitId again stands in for a new run of the
 * program.
 */
#include "telemetry/runtime/EventRecorderId.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "tests/telemetry/runtime/TelemetryFixture.h"

namespace telemetry {
namespace {

namespace fs = std::filesystem;
using IdentityTest = testing::TelemetryFixture;

TEST_F(IdentityTest, SessionModeMakesANewIdPerInitAndNoFile) {
    EventRecorderId::InitId(EventIdMode::Session);
    const engine::Guid first = EventRecorderId::GetCurrentId();
    EXPECT_FALSE(first.IsEmpty());
    EventRecorderId::InitId(EventIdMode::Session);
    EXPECT_NE(EventRecorderId::GetCurrentId(), first);
    EXPECT_FALSE(fs::exists(EventRecorderId::UserIDFilePath()));
    EXPECT_NE(EventRecorderId::GenerateNewSessionId(), first);
}

TEST_F(IdentityTest, DeviceModeKeepsTheIdInItsFile) {
    const std::string kept = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    struct Case {
        const char* what;
        std::optional<std::string> file;  // absent: no file
        bool keepsFileId;
        const char* logged;  // a fragment of the line that tells what happened
    };
    // The third case is the same id as kept in another spelling; it must parse to that id and not
    // be replaced. In the last case the two unprintable bytes are logged as question marks.
    const Case cases[] = {
        {"no file", std::nullopt, false, "------------ Device Id not found. Generated new device Id: "},
        {"a valid id", kept, true, "------------ Device Id found: "},
        {"braces, capitals and a line break", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}\n", true,
         "------------ Device Id found: "},
        {"empty", "", false, "DeviceID GUID [] was invalid. Generated new Device Guid ["},
        {"garbage", "not a guid \x01\xff", false, "DeviceID GUID [not a guid ??] was invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case leaves an id file behind, so it is removed first; otherwise "no file" would
        // depend on what ran before.
        fs::remove(EventRecorderId::UserIDFilePath());
        if (c.file) WriteFile(EventRecorderId::UserIDFilePath(), *c.file);
        engine::ScopedLogCapture log;
        EventRecorderId::InitId(EventIdMode::Device);
        const engine::Guid id = EventRecorderId::GetCurrentId();
        EXPECT_TRUE(EventRecorderId::IDInitialized());
        EXPECT_EQ(id.ToString() == kept, c.keepsFileId);
        EXPECT_TRUE(log.Contains(c.logged));
        // An empty or unreadable file also ends with the "found" line, now carrying the newly
        // generated id. The "Generated new device Id" line is expected just when there was no
        // file.
        EXPECT_TRUE(log.Contains(c.keepsFileId || c.file ? "------------ Device Id found: " + id.ToString()
                                                         : "Generated new device Id: " + id.ToString()));
        // The file now holds the current id in the hyphenated form, and a second run keeps it.
        if (!c.keepsFileId) {
            EXPECT_EQ(ReadFile(EventRecorderId::UserIDFilePath()), id.ToString());
        }
        EventRecorderId::InitId(EventIdMode::Device);
        EXPECT_EQ(EventRecorderId::GetCurrentId(), id);
    }
}

// No InitId call here: GetCurrentId has to pick up the mode from the loaded settings, and the
// written file proves that it used Device.
TEST_F(IdentityTest, TheCurrentIdInitializesOnFirstUse) {
    LoadSettings();
    settings->eventIdMode = EventIdMode::Device;
    const engine::Guid id = EventRecorderId::GetCurrentId();
    EXPECT_EQ(ReadFile(EventRecorderId::UserIDFilePath()), id.ToString());
}

}  // namespace
}  // namespace telemetry
