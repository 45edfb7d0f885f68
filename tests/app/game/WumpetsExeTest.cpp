#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

struct ExeRun {
    int status = -1;
    std::string output;
};

// Runs the game binary with the arguments (shell-quoted by the caller), behind an optional `env ...`
// prefix, and collects stdout and stderr.
ExeRun RunWumpets(const std::string& arguments, const std::string& environment = "") {
    ExeRun run;
    const std::string command = environment + "'" + WUMPETS_EXE + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class WumpetsExeTest : public ::testing::Test {
protected:
    WumpetsExeTest() {
        dataDir = std::filesystem::temp_directory_path() /
                  ("wumpets-exe-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    ~WumpetsExeTest() override { std::filesystem::remove_all(dataDir); }
    std::string DataDirArgument() const { return "--data-dir '" + dataDir.string() + "'"; }

    std::filesystem::path dataDir;
};

TEST_F(WumpetsExeTest, HeadlessRunOfSomeFramesExitsCleanly) {
    const ExeRun run = RunWumpets("--headless --frames 5 " + DataDirArgument());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("LevelChooser"), std::string::npos) << run.output;
}

TEST_F(WumpetsExeTest, NamedSceneIsTheOneLoaded) {
    const ExeRun run = RunWumpets("--headless --frames 1 --scene WinScreen " + DataDirArgument());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("WinScreen"), std::string::npos) << run.output;
}

TEST_F(WumpetsExeTest, WindowedRunWithoutADisplayExplainsAndExitsOne) {
    const ExeRun run = RunWumpets("--frames 2 " + DataDirArgument(),
                                  "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

TEST_F(WumpetsExeTest, OffscreenRunDrawsAndSavesTheLastFrame) {
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path shot = dataDir / "shot.png";
    const ExeRun run =
        RunWumpets("--frames 3 --screenshot-at-end '" + shot.string() + "' " + DataDirArgument(),
                   // The software GL driver keeps allocations for the life of the process and is
                   // unloaded with the window, so the leak checker cannot tell them from ours here;
                   // the in-process render tests check our own drawing code for leaks.
                   "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "
                   "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ");
    if (run.output.find("cannot make an OpenGL") != std::string::npos) {
        // CI has the software driver installed, so there a missing context is a fault, not a skip.
        if (std::getenv("WUMPETS_REQUIRE_GL") != nullptr) FAIL() << "no OpenGL context: " << run.output;
        GTEST_SKIP() << "no OpenGL context on this machine: " << run.output;
    }
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << run.output;
}

TEST_F(WumpetsExeTest, UnknownSceneIsOneLineAndExitCodeTwo) {
    const ExeRun run = RunWumpets("--headless --frames 1 --scene Nowhere " + DataDirArgument());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("unknown scene 'Nowhere'"), std::string::npos) << run.output;
    const std::string errorLine = run.output.substr(run.output.find("wumpets: "));
    EXPECT_EQ(errorLine.find('\n'), errorLine.size() - 1) << run.output;
}

TEST_F(WumpetsExeTest, AssetsDirMustBeAFolderButAnEmptyOneStillPlays) {
    const ExeRun missing = RunWumpets("--headless --frames 1 --assets-dir '" +
                                      (dataDir / "nowhere").string() + "' " + DataDirArgument());
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_NE(missing.output.find("--assets-dir"), std::string::npos) << missing.output;

    // Without any pictures the title shows magenta stand-ins and says so, but runs.
    std::filesystem::create_directories(dataDir / "empty");
    const ExeRun empty = RunWumpets("--headless --frames 3 " + DataDirArgument(),
                                    "env WUMPETS_ASSETS_DIR='" + (dataDir / "empty").string() + "' ");
    EXPECT_EQ(empty.status, 0) << empty.output;
    EXPECT_NE(empty.output.find("Backgrounds/Meadow"), std::string::npos) << empty.output;
}

TEST_F(WumpetsExeTest, BadCommandLineExitsTwo) {
    const ExeRun run = RunWumpets("--frames many");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("--help"), std::string::npos) << run.output;
}

TEST_F(WumpetsExeTest, HelpAndVersionExitZero) {
    const ExeRun help = RunWumpets("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    const ExeRun version = RunWumpets("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("wumpets ", 0), 0u) << version.output;
}

}  // namespace
