/*
 * Checks how DeploymentSettings::Load combines a JSON file under the config home with environment
 * variables, and what it logs when the file cannot be used. The fixture points XDG_CONFIG_HOME at
 * a temporary folder and clears the variables, so the machine's own settings do not reach the
 * tests. Each case then prepares the file and the variables, loads, and compares the fields and
 * the captured log. The environment belongs to the whole process, so it has to be reset between
 * cases as well as between tests.
 */
#include "engine/os/DeploymentSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine::os {
namespace {

namespace fs = std::filesystem;

// The variables cleared before and after each test. One that Load reads but this list lacks would
// let a value from the machine or an earlier case slip in.
const char* const kVariables[] = {
    "WUMPETS_TELEMETRY_ENDPOINT", "WUMPETS_TELEMETRY_KEY", "WUMPETS_PLATFORM_URL",
    "WUMPETS_PLATFORM_KEY",       "WUMPETS_GAME_ID",       "WUMPETS_PROFILE_SITE",
    "WUMPETS_PLATFORM_GAME_ID"};

class DeploymentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("wumpets-deploy-" + std::to_string(::getpid()));
        // Removes what an earlier process with the same id may have left behind.
        fs::remove_all(root_);
        fs::create_directories(root_ / "wumpets");
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        for (const char* name : kVariables) unsetenv(name);
    }
    void TearDown() override {
        for (const char* name : kVariables) unsetenv(name);
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root_);
    }
    void WriteFile(const std::string& text) {
        std::ofstream(root_ / "wumpets" / "deployment.json", std::ios::binary) << text;
    }

    fs::path root_;
};

// Gives all seven settings plus a member that is not a setting, which must be ignored without a
// log line. Both keys contain "secret" so that the log can be searched for them.
const char* const kFullFile =
    R"({"telemetryEndpoint": "http://127.0.0.1:1/telemetry", "telemetryApiKey": "tk-secret",
  "platformBaseUrl": "http://127.0.0.1:1", "platformApiKey": "pk-secret", "gameId": "wumpets",
  "profileSite": "http://127.0.0.1:1/profile", "platformGameId": "corvanegames.demo", "unknownMember": 3})";

// A variable replaces the file's value only when it is not empty: "k2" takes the place of
// "tk-secret", while "" leaves "tk-secret" standing.
TEST_F(DeploymentSettingsTest, FileMembersThenNonEmptyVariablesWin) {
    struct Case {
        const char* what;
        std::optional<std::string> file;  // absent: no file at all
        std::vector<std::pair<const char*, const char*>> variables;
        DeploymentSettings expected;
        bool logsOneLine;
    };
    // The values go by position, in the order of the comparisons in the loop below. In {"", "k",
    // "", "", "g", "", ""} the second is telemetryApiKey and the fifth is gameId.
    const DeploymentSettings full{
        "http://127.0.0.1:1/telemetry", "tk-secret",        "http://127.0.0.1:1", "pk-secret", "wumpets",
        "http://127.0.0.1:1/profile",   "corvanegames.demo"};
    // An absent file is normal and logs nothing, while a file that is there but cannot be used
    // logs one line. In that case even its good members are dropped, as with "g" beside the
    // numeric key, but variables still count, as with "g4".
    const Case cases[] = {
        {"no file, no variables", std::nullopt, {}, {}, false},
        {"the whole file", kFullFile, {}, full, false},
        {"some members, the rest empty",
         R"({"gameId": "g", "telemetryApiKey": "k", "profileSite": null})",
         {},
         {"", "k", "", "", "g", "", ""},
         false},
        {"every variable over the file",
         kFullFile,
         {{"WUMPETS_TELEMETRY_ENDPOINT", "e2"},
          {"WUMPETS_TELEMETRY_KEY", "k2"},
          {"WUMPETS_PLATFORM_URL", "u2"},
          {"WUMPETS_PLATFORM_KEY", "p2"},
          {"WUMPETS_GAME_ID", "g2"},
          {"WUMPETS_PROFILE_SITE", "s2"},
          {"WUMPETS_PLATFORM_GAME_ID", "pg2"}},
         {"e2", "k2", "u2", "p2", "g2", "s2", "pg2"},
         false},
        {"an empty variable does not clear the file's value",
         kFullFile,
         {{"WUMPETS_TELEMETRY_KEY", ""}},
         full,
         false},
        {"variables without a file",
         std::nullopt,
         {{"WUMPETS_PLATFORM_KEY", "p3"}},
         {"", "", "", "p3", "", "", ""},
         false},
        {"not JSON counts as absent",
         R"({"telemetryApiKey": "tk-secret",)",
         {{"WUMPETS_GAME_ID", "g4"}},
         {"", "", "", "", "g4", "", ""},
         true},
        {"not an object counts as absent", R"(["tk-secret"])", {}, {}, true},
        {"a member of the wrong kind spoils the whole file",
         R"({"gameId": "g", "telemetryApiKey": 12345})",
         {},
         {},
         true},
        {"an empty file is malformed", "", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the file and the variables of the case before must go first, since a case without a
        // file would otherwise load the old one.
        fs::remove(root_ / "wumpets" / "deployment.json");
        if (c.file) WriteFile(*c.file);
        for (const char* name : kVariables) unsetenv(name);
        for (const auto& [name, value] : c.variables) setenv(name, value, 1);

        // Opened after the setup and before Load, so the lines counted come from loading.
        ScopedLogCapture log;
        const DeploymentSettings got = DeploymentSettings::Load();
        EXPECT_EQ(got.telemetryEndpoint, c.expected.telemetryEndpoint);
        EXPECT_EQ(got.telemetryApiKey, c.expected.telemetryApiKey);
        EXPECT_EQ(got.platformBaseUrl, c.expected.platformBaseUrl);
        EXPECT_EQ(got.platformApiKey, c.expected.platformApiKey);
        EXPECT_EQ(got.gameId, c.expected.gameId);
        EXPECT_EQ(got.profileSite, c.expected.profileSite);
        EXPECT_EQ(got.platformGameId, c.expected.platformGameId);
        EXPECT_EQ(log.Lines().size(), c.logsOneLine ? 1u : 0u);
        // The broken files hold "tk-secret" or 12345, so these two checks show that the log line
        // does not repeat what the file contains.
        EXPECT_FALSE(log.Contains("secret"));
        EXPECT_FALSE(log.Contains("12345"));
    }
}

// A deployment file that is a pipe, a device, a folder or padded far beyond a few keys is ignored with one
// line, before the first frame and without reading it.
TEST_F(DeploymentSettingsTest, OnlyASmallRegularFileIsRead) {
    const fs::path file = root_ / "wumpets" / "deployment.json";
    // Opening a pipe with no writer would block and /dev/zero has no end, so a loader that read
    // first would hang here. The last file is valid JSON padded with 70 * 1024 = 71680 spaces,
    // over the limit of 65536 bytes, so its size alone is the reason to refuse it.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"is not a regular file", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"is not a regular file", [&] { fs::create_symlink("/dev/zero", file); }},
        {"is a directory", [&] { fs::create_directory(file); }},
        {"is larger than 64 KiB",
         [&] { WriteFile(R"({"gameId": "g")" + std::string(70 * 1024, ' ') + "}"); }},
    };
    for (const auto& [why, make] : cases) {
        SCOPED_TRACE(why);
        // Clears whatever kind of entry the case before left. For the symbolic link this removes
        // the link and not the device it points to.
        fs::remove_all(file);
        make();
        ScopedLogCapture log;
        const DeploymentSettings got = DeploymentSettings::Load();
        EXPECT_EQ(got.gameId, "");
        // Fatal, because the message of the next check reads the first line and needs it to exist.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(why)) << log.Lines()[0].text;
    }
    fs::remove_all(file);
}

TEST_F(DeploymentSettingsTest, TheFileLivesUnderTheConfigHome) {
    EXPECT_EQ(DeploymentSettings::FilePath(), (root_ / "wumpets" / "deployment.json").string());
    // A relative XDG_CONFIG_HOME is not a valid base directory; the home directory's .config is used.
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    // The expected path is built from HOME, so the test needs that variable to be set.
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(DeploymentSettings::FilePath(),
              (fs::path(home) / ".config" / "wumpets" / "deployment.json").string());
}

}  // namespace
}  // namespace engine::os
