/*
 * Checks which addresses and files are handed to the desktop's opener, and where the user's
 * pictures folder is found. DesktopTest swaps the process-wide launcher for one that records each
 * argument list and answers with launcherWorks, so a test sees the command that would have run.
 * The pictures folder test works through the environment instead: it points HOME and PATH at a
 * temporary folder and puts them back at the end.
 */
#include "engine/os/Desktop.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/os/Launcher.h"

namespace engine::os {
namespace {

using ::testing::ElementsAre;

// Records what would have been started; nothing real opens.
class DesktopTest : public ::testing::Test {
protected:
    DesktopTest() {
        previous = SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return launcherWorks;
        });
    }
    // The recording launcher captures this, so it must be replaced before the fixture's members
    // are gone.
    ~DesktopTest() override { SetLauncher(std::move(previous)); }

    std::vector<std::vector<std::string>> launched;
    bool launcherWorks = true;
    Launcher previous;
    ScopedLogCapture log;
};

TEST_F(DesktopTest, AWebAddressGoesToTheOpenerAsOneArgument) {
    const std::string url = "https://example.test/a page?x=1;rm -rf ~&y=$(id)";
    // A space is not allowed in an address; the same address with it encoded is.
    EXPECT_FALSE(OpenUrl(url));
    // The characters ; & $ | and the backquotes mean something to a shell. They must arrive
    // unchanged inside one argument, neither split nor quoted.
    const std::string encoded = "https://example.test/a%20page?x=1;rm%20-rf%20~&y=$(id)|`id`";
    EXPECT_TRUE(OpenUrl(encoded));
    // One launch in all also shows that the refused address above started nothing.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_THAT(launched[0], ElementsAre("xdg-open", encoded));
}

TEST_F(DesktopTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"http://example.test", true},
        {"HTTPS://example.test/path", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript://example.test/%0Aalert(1)", false},
        {"mailto:someone@example.test", false},
        {"http:example.test", false},
        {"https:///path-without-host", false},
        {"-x http://example.test", false},
        {"http://example.test/\nsecond-line", false},
        {"example.test", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The fixture is shared by all the cases, so launches and log lines of the one before must
        // not count for this one.
        launched.clear();
        log.Clear();
        EXPECT_EQ(OpenUrl(c.url), c.opens);
        EXPECT_EQ(launched.size(), c.opens ? 1u : 0u);
        if (!c.opens) {
            EXPECT_TRUE(log.Contains("refused")) << "a refusal is logged";
        }
    }
}

TEST_F(DesktopTest, AnOpenerThatDoesNotStartIsReported) {
    launcherWorks = false;
    EXPECT_FALSE(OpenUrl("https://example.test"));
    EXPECT_TRUE(log.Contains("could not start"));
}

TEST_F(DesktopTest, SharingAFileHandsTheFileItselfToTheOpenerAndSaysSo) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("desktop-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "01-01-2027_10-00-00_SavedScreen.png";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is shared.
    std::ofstream(file) << "png";

    EXPECT_TRUE(ShareFile(file.string()));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_THAT(launched[0], ElementsAre("xdg-open", file.string()));
    EXPECT_TRUE(log.Contains(file.string()));

    launched.clear();
    EXPECT_FALSE(ShareFile((folder / "missing.png").string()));
    EXPECT_FALSE(ShareFile(folder.string())) << "a folder is not a file to share";
    EXPECT_TRUE(launched.empty());
    std::filesystem::remove_all(folder);
}

// A stand-in for xdg-user-dir first on the PATH answers what each case needs.
TEST(PicturesFolderTest, TheUsersPicturesFolderOrElseTheFallback) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("pictures-test-" + std::to_string(::getpid()));
    const fs::path bin = root / "bin";
    const fs::path pictures = root / "home" / "Bilder";
    fs::create_directories(bin);
    fs::create_directories(pictures);
    // Copied into strings, because setenv may invalidate the pointer that getenv returned.
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    setenv("HOME", (root / "home").c_str(), 1);
    struct Case {
        const char* what;
        std::string script;  // empty: no xdg-user-dir at all
        std::string expected;
    };
    const std::string fallback = "/data/dir";
    const Case cases[] = {
        {"a pictures folder", "echo '" + pictures.string() + "'", pictures.string()},
        {"only the home folder: none is set up", "echo '" + (root / "home").string() + "'", fallback},
        {"a folder that does not exist", "echo '" + (root / "nowhere").string() + "'", fallback},
        {"a relative answer", "echo Pictures", fallback},
        {"the tool fails", "exit 3", fallback},
        {"no such tool", "", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the script of the case before; on the first round there is none, and remove then
        // does nothing.
        fs::remove(bin / "xdg-user-dir");
        if (!c.script.empty()) {
            // The script exits with 9 unless it is asked for PICTURES, so a call with another
            // argument cannot pass the first case.
            std::ofstream(bin / "xdg-user-dir") << "#!/bin/sh\n[ \"$1\" = PICTURES ] || exit 9\n"
                                                << c.script << "\n";
            fs::permissions(bin / "xdg-user-dir", fs::perms::owner_all);
        }
        setenv("PATH", (bin.string() + (c.script.empty() ? "" : ":" + oldPath)).c_str(), 1);
        EXPECT_EQ(PicturesFolder(fallback), c.expected);
        // Put back after each case, so that a PATH with only the test folder does not last beyond
        // the call it is for.
        setenv("PATH", oldPath.c_str(), 1);
    }
    setenv("HOME", oldHome.c_str(), 1);
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine::os
