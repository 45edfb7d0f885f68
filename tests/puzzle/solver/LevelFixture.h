#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/data/TextMap.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
#include "puzzle/solver/Hint.h"
#include "puzzle/solver/Solver.h"
#include "puzzle/types/WorldInterfaces.h"

namespace solvertest {

// A level from a text map (see level::ReadTextMap); a map it cannot read throws, failing the test.
inline level::LevelData Level(const std::vector<std::string>& rows) {
    level::LevelData data;
    data.mapName = "fixture";
    std::string error;
    if (!level::ReadTextMap(rows, data, error)) throw std::invalid_argument(error);
    return data;
}

// Every happy Wumpet's program as the editor leaves it after `programs`, in start order; empty when the
// editor refuses an operation.
inline std::vector<solver::DrawnWumpet> Drawn(const level::LevelData& level,
                                              const std::vector<solver::WumpetProgram>& programs) {
    Assets::Scripts::WumpetCommon::NoCounterpartConjuror conjuror;
    Assets::Scripts::WumpetLogic::WumpetControllerForLevel sim(&level, &conjuror);
    sim.Reset();
    std::string error;
    if (!solver::DrawPrograms(level, sim, programs, nullptr, error)) return {};
    std::vector<solver::DrawnWumpet> drawn;
    for (const auto* wumpet : sim.Wumpets()) {
        const auto& state = wumpet->Status();
        if (!state.IsHappy) continue;
        solver::DrawnWumpet entry{wumpet->InitialX(), wumpet->InitialY(), {},
                                  state.LikesRocks,   state.LikesTheLost, state.LikesFire};
        for (const auto& step : *state.Program)
            entry.steps.push_back(
                std::make_shared<Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep>(*step));
        drawn.push_back(entry);
    }
    std::sort(drawn.begin(), drawn.end(), [](const solver::DrawnWumpet& a, const solver::DrawnWumpet& b) {
        return std::make_pair(a.x, a.y) < std::make_pair(b.x, b.y);
    });
    return drawn;
}

// The puzzle levels of a levels folder, whatever it holds, in name order.
inline std::vector<std::filesystem::path> PuzzleLevelFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        level::LevelData data;
        std::string error;
        if (entry.path().extension() == ".json" && level::LoadLevelFile(entry.path().string(), data, error) &&
            !data.showAffirmationOnWin)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A point on the way to a solution: its programs drawn one operation at a time, Wumpet after Wumpet.
struct Prefix {
    std::vector<solver::DrawnWumpet> drawn;
    // The Wumpet being drawn.
    size_t selected = 0;
    std::string label;
};

inline std::vector<Prefix> SolutionPrefixes(const level::LevelData& level,
                                            const solver::SolveResult& solution) {
    std::vector<Prefix> prefixes;
    std::vector<solver::WumpetProgram> partial;
    for (const solver::WumpetProgram& program : solution.programs) {
        partial.push_back({program.x, program.y, {}});
        for (size_t k = 0; k <= program.ops.size(); ++k) {
            partial.back().ops.assign(program.ops.begin(), program.ops.begin() + static_cast<long>(k));
            Prefix prefix{Drawn(level, partial), 0,
                          "Wumpet " + std::to_string(program.x) + "," + std::to_string(program.y) + ", " +
                              std::to_string(k) + " operations drawn"};
            for (size_t i = 0; i < prefix.drawn.size(); ++i)
                if (prefix.drawn[i].x == program.x && prefix.drawn[i].y == program.y) prefix.selected = i;
            prefixes.push_back(std::move(prefix));
        }
    }
    return prefixes;
}

// The cell of the first happy Wumpet in rows drawn as for Level, reading from the top left.
inline std::array<int32_t, 2> StartOf(const std::vector<std::string>& rows) {
    const level::LevelData level = Level(rows);
    const level::MapGrid& grid = level.map();
    for (int32_t x = grid.Width() - 1; x >= 0; --x)
        for (int32_t y = grid.Height() - 1; y >= 0; --y)
            if (grid.At(x, y)->tileObject == level::TileObject::Wumpet) return {x, y};
    return {-1, -1};
}

}  // namespace solvertest
