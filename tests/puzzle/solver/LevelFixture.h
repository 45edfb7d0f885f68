#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
#include "puzzle/solver/Hint.h"
#include "puzzle/solver/Solver.h"
#include "puzzle/types/WorldInterfaces.h"

namespace solvertest {

using level::TileObject;
using level::TileType;

// A level drawn with north at the top and west at the left, one character per cell:
// . dirt, W happy Wumpet, L lost soul, P portal, F fire, ~ water, R rock, T tree, * shrub.
inline level::LevelData Level(const std::vector<std::string>& rows) {
    level::LevelData data;
    data.mapName = "fixture";
    const auto width = static_cast<int32_t>(rows.size());
    const auto height = static_cast<int32_t>(rows.front().size());
    level::MapGrid grid(width, height);
    for (int32_t r = 0; r < width; ++r) {
        for (int32_t c = 0; c < height; ++c) {
            auto tile = std::make_shared<level::MapTile>();
            switch (rows[static_cast<size_t>(r)][static_cast<size_t>(c)]) {
                case 'W':
                    tile->tileObject = TileObject::Wumpet;
                    break;
                case 'L':
                    tile->tileObject = TileObject::TheLost;
                    break;
                case 'P':
                    tile->tileType = TileType::EndPortal;
                    break;
                case 'F':
                    tile->tileType = TileType::Fire;
                    break;
                case '~':
                    tile->tileType = TileType::Water;
                    break;
                case 'R':
                    tile->tileObject = TileObject::Rock;
                    break;
                case 'T':
                    tile->tileObject = TileObject::Tree;
                    break;
                case '*':
                    tile->tileType = TileType::Shrub;
                    break;
                default:
                    break;
            }
            grid.Set(width - 1 - r, height - 1 - c, tile);
        }
    }
    data.SetMap(grid);
    data.savedMap();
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

// The cell of the first 'W' in rows drawn as for Level.
inline std::array<int32_t, 2> StartOf(const std::vector<std::string>& rows) {
    const auto width = static_cast<int32_t>(rows.size());
    const auto height = static_cast<int32_t>(rows.front().size());
    for (int32_t r = 0; r < width; ++r)
        for (int32_t c = 0; c < height; ++c)
            if (rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == 'W')
                return {width - 1 - r, height - 1 - c};
    return {-1, -1};
}

}  // namespace solvertest
