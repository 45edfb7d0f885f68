/*
 * Runs the synth program as a separate process and checks its exit code, its error output and the
 * file it writes. Each source found under the sfx and music folders is rendered again and compared
 * byte for byte with the .ogg the build made, so the build's output must exist before these tests
 * run. A second group feeds it small faulty sources and expects an error naming the file and line,
 * with no output left behind. Both go through RunSynth and work in directories from ScratchDir.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/assets/audio/DecodedClip.h"

namespace {

namespace fs = std::filesystem;

const std::string kSources = WUMPETS_AUDIO_SOURCE_DIR;
const std::string kAudio = WUMPETS_AUDIO_OUT_DIR;
const std::string kSynth = WUMPETS_SYNTH;

struct RunResult {
    int exitCode = -1;
    std::string errors;
};

RunResult RunSynth(const fs::path& source, const fs::path& output) {
    // The log sits beside the output under a longer name, so it cannot be mistaken for the output
    // when a test checks that none was written. The output's directory must already exist, or the
    // shell cannot create the log.
    const fs::path log = output.string() + ".log";
    // The single quotes keep paths with spaces in one piece.
    const std::string command =
        "'" + kSynth + "' '" + source.string() + "' '" + output.string() + "' 2>'" + log.string() + "'";
    const int status = std::system(command.c_str());
    RunResult result;
    // A process ended by a signal has no exit code; -1 matches neither the 0 nor the 1 the tests
    // expect.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.errors = audiotest::ReadFile(log.string());
    return result;
}

fs::path ScratchDir(const std::string& name) {
    // Clearing first keeps an .ogg from an earlier run from being taken for this run's output.
    fs::path dir = fs::path(testing::TempDir()) / ("wumpets-synth-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> Sources() {
    std::vector<std::string> sources;
    for (const char* folder : {"sfx", "music"}) {
        // directory_iterator throws on a missing folder, and this runs while the tests are being
        // registered. Skipping it leaves the report to FindsTheSources.
        if (!fs::is_directory(kSources + "/" + folder)) continue;
        for (const auto& entry : fs::directory_iterator(kSources + "/" + folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".sfx" || extension == ".song") sources.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::sort(sources.begin(), sources.end());
    return sources;
}

class SourceRendering : public testing::TestWithParam<std::string> {};

TEST_P(SourceRendering, GivesTheSameBytesAsTheBuild) {
    const fs::path source = GetParam();
    const std::string folder = source.extension() == ".sfx" ? "Sfx" : "Music";
    const fs::path built = kAudio + "/" + folder + "/" + source.stem().string() + ".ogg";
    const fs::path again = ScratchDir(source.stem().string()) / "again.ogg";

    const RunResult run = RunSynth(source, again);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string builtBytes = audiotest::ReadFile(built.string());
    ASSERT_FALSE(builtBytes.empty()) << built << " is missing";
    // Comparing inside EXPECT_TRUE keeps the binary contents of both files out of the failure
    // message, which EXPECT_EQ would print.
    EXPECT_TRUE(builtBytes == audiotest::ReadFile(again.string()))
        << source << " renders differently each time";
}

// Test names must be unique and hold only letters, digits and underscores, so source file names
// have to keep to those. The prefix separates an .sfx and a .song with the same stem.
std::string SourceTestName(const testing::TestParamInfo<std::string>& param) {
    const fs::path path = param.param;
    return (path.extension() == ".sfx" ? "Sfx_" : "Song_") + path.stem().string();
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceRendering, testing::ValuesIn(Sources()), SourceTestName);

// Without this a missing source folder would leave the table above empty and silently green.
TEST(SourceRenderingTable, FindsTheSources) {
    EXPECT_FALSE(Sources().empty()) << "no .sfx or .song files under " << kSources;
}

struct BadSource {
    const char* name;
    const char* extension;
    const char* text;
    const char* where;  // the "file:line" the error must point at
};

const std::string kSongHead = "title T\ntempo 120\ninstrument lead wave=sine\n";

TEST(SynthErrors, PointAtTheLineOfTheMistakeAndWriteNothing) {
    const BadSource cases[] = {
        {"NoteTooMany", ".song",
         "section A\n chords C | C\n lead notes c5:1 c5:1 c5:1 c5:1 c5:1 | c5:3\narrange A\n", ":6:"},
        {"SectionTooShort", ".song", "section A\n chords C | C\n lead notes c5:4 | c5:3\narrange A\n", ":6:"},
        {"UnknownChord", ".song", "section A\n chords C | Xm\narrange A\n", ":5:"},
        {"UnknownInstrument", ".song", "section A\n chords C\n piano notes c5:4\narrange A\n", ":6:"},
        {"UnknownSection", ".song", "section A\n chords C\narrange A B\n", ":6:"},
        {"BadNumber", ".sfx", "length 0.5\nlayer\n  attack fast\n", ":3:"},
        {"UnknownKey", ".sfx", "length 0.5\nlayer\n  wave sine\n  loudly 3\n", ":4:"},
        {"BadVowel", ".sfx", "length 0.5\nlayer\n  wave voice\n  notes c5:0.1:y\n", ":4:"},
        {"EnvelopeHalfPair", ".sfx", "length 0.5\nlayer\n  attack 0.01 decay\n", ":3:"},
        {"ValueTooMany", ".sfx", "length 0.5\nlayer\n  gain 0.5 0.7\n", ":3:"},
        {"InstrumentValueTooMany", ".song", "instrument pad wave=saw,sine\nsection A\n chords C\narrange A\n",
         ":4:"},
    };
    const fs::path dir = ScratchDir("errors");
    for (const BadSource& bad : cases) {
        SCOPED_TRACE(bad.name);
        const fs::path source = dir / (std::string(bad.name) + bad.extension);
        std::ofstream(source) << (std::string(bad.extension) == ".song" ? kSongHead : "") << bad.text;
        const fs::path output = dir / (std::string(bad.name) + ".ogg");
        const RunResult run = RunSynth(source, output);
        EXPECT_EQ(run.exitCode, 1);
        // The full path followed by the line number must appear, so a message about the right
        // mistake on the wrong line still fails.
        EXPECT_NE(run.errors.find(source.string() + bad.where), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(output));
    }
}

}  // namespace
