#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct ExeRun {
    // Stays -1 when the program could not be started, so a check for any real exit code fails.
    int status = -1;
    std::string output;
};

// Runs the game binary with the arguments (shell-quoted by the caller), behind an optional `env ...`
// prefix, and collects stdout and stderr.
ExeRun RunWumpets(const std::string& arguments, const std::string& environment = "") {
    ExeRun run;
    // The prefix comes first so that env starts the binary with the changed variables. popen reads
    // only standard output, hence the 2>&1, which mixes error text into the same string.
    const std::string command = environment + "'" + WUMPETS_EXE + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    // A line longer than 511 characters arrives in pieces, which are joined again in output.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    // This is the shell's wait status, which carries the program's exit code. A program ended by a
    // signal gives either -1 or a code above 128, so it cannot be mistaken for 0, 1 or 2.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Runs the game drawing with the offscreen video driver, without sound.
ExeRun RunOffscreen(const std::string& arguments) {
    return RunWumpets(arguments,
                      // The software GL driver keeps allocations for the life of the process and is unloaded
                      // with the window, so the leak checker cannot tell them from ours here; the in-process
                      // render tests check our own drawing code for leaks.
                      "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=2 "
                      "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ");
}

// True when the run found no OpenGL context. CI has the software driver installed, so there a missing
// context is a fault (reported here), not a skip.
bool WithoutGl(const ExeRun& run) {
    if (run.output.find("cannot make an OpenGL") == std::string::npos) return false;
    if (std::getenv("WUMPETS_REQUIRE_GL") != nullptr) ADD_FAILURE() << "no OpenGL context: " << run.output;
    return true;
}

class WumpetsExeTest : public ::testing::Test {
protected:
    // Only works out the path. The directory is not created here, so a test that writes a file
    // into it must call create_directories first.
    WumpetsExeTest() {
        dataDir = std::filesystem::temp_directory_path() /
                  ("wumpets-exe-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // remove_all accepts a path that does not exist, so tests that never made the directory need
    // no special case.
    ~WumpetsExeTest() override { std::filesystem::remove_all(dataDir); }
    // The single quotes keep a temporary path with spaces in one shell argument.
    std::string DataDirArgument() const { return "--data-dir '" + dataDir.string() + "'"; }

    std::filesystem::path dataDir;
};

TEST_F(WumpetsExeTest, HeadlessRunOfSomeFramesExitsCleanly) {
    const ExeRun run = RunWumpets("--headless --frames 5 " + DataDirArgument());
    EXPECT_EQ(run.status, 0) << run.output;
    // No scene was named, so this is the one the game starts with by itself.
    EXPECT_NE(run.output.find("LevelChooser"), std::string::npos) << run.output;
}

TEST_F(WumpetsExeTest, NamedSceneIsTheOneLoaded) {
    const ExeRun run = RunWumpets("--headless --frames 1 --scene WinScreen " + DataDirArgument());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("WinScreen"), std::string::npos) << run.output;
}

TEST_F(WumpetsExeTest, WindowedRunWithoutADisplayExplainsAndExitsOne) {
    // SDL_VIDEODRIVER is removed along with the two display variables; a driver such as offscreen,
    // inherited from the surrounding environment, would let the window open after all.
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
        RunOffscreen("--frames 3 --screenshot-at-end '" + shot.string() + "' " + DataDirArgument());
    if (WithoutGl(run)) GTEST_SKIP() << "no OpenGL context on this machine: " << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << run.output;
}

// --stats: one JSON object with every figure, counted over the frames that ran; a file that cannot be
// written is reported without failing the run.
TEST_F(WumpetsExeTest, StatsFileHoldsEveryFigureOfTheRun) {
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path stats = dataDir / "stats.json";
    const ExeRun run =
        RunWumpets("--headless --frames 40 --stats '" + stats.string() + "' " + DataDirArgument());
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(stats);
    std::string json, more;
    std::getline(in, json);
    ASSERT_FALSE(json.empty());
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');
    EXPECT_FALSE(std::getline(in, more)) << "one line only";
    for (const char* key : {"\"firstFrameMs\": ", "\"meanFrameMs\": ", "\"p95FrameMs\": ", "\"cpuPercent\": ",
                            "\"rssMiB\": ", "\"peakRssMiB\": ", "\"mainCpuMsPerFrame\": ", "\"pictures\": ["})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
    EXPECT_NE(json.find("\"frames\": 40,"), std::string::npos) << json;
    // The title has settled within the run: its memory is written down under its name.
    EXPECT_NE(json.find("\"sceneRss\": [{\"scene\": \"LevelChooser\", \"sceneRssMiB\": "), std::string::npos)
        << json;
    // With it, where that memory lies, for telling the heap's growth from the driver's.
    const std::size_t sceneAt = json.find("\"sceneRss\": [");
    ASSERT_NE(sceneAt, std::string::npos) << json;
    const std::string scene = json.substr(sceneAt);
    for (const char* key : {"\"anonMiB\": ", "\"fileMiB\": ", "\"heapMiB\": ", "\"heapFreeMiB\": ",
                            "\"gpuPictures\": ", "\"gpuPictureMiB\": "})
        EXPECT_LT(scene.find(key), scene.find('}')) << key << " in " << scene;

    const ExeRun unwritable =
        RunWumpets("--headless --frames 1 --stats '" + (dataDir / "no/such/dir/s.json").string() + "' " +
                   DataDirArgument());
    EXPECT_EQ(unwritable.status, 0) << unwritable.output;
    EXPECT_NE(unwritable.output.find("cannot write the stats file"), std::string::npos) << unwritable.output;
}

// What a level holds on the GPU is what it has shown: a level without fire, sad Wumpets or a run started
// holds none of their sets, while what it shows or soon will (the Wumpet idle and walking, the portal) is
// there.
TEST_F(WumpetsExeTest, ALevelHoldsThePicturesItShowsAndNotTheSetsItCouldShow) {
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path stats = dataDir / "stats.json";
    const std::filesystem::path script = dataDir / "wait.txt";
    // The Wumpets come in three seconds into the level.
    std::ofstream(script) << "wait 4.5\n";
    const ExeRun run = RunOffscreen("--level 'Around the Trees' --script '" + script.string() +
                                    "' --stats '" + stats.string() + "' " + DataDirArgument());
    if (WithoutGl(run)) GTEST_SKIP() << "no OpenGL context on this machine: " << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(stats);
    std::string json;
    std::getline(in, json);
    const std::size_t list = json.find("\"pictures\": [");
    ASSERT_NE(list, std::string::npos) << json;
    const std::string held = json.substr(list);
    for (const char* shown :
         {"\"Wumpets/Happy/Idle\"", "\"Wumpets/Happy/Walk\"", "\"Tiles/Portal\"", "\"Backgrounds/Level\""})
        EXPECT_NE(held.find(shown), std::string::npos) << shown << " in " << held;
    for (const char* never :
         {"\"Tiles/Fire\"", "\"Tiles/FireOut\"", "\"Wumpets/Sad/", "\"Wumpets/Happy/Possess\"",
          "\"Wumpets/Happy/CarryFire\"", "\"Lost/Lost_Burn\"", "\"Effects/RunStart\""})
        EXPECT_EQ(held.find(never), std::string::npos) << never << " in " << held;
}

// A launcher script that works for a while and then hands its process over (as scripts/play does after
// building): its time is not the game's start-up.
TEST_F(WumpetsExeTest, FirstFrameIsCountedFromTheGamesOwnStart) {
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path stats = dataDir / "stats.json";
    const ExeRun run = RunWumpets(
        "--headless --frames 2 --stats '" + stats.string() + "' " + DataDirArgument(), "sleep 2; exec ");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(stats);
    std::string json;
    std::getline(in, json);
    const auto at = json.find("\"firstFrameMs\": ");
    ASSERT_NE(at, std::string::npos) << json;
    const double firstFrameMs = std::stod(json.substr(at + 16));
    EXPECT_LT(firstFrameMs, 2000.0) << "the launcher's two seconds were counted: " << json;
}

TEST_F(WumpetsExeTest, UnknownSceneIsOneLineAndExitCodeTwo) {
    const ExeRun run = RunWumpets("--headless --frames 1 --scene Nowhere " + DataDirArgument());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("unknown scene 'Nowhere'"), std::string::npos) << run.output;
    // Cuts from the program's prefix to the end of the output; the first line break must then be
    // the last character, so nothing may follow the message. If the prefix is missing, substr
    // throws and the test fails that way.
    const std::string errorLine = run.output.substr(run.output.find("wumpets: "));
    EXPECT_EQ(errorLine.find('\n'), errorLine.size() - 1) << run.output;
}

TEST_F(WumpetsExeTest, AssetsDirMustBeAFolderButAnEmptyOneStillPlays) {
    // The missing folder is given by option and the empty one by environment variable, so both
    // ways of naming it are used.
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
    // rfind with position 0 can match only at the start, so the output must begin with this text.
    EXPECT_EQ(version.output.rfind("wumpets ", 0), 0u) << version.output;
}

// One script on each backend: it checks the first scene, waits, writes a screenshot where pixels are
// drawn, and fails on purpose at line 6.
struct Backend {
    // Also becomes the end of the test's name, where GoogleTest allows only letters, digits and
    // underscores, and tells the screenshot check which backend is running.
    const char* name;
    const char* arguments;
    const char* environment;
};

class ScriptedRunTest : public WumpetsExeTest, public ::testing::WithParamInterface<Backend> {
protected:
    ExeRun RunScriptFile(const std::string& text) {
        // A parameterized test's name contains a slash, as in
        // "EndsWithTheScriptAndExitsZero/headless", so the directory is nested and its parents
        // have to be made too.
        std::filesystem::create_directories(dataDir);
        const std::filesystem::path script = dataDir / "title.script";
        // The temporary stream is closed at the end of the statement, so the game finds the whole
        // script.
        std::ofstream(script) << text;
        ExeRun run = RunWumpets(
            std::string(GetParam().arguments) + " --script '" + script.string() + "' " + DataDirArgument(),
            GetParam().environment);
        if (run.output.find("cannot make an OpenGL") != std::string::npos) skipped = true;
        return run;
    }
    // A flag, because GTEST_SKIP returns only from the function it stands in and needs one without
    // a result; the test itself must do the skipping.
    bool skipped = false;
};

TEST_P(ScriptedRunTest, FailsAtTheKnownLineNamingIt) {
    const std::string shot = (dataDir / "title.png").string();
    const ExeRun run = RunScriptFile(
        "# the title scene comes first\n"
        "expect-scene LevelChooser\n"
        "frames 3\n"
        "wait 0.25\n"
        "screenshot \"" +
        shot +
        "\"\n"
        "expect-scene PlayLevel   # fails here\n"
        "key W\n");
    if (skipped) GTEST_SKIP() << "no OpenGL context on this machine: " << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    // The quoted command has lost its trailing "# fails here", and the line break at the end shows
    // that nothing follows the reason.
    EXPECT_NE(run.output.find("wumpets: title.script:6: expect-scene PlayLevel: the active scene is "
                              "\"LevelChooser\"\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(std::filesystem::exists(shot), std::string(GetParam().name) == "offscreen") << run.output;
}

TEST_P(ScriptedRunTest, EndsWithTheScriptAndExitsZero) {
    // No frame limit is given, so the end of the script is what ends the run.
    const ExeRun run = RunScriptFile("wait 0.1\nset-pref greeted 1\nexpect-pref greeted 1\n");
    if (skipped) GTEST_SKIP() << "no OpenGL context on this machine: " << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Backends, ScriptedRunTest,
                         ::testing::Values(Backend{"headless", "--headless", ""},
                                           Backend{"offscreen", "",
                                                   "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "
                                                   "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" "}),
                         [](const ::testing::TestParamInfo<Backend>& param) {
                             // Gives readable names ending in /headless and /offscreen in place of
                             // numbers.
                             return std::string(param.param.name);
                         });

// A wrong path must never pass a test run as an empty script, nor hang on a pipe or fill the memory.
TEST_F(WumpetsExeTest, AScriptThatIsNotARegularFileIsABadCommandLine) {
    std::filesystem::create_directories(dataDir / "folder.script");
    const std::string fifo = (dataDir / "fifo.script").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {(dataDir / "none.script").string(), "does not exist"},
        {(dataDir / "folder.script").string(), "is a directory"},
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        const ExeRun run = RunWumpets("--headless --frames 5 --script '" + path + "' " + DataDirArgument());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("cannot read the script '" + path + "': it " + why), std::string::npos)
            << run.output;
    }
}

TEST_F(WumpetsExeTest, AScriptCutShortByTheFrameLimitFails) {
    std::filesystem::create_directories(dataDir);
    // The wait cannot finish within 10 frames. The limit wins, and the unfinished line is reported
    // by number so that a cut-off script does not pass as a success.
    std::ofstream(dataDir / "long.script") << "wait 60\n";
    const ExeRun run = RunWumpets("--headless --frames 10 --script '" + (dataDir / "long.script").string() +
                                  "' " + DataDirArgument());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("long.script:1: wait 60: the game ended before this line finished"),
              std::string::npos)
        << run.output;
}

// A stop from outside (a test harness, a session ending) ends a scripted run at the next frame even while
// the script still has a long wait ahead; the script names the line it was cut short on.
TEST_F(WumpetsExeTest, SigtermEndsAScriptedRunAtTheNextFrame) {
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "forever.script") << "wait 100000\n";
    const std::string script = (dataDir / "forever.script").string();
    const std::string data = dataDir.string();
    const std::string output = (dataDir / "output.txt").string();
    std::vector<std::string> words = {WUMPETS_EXE, "--headless", "--script", script, "--data-dir", data};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, WUMPETS_EXE, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Running frames once the stored settings are open.
    const auto started = std::chrono::steady_clock::now();
    while (!std::filesystem::exists(dataDir / "settings.sqlite3") &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    pid_t ended = 0;
    const auto stopped = std::chrono::steady_clock::now();
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - stopped < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the game did not end after SIGTERM";
    }
    std::string said;
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);) said += line + "\n";
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    EXPECT_NE(said.find("forever.script:1: wait 100000: the run was interrupted before this line finished"),
              std::string::npos)
        << said;
}

}  // namespace
