// Runs the game with --stats in a few situations and prints what each costs: the first frame, frame times,
// CPU and memory. Each situation runs --runs times (a fresh data folder each) and the median of every
// figure is shown.
//
//   startup_stats [--runs N] [--seconds S] [--level FILE_STEM] [--only NAME] [--window-size WxH]
//                 [--exe GAME] [--assets-dir DIR] [--whole-game 1] [--cold 1]
//
// --cold 1 gives every run an empty XDG_CACHE_HOME, so the driver keeps no built shaders from one run to
// the next: a first start on a new machine.
// --whole-game 1 plays the whole game in one run instead (every level won by touch, as the whole-game test
// does, on the real clock) and prints the resident memory as each scene came in, and how much the last
// level holds over the first.
//
// Without DISPLAY the game draws with the offscreen video driver; LP_NUM_THREADS is 4 unless set.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "puzzle/data/LevelFile.h"

#ifdef WUMPETS_STATS_TOUCHPLAY
#include "puzzle/solver/SolveCommand.h"
#include "tests/editing/SolutionScript.h"
#include "tests/menus/screens/WholeGameScript.h"
#endif

namespace {

namespace fs = std::filesystem;

struct Options {
    int runs = 3;
    double seconds = 8.0;
    std::string level = "L36_TheBigJourney";
    std::string only;
    std::string windowSize = "1280x720";
    // Another build of the game to measure (an older one, for a before and after), and its pictures.
    std::string exe = WUMPETS_EXE;
    std::string assetsDir;
    bool wholeGame = false;
    bool cold = false;
};

// One row of the table. The name is both the row's label and the text that --only searches, the
// arguments follow the common ones on the command line, and the script is written to the file
// passed with --script.
struct Situation {
    std::string name;
    std::vector<std::string> arguments;
    std::string script;
};

// The figures of one run, by key, read from the flat JSON object the game writes.
std::map<std::string, double> ReadStats(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    // Only the first line is read, so the whole object has to be on it. A file that is absent
    // gives an empty map.
    std::getline(in, text);
    std::map<std::string, double> figures;
    std::size_t at = 0;
    while ((at = text.find('"', at)) != std::string::npos) {
        const std::size_t end = text.find('"', at + 1);
        if (end == std::string::npos) break;
        const std::string key = text.substr(at + 1, end - at - 1);
        const std::size_t colon = text.find(':', end);
        if (colon == std::string::npos) break;
        // With {"frames":120,"rssMiB":85.5} the number parser stops at the comma after 120, and
        // the search for the next key resumes from that comma. When neither a comma nor a brace
        // follows, the position becomes npos and the loop ends.
        figures[key] = std::strtod(text.c_str() + colon + 1, nullptr);
        at = text.find_first_of(",}", colon);
    }
    return figures;
}

// Runs the game with its output going to log; answers its exit status.
int Run(const std::vector<std::string>& arguments, const fs::path& log) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        // The pointers refer to the strings in arguments, which outlive the execv call. The list
        // must end with a null pointer.
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int quiet = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves out the exit handlers and stdio flushing,
        // which would otherwise write the parent's buffered output a second time.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that was ended by a signal has no exit status, so it is reported as 128.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Sorts its own copy. An even count gives the upper of the two middle values: 10, 20, 30, 40 gives
// 30. No values give 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string Wait(double seconds) {
    return "wait " + std::to_string(seconds) + "\n";
}

std::vector<Situation> Situations(const Options& options) {
    std::vector<std::string> size = {"--window-size", options.windowSize};
    if (!options.assetsDir.empty()) size.insert(size.end(), {"--assets-dir", options.assetsDir});
    std::vector<Situation> list;
    const auto add = [&](std::string name, std::vector<std::string> arguments, std::string script) {
        arguments.insert(arguments.end(), size.begin(), size.end());
        list.push_back({std::move(name), std::move(arguments), std::move(script)});
    };
    add("title", {}, Wait(options.seconds));
    add("still (Certificate)", {"--scene", "Certificate"}, Wait(options.seconds));
    add("test scene", {"--scene", "Test"}, Wait(options.seconds));

    const fs::path file = fs::path(WUMPETS_LEVELS_DIR) / (options.level + ".json");
    level::LevelData level;
    std::string error;
    if (!level::LoadLevelFile(file.string(), level, error)) {
        std::cerr << "startup_stats: " << error << "\n";
        return list;
    }
    add("level idle", {"--level", level.mapName}, Wait(options.seconds));
#ifdef WUMPETS_STATS_TOUCHPLAY
    std::ostringstream out, err;
    solver::SolveMain({"solve", file.string()}, out, err);
    const touchplay::Conversion conversion = touchplay::SolutionToScript(level, out.str());
    if (!conversion.ok) {
        std::cerr << "startup_stats: the solution of " << options.level
                  << " cannot be drawn: " << conversion.error << "\n";
        return list;
    }
    // Drawing the programs is everything before Play.
    const std::size_t play = conversion.script.find("press PlayButton");
    add("level editing", {"--level", level.mapName},
        conversion.script.substr(0, play == std::string::npos ? conversion.script.size() : play) + Wait(2.0));
    // The run itself is timed by the real clock here, so the script only starts the programs and watches.
    add("level running", {"--level", level.mapName},
        conversion.script.substr(0, play == std::string::npos ? conversion.script.size() : play) +
            "press PlayButton\n" + Wait(options.seconds));
#endif
    return list;
}

#ifdef WUMPETS_STATS_TOUCHPLAY
// The script that wins every level in play order, from the title of a fresh install.
std::string WholeGameScript() {
    const wholegame::Game game = wholegame::PlanTheGame(WUMPETS_LEVELS_DIR);
    return wholegame::PlayEverything(game.planned);
}

// One run of the whole game: the resident memory at each scene, and the growth from the first level to the
// last.
int WholeGame(const Options& options, const fs::path& work) {
    const fs::path data = work / "data";
    fs::create_directories(data);
    const fs::path script = work / "whole.script";
    const fs::path stats = work / "stats.json";
    std::ofstream(script) << WholeGameScript();
    std::vector<std::string> arguments = {options.exe,    "--data-dir",    data.string(),
                                          "--script",     script.string(), "--stats",
                                          stats.string(), "--window-size", options.windowSize};
    if (!options.assetsDir.empty()) arguments.insert(arguments.end(), {"--assets-dir", options.assetsDir});
    const int status = Run(arguments, work / "run.log");
    std::ifstream in(stats);
    std::string text;
    std::getline(in, text);
    // Each scene's figures: resident, then where it lies (own pages, mapped files, heap in use and held free,
    // GPU copies of pictures).
    static const char* const kFields[] = {"sceneRssMiB", "anonMiB",     "fileMiB",
                                          "heapMiB",     "heapFreeMiB", "gpuPictureMiB"};
    struct Scene {
        std::string name;
        double figures[std::size(kFields)] = {};
    };
    std::vector<Scene> scenes;
    for (std::size_t at = 0; (at = text.find("{\"scene\": \"", at)) != std::string::npos;) {
        at += 11;
        const std::size_t end = text.find('"', at);
        const std::size_t close = text.find('}', at);
        if (end == std::string::npos || close == std::string::npos) break;
        Scene scene{text.substr(at, end - at)};
        const std::string object = text.substr(end, close - end);
        for (std::size_t f = 0; f < std::size(kFields); ++f) {
            const std::string key = std::string("\"") + kFields[f] + "\": ";
            const std::size_t value = object.find(key);
            if (value != std::string::npos)
                scene.figures[f] = std::strtod(object.c_str() + value + key.size(), nullptr);
        }
        scenes.push_back(scene);
        at = close;
    }
    double first = -1.0, last = -1.0;
    int levelNumber = 0;
    std::printf("%-14s %3s %8s %8s %8s %8s %8s %8s  (MiB)\n", "scene", "lvl", "rss", "anon", "file", "heap",
                "heapFree", "gpuPics");
    for (const Scene& scene : scenes) {
        std::printf("%-14s %3d", scene.name.c_str(), scene.name == "PlayLevel" ? ++levelNumber : 0);
        for (const double figure : scene.figures) std::printf(" %8.1f", figure);
        std::printf("\n");
        if (scene.name != "PlayLevel") continue;
        if (first < 0.0) first = scene.figures[0];
        last = scene.figures[0];
    }
    std::printf("first level %.1f MiB, last level %.1f MiB, growth %.1f MiB; exit %d\n", first, last,
                last - first, status);
    return status == 0 ? 0 : 1;
}
#endif

bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--runs")
            options.runs = std::max(1, std::atoi(value.c_str()));
        else if (key == "--seconds")
            options.seconds = std::max(1.0, std::atof(value.c_str()));
        else if (key == "--level")
            options.level = value;
        else if (key == "--only")
            options.only = value;
        else if (key == "--window-size")
            options.windowSize = value;
        else if (key == "--exe")
            options.exe = value;
        else if (key == "--assets-dir")
            options.assetsDir = value;
        else if (key == "--whole-game")
            options.wholeGame = value == "1";
        else if (key == "--cold")
            options.cold = value == "1";
        else
            return false;
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::cerr << "usage: startup_stats [--runs N] [--seconds S] [--level FILE_STEM] [--only NAME] "
                     "[--window-size WxH] [--exe GAME] [--assets-dir DIR] [--whole-game 1] [--cold 1]\n";
        return 2;
    }
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "4", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);

    const fs::path work = fs::temp_directory_path() / ("wumpets-startup-stats-" + std::to_string(getpid()));
    fs::create_directories(work);
#ifdef WUMPETS_STATS_TOUCHPLAY
    if (options.wholeGame) {
        const int status = WholeGame(options, work);
        fs::remove_all(work);
        return status;
    }
#endif
    const std::vector<std::string> columns = {
        "firstFrameMs",      "frames",          "presentedFrames",   "meanFrameMs",    "p95FrameMs",
        "maxFrameMs",        "maxLaterFrameMs", "mainCpuMsPerFrame", "meanWorldDraws", "cpuPercent",
        "settledCpuPercent", "rssMiB",          "peakRssMiB",        "pictureMiB",     "pictureGpuMiB"};
    std::printf("%-20s", "situation");
    for (const std::string& c : columns)
        std::printf(" %*s", static_cast<int>(std::max<std::size_t>(c.size(), 7)), c.c_str());
    std::printf("\n");
    int failures = 0;
    for (const Situation& situation : Situations(options)) {
        if (!options.only.empty() && situation.name.find(options.only) == std::string::npos) continue;
        std::map<std::string, std::vector<double>> figures;
        for (int run = 0; run < options.runs; ++run) {
            const fs::path data = work / ("data-" + std::to_string(run));
            fs::remove_all(data);
            fs::create_directories(data);
            if (options.cold) {
                const fs::path cache = work / ("cache-" + std::to_string(run));
                fs::remove_all(cache);
                fs::create_directories(cache);
                setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            }
            const fs::path script = work / "run.script";
            const fs::path stats = work / "stats.json";
            fs::remove(stats);
            std::ofstream(script) << situation.script;
            std::vector<std::string> arguments = {options.exe,     "--data-dir", data.string(), "--script",
                                                  script.string(), "--stats",    stats.string()};
            arguments.insert(arguments.end(), situation.arguments.begin(), situation.arguments.end());
            const fs::path log = work / "run.log";
            const int status = Run(arguments, log);
            if (status != 0) {
                std::ifstream output(log);
                std::string line, lastLine;
                while (std::getline(output, line))
                    if (!line.empty()) lastLine = line;
                std::cerr << "startup_stats: " << situation.name << " run " << run << " exited with "
                          << status << ": " << lastLine << "\n";
                ++failures;
            }
            for (const auto& [key, value] : ReadStats(stats)) figures[key].push_back(value);
        }
        std::printf("%-20s", situation.name.c_str());
        for (const std::string& c : columns)
            std::printf(" %*.1f", static_cast<int>(std::max<std::size_t>(c.size(), 7)), Median(figures[c]));
        std::printf("\n");
        std::fflush(stdout);
    }
    fs::remove_all(work);
    return failures == 0 ? 0 : 1;
}
