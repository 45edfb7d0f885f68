/*
 * Runs the simulation repeatedly from the same input and checks that its states match, step by
 * step. One test replays a text level twice on one simulation and once on a second, and compares
 * the snapshots. The other loads level files, draws programs into a fresh simulation, hashes the
 * whole state after the reset and after each step, and compares the hashes with a written list. In
 * both, DescribeRun drives the simulation and a callback turns the world into the value to
 * compare, so index 0 is the reset state and index n the state after step n.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "SimFixture.h"
#include "WholeState.h"
#include "engine/core/Log.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
#include "puzzle/solver/Solver.h"

namespace {

using namespace simfixture;
using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;

// A busy level where Wumpets carry, drop, possess, lead and collide, and souls walk to lights.
level::LevelData BusyLevel() {
    // Each Wumpet's path is a walk from its start cell, while "2,3:xNS" places a split step
    // directly on cell 2,3, outside that walk.
    return MakeLevel(kBusyRows, {{2, 3, 0}, {3, 4, 3}},
                     {{0, 0, "N N dW W W S S"},
                      {2, 0, "W W dW E", {"2,3:xNS"}},
                      {2, 5, "E E E S dE"},
                      {4, 0, "W W W S W dW E"}});
}

// Snapshot covers names, cells, main states and blocked sides. It leaves out details such as a
// soul's last walk direction, so two runs can compare equal here while those details differ.
std::vector<std::string> Replay(WumpetControllerForLevel& sim, size_t steps) {
    return DescribeRun(sim, steps, [](const WumpetControllerForLevel& world) { return Snapshot(world); });
}

TEST(Determinism, ReplayingALevelGivesTheSameStatesStepByStep) {
    engine::ScopedLogCapture quiet;
    const level::LevelData data = BusyLevel();
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    const auto first = Replay(sim, 24);
    // Reuses the simulation that has just run, so anything the first run leaves behind that
    // changes the visible course of the second shows up as a difference.
    const auto again = Replay(sim, 24);
    WumpetControllerForLevel other(&data, &conjuror);
    const auto fresh = Replay(other, 24);
    // The loop below indexes by the first run's length, so a length mismatch has to end the test
    // before any element is read.
    ASSERT_EQ(first.size(), again.size());
    for (size_t step = 0; step < first.size(); ++step) {
        EXPECT_EQ(first[step], again[step]) << "replay differs after step " << step;
        EXPECT_EQ(first[step], fresh[step]) << "a second simulation differs after step " << step;
    }
    // The level is busy enough for the comparison to mean something.
    EXPECT_NE(first.front(), first.back());
}

// FNV-1a over the whole state's lines: the same on every platform and build, unlike std::hash.
std::uint64_t HashOf(const std::vector<std::string>& lines) {
    // An empty list returns this starting value unchanged.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::string& line : lines) {
        // The newline marks where a line ends: {"ab", "c"} and {"a", "bc"} would otherwise feed
        // the same bytes and hash alike.
        for (const char c : line + "\n") {
            // Plain char is signed on some platforms. Without the cast, byte 0xE9 would widen to
            // 0xffffffffffffffe9 there and change the upper bits of the hash as well.
            hash ^= static_cast<unsigned char>(c);
            // Unsigned multiplication wraps modulo 2^64, which the algorithm relies on.
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

// Writes the hashes as a C++ initializer, three to a row, ready to paste into a golden list.
std::string Listed(const std::vector<std::uint64_t>& hashes) {
    std::ostringstream out;
    out << "{";
    for (size_t i = 0; i < hashes.size(); ++i) {
        // The text takes 21 characters (2 for "0x", 16 digits, 3 for "ull") plus the terminating
        // null. The zero padding keeps that length the same for small values.
        char text[24];
        std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(hashes[i]));
        out << (i == 0 ? "" : ",") << (i % 3 == 0 ? "\n    " : " ") << text;
    }
    out << "}";
    return out.str();
}

struct GoldenRun {
    // File name relative to WUMPETS_LEVELS_DIR; it also labels failures.
    const char* file;
    // One Wumpet's drawing per entry: its start cell and the edit operations, as wumpets-sim writes them.
    std::vector<std::pair<std::pair<int32_t, int32_t>, std::vector<std::string>>> programs;
    // A few steps past the win, where souls ascend and Wumpets stand at their paths' ends.
    size_t steps;
    // The whole state after the reset and after each step.
    std::vector<std::uint64_t> golden;
};

// Shipped levels run with winning programs, hashed whole at every step. The hashes are written down, so a
// change of the rules (or of the level files) fails here instead of passing unnoticed.
TEST(Determinism, ShippedLevelsRunAsTheirGoldenHashesSayStepByStep) {
    // A run of n steps needs n + 1 hashes, so 11 steps go with 12. Cells are x,y, with north
    // adding one to x and west one to y: from 0,2 the first program walks 1,2, then 1,3, then 0,3,
    // and its drop edits 1,3, a cell already on the path. Repeated hashes at the end of a list
    // mean the world has stopped changing.
    const GoldenRun runs[] = {
        {"L21_FillTheMoat.json",
         {{{0, 2}, {"move:north", "move:west", "move:south", "type:Drop@1,3"}}},
         11,
         {0x3c394e6bc4865e35ull, 0x88cb383abde288a6ull, 0x303516af1f11828eull, 0xec1ccd15a527e301ull,
          0xd770f215336e7509ull, 0xaaaa5a97e3546c83ull, 0xa2a0af4fedc25065ull, 0x4720eaab09463de3ull,
          0x9dbaaf1d534e391eull, 0x9dbaaf1d534e391eull, 0x9dbaaf1d534e391eull, 0x9dbaaf1d534e391eull}},
        {"L24_ForestFire.json",
         {{{0, 1},
           {"move:west", "move:north", "move:east", "move:north", "move:north", "move:west", "move:west",
            "move:south", "type:Drop@3,3", "move:south", "move:east"}}},
         20,
         {0xf6bc822471262b05ull, 0xc5fbf59f30450545ull, 0x8db6df1eac20e953ull, 0x80d081ff8d9544ffull,
          0x0b8bbe1d036683bcull, 0xad43ce56ad240e3eull, 0xa40308d07eaa029cull, 0x1f3c00aa38d11e08ull,
          0x3aa1e37f3147ae8aull, 0xdbb0627d26179329ull, 0xe68798680742e311ull, 0xa9f495371940a9b9ull,
          0x275c52def2ec1161ull, 0xf6f034ff33ccc7b9ull, 0x3854b3345fdf6641ull, 0xe8cf7a27fc1202e9ull,
          0x061fc05b73476fa5ull, 0xb7819e001505c8e0ull, 0xd3f4ea1406e61fc6ull, 0xf0f9dd7e98322eccull,
          0x700ec8d5b91992ceull}},
        {"L30_Crossroads.json",
         {{{3, 0}, {"move:west", "move:west", "move:south", "move:west", "move:south", "move:south"}},
          {{3, 6}, {"move:east", "move:east", "move:north", "move:east", "move:north", "move:north"}}},
         9,
         {0x2af6644bb3f284b8ull, 0xd2107757ddeae8e3ull, 0xefde6921e1712633ull, 0x103dac199537a82full,
          0x03f04a9e4a4c709bull, 0x98abbd770efc6b63ull, 0x95f0db622cfeafd7ull, 0x95f0db622cfeafd7ull,
          0x95f0db622cfeafd7ull, 0x95f0db622cfeafd7ull}},
        {"L33_Patrol.json",
         {{{0, 2},
           {"move:north", "move:north", "move:west", "move:west", "move:north", "move:north", "move:east",
            "move:east", "type:Drop@4,2"}}},
         13,
         {0x5ad58d49b9cbdd5cull, 0xeea3ed2d374b74b3ull, 0x2093a1ae0aefa561ull, 0x1db62c30a5fd339bull,
          0xff41074d8dde6655ull, 0x392a9e61376ac27bull, 0xb25e8b052d9ef8e9ull, 0xfdd48924afd18fabull,
          0x825851c56ac5a52dull, 0x44ca7a96d971a021ull, 0x839b0f1b6175940bull, 0x297d53049506beadull,
          0xe1b407c07fd5d37bull, 0x3fffe71fa445d7d9ull}},
    };
    engine::ScopedLogCapture quiet;
    for (const GoldenRun& run : runs) {
        SCOPED_TRACE(run.file);
        level::LevelData data;
        std::string error;
        ASSERT_TRUE(level::LoadLevelFile(std::string(WUMPETS_LEVELS_DIR) + "/" + run.file, data, error))
            << error;
        std::vector<solver::WumpetProgram> programs;
        for (const auto& [cell, ops] : run.programs) {
            // The reference is valid until the next emplace_back on programs, which may move the
            // elements; each pass binds a new one.
            solver::WumpetProgram& program = programs.emplace_back();
            std::tie(program.x, program.y) = cell;
            for (const std::string& text : ops)
                ASSERT_TRUE(solver::EditOp::Parse(text, program.ops.emplace_back(), error)) << error;
        }
        NoCounterpartConjuror conjuror;
        WumpetControllerForLevel sim(&data, &conjuror);
        // The programs must be drawn before the run, because the loaded level data is not edited
        // here.
        ASSERT_TRUE(solver::DrawPrograms(sim, programs, error)) << error;
        const std::vector<std::uint64_t> hashes = DescribeRun(
            sim, run.steps, [](const WumpetControllerForLevel& world) { return HashOf(WholeState(world)); });
        // Finds the first step that disagrees. Later steps build on it, so their differences would
        // add little.
        size_t differs = 0;
        while (differs < hashes.size() && differs < run.golden.size() &&
               hashes[differs] == run.golden[differs])
            ++differs;
        // The length check catches a list that is merely a prefix of the other: with 12 hashes
        // against 11 golden ones the loop stops at 11 without a mismatch. EXPECT lets the
        // remaining levels run after a failure.
        EXPECT_TRUE(differs == hashes.size() && hashes.size() == run.golden.size())
            << run.file << " runs differently from its golden hashes from step " << differs
            << " on. If the rules or the level changed on purpose, check the new run (wumpets-sim edit "
            << run.file
            << " --wumpet X,Y OPS... --run N) and replace this level's golden list in "
               "tests/puzzle/sim/DeterminismTest.cpp with:\n"
            << Listed(hashes);
    }
}

}  // namespace
