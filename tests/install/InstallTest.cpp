/*
 * Installs the finished build into a temporary prefix with cmake and checks the result from
 * outside: the files in place, a scripted headless run, the metainfo file and a run with an
 * altered play order. The suite set-up installs once and keeps the exit status and output in
 * static members. Each test asserts on that status first, so a failed install shows its own output
 * and not a string of missing files. The prefix is shared, so a test that changes an installed
 * file must put it back.
 */
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct ShellRun {
    // Stays -1 when the command could not be started or was ended by a signal; an exit code is 0
    // to 255, so the two cannot be confused.
    int status = -1;
    std::string output;
};

// Runs a shell command line, with its error output folded into the answer.
ShellRun Shell(const std::string& command) {
    ShellRun run;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return run;
    std::array<char, 4096> chunk{};
    // A line longer than 4095 characters arrives in pieces, which the appending joins again.
    // Reading to the end before closing keeps the command from blocking on a full pipe.
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe.get()) != nullptr)
        run.output += chunk.data();
    // Only pclose gives the exit status, and release() stops the smart pointer from closing the
    // same pipe a second time.
    const int status = pclose(pipe.release());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// One install of the build into a fresh temporary prefix, shared by the tests of this file.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs at the same time apart; the removal below clears what an
        // earlier process with the same id left.
        prefix_ = fs::temp_directory_path() / ("wumpets-install-" + std::to_string(::getpid()));
        fs::remove_all(prefix_);
        install_ = Shell("cmake --install " + Quoted(WUMPETS_BUILD_DIR) + " --prefix " + Quoted(prefix_) +
                         " --strip");
    }
    static void TearDownTestSuite() { fs::remove_all(prefix_); }

    static inline fs::path prefix_;
    static inline ShellRun install_;
};

TEST_F(InstallTest, TheTreeHasTheStandardLayout) {
    ASSERT_EQ(install_.status, 0) << install_.output;
    for (const char* file :
         {"bin/wumpets", "share/wumpets/Resources/MapFiles/LevelOrder.txt",
          "share/wumpets/Resources/UI/Title/Logo.png", "share/applications/net.wumpets.Wumpets.desktop",
          "share/metainfo/net.wumpets.Wumpets.metainfo.xml",
          "share/icons/hicolor/512x512/apps/net.wumpets.Wumpets.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
    const auto permissions = fs::status(prefix_ / "bin/wumpets").permissions();
    EXPECT_NE(permissions & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(InstallTest, TheInstalledGameStartsOnTheTitleAndOpensTheLevelGrid) {
    ASSERT_EQ(install_.status, 0) << install_.output;
    const fs::path data = prefix_ / "data";
    const fs::path script = prefix_ / "title.script";
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before the game reads it.
    std::ofstream(script)
        << "wait 0.5\nexpect-active PlayButton\npress PlayButton\nexpect-active LevelButton_0\n";
    // A WUMPETS_ASSETS_DIR set in the tester's shell must not reach the game, which has to find
    // its assets by itself.
    const ShellRun run = Shell("env -u WUMPETS_ASSETS_DIR " + Quoted(prefix_ / "bin/wumpets") +
                               " --headless --data-dir " + Quoted(data) + " --script " + Quoted(script));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("48 levels"), std::string::npos) << run.output;
    // Every picture, sound and level was found (an offline game may still warn about its network).
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[warning] Resources"), std::string::npos) << run.output;
}

TEST_F(InstallTest, TheMetainfoValidates) {
    ASSERT_EQ(install_.status, 0) << install_.output;
    if (Shell("command -v appstreamcli").status != 0) GTEST_SKIP() << "appstreamcli is not installed";
    const ShellRun run = Shell("appstreamcli validate --no-net " +
                               Quoted(prefix_ / "share/metainfo/net.wumpets.Wumpets.metainfo.xml"));
    EXPECT_EQ(run.status, 0) << run.output;
}

// The installed game reads the installed assets, not the tree it was built from: a play order changed in
// the install is the one the menu offers.
TEST_F(InstallTest, TheInstalledGameReadsItsInstalledAssets) {
    ASSERT_EQ(install_.status, 0) << install_.output;
    const fs::path order = prefix_ / "share/wumpets/Resources/MapFiles/LevelOrder.txt";
    std::stringstream kept;
    // The old text must be in memory before the next statement opens the file for writing, which
    // empties it.
    kept << std::ifstream(order).rdbuf();
    std::ofstream(order) << "First Steps\nAround the Trees\nTwo Friends\n";
    const ShellRun run = Shell("env -u WUMPETS_ASSETS_DIR " + Quoted(prefix_ / "bin/wumpets") +
                               " --headless --frames 3 --data-dir " + Quoted(prefix_ / "data-order"));
    // Put back before the checks, because the title test expects 48 levels from this same install
    // and may run later.
    std::ofstream(order) << kept.str();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("offers 3 levels"), std::string::npos) << run.output;
}

}  // namespace
