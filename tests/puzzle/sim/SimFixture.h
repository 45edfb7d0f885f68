#pragma once

// Tiny levels written as text, and a compact description of every part, so that rule tests read as
// tables of grids, programs and expected states.

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "puzzle/data/TextMap.h"
#include "puzzle/sim/WumpetControllerForLevel.h"

namespace simfixture {

using namespace Assets::Scripts::WumpetCommon::ThingTypes;
using Assets::Scripts::WumpetLogic::LogicalTypes;
using Assets::Scripts::WumpetLogic::StepThing;
using Assets::Scripts::WumpetLogic::TheLostOperation;
using Assets::Scripts::WumpetLogic::WumpetControllerForLevel;
using Assets::Scripts::WumpetLogic::WumpetOperation;

// A fence on one side of a cell: side 0 north, 1 south, 2 east, 3 west.
struct Fence {
    int32_t x;
    int32_t y;
    int side;
};

// A program for the Wumpet starting on (x, y). `path` is a walk from the start cell, one token per
// cell: an optional kind ('d' Drop, 'p' Stop, 't' Terminal, 'x' Split) and a direction (N S E W, 0 for
// none); a Split token carries two directions, the move and the split ("xWN"), and the walk follows
// the move. `extra` adds steps elsewhere, as "x,y:token" (for split branches).
struct Program {
    int32_t x;
    int32_t y;
    std::string path;
    std::vector<std::string> extra = {};
};

inline ProgramDirection Dir(char c) {
    switch (c) {
        case 'N':
            return ProgramDirection::MoveNorth;
        case 'S':
            return ProgramDirection::MoveSouth;
        case 'E':
            return ProgramDirection::MoveEast;
        case 'W':
            return ProgramDirection::MoveWest;
        default:
            return ProgramDirection::DontMove;
    }
}

inline ProgramPathStepPtr StepFromToken(int32_t x, int32_t y, const std::string& token) {
    size_t at = 0;
    ProgramStepType type = ProgramStepType::Direction;
    switch (token[0]) {
        case 'd':
            type = ProgramStepType::Drop;
            ++at;
            break;
        case 'p':
            type = ProgramStepType::Stop;
            ++at;
            break;
        case 't':
            type = ProgramStepType::Terminal;
            ++at;
            break;
        case 'x':
            type = ProgramStepType::Split;
            ++at;
            break;
        default:
            break;
    }
    auto step = MakeStep(type, x, y, Dir(token[at]));
    if (type == ProgramStepType::Split && token.size() > at + 1) step->splitDir = Dir(token[at + 1]);
    return step;
}

// A busy map where Wumpets carry, drop, possess, lead and collide and souls walk to lights; tests give it
// their own fences and programs.
inline const std::vector<std::string> kBusyRows = {
    "O ~ . L . . W", "F . . . . ~R .", ". W L . * . S", ". . . ~ . R .", "O . L . F . W",
};

// A level from a text map (see level::ReadTextMap), with fences and programs added. A map it cannot read
// is a mistake in the test: it throws, and the test fails naming the cell.
inline level::LevelData MakeLevel(const std::vector<std::string>& rows, const std::vector<Fence>& fences = {},
                                  const std::vector<Program>& programs = {}) {
    level::LevelData data;
    std::string error;
    if (!level::ReadTextMap(rows, data, error)) throw std::invalid_argument(error);
    const level::MapGrid& grid = data.map();
    for (const Fence& fence : fences)
        grid.At(fence.x, fence.y)->fences[static_cast<size_t>(fence.side)] = true;
    for (const Program& program : programs) {
        level::MapTile& tile = *grid.At(program.x, program.y);
        int32_t x = program.x;
        int32_t y = program.y;
        std::istringstream in(program.path);
        for (std::string token; in >> token;) {
            auto step = StepFromToken(x, y, token);
            tile.Program.push_back(step);
            const auto next = Assets::Scripts::WumpetCommon::MoveOne(x, y, step->moveDir);
            x = next[0];
            y = next[1];
        }
        for (const std::string& extra : program.extra) {
            const size_t comma = extra.find(',');
            const size_t colon = extra.find(':');
            tile.Program.push_back(StepFromToken(std::stoi(extra.substr(0, comma)),
                                                 std::stoi(extra.substr(comma + 1, colon - comma - 1)),
                                                 extra.substr(colon + 1)));
        }
    }
    return data;
}

inline char KindLetter(LogicalTypes kind) {
    switch (kind) {
        case LogicalTypes::Wumpet:
            return 'W';
        case LogicalTypes::Ground:
            return 'G';
        case LogicalTypes::Rock:
            return 'R';
        case LogicalTypes::TheLost:
            return 'L';
    }
    return '?';
}

// A part's name: its kind letter and starting cell ("W0,1").
inline std::string Name(const StepThing& thing) {
    int32_t x = 0;
    int32_t y = 0;
    switch (thing.kind) {
        case LogicalTypes::Wumpet:
            x = thing.wumpet->InitialX(), y = thing.wumpet->InitialY();
            break;
        case LogicalTypes::Ground:
            x = thing.ground->InitialX(), y = thing.ground->InitialY();
            break;
        case LogicalTypes::Rock:
            x = thing.rock->InitialX(), y = thing.rock->InitialY();
            break;
        case LogicalTypes::TheLost:
            x = thing.theLost->InitialX(), y = thing.theLost->InitialY();
            break;
    }
    return KindLetter(thing.kind) + std::to_string(x) + "," + std::to_string(y);
}

// A part's current cell and state: "0,2 CarryingFire", "1,1 Dead WalkedIntoFire".
inline std::string Describe(const StepThing& thing) {
    std::string out = std::to_string(thing.part->X()) + "," + std::to_string(thing.part->Y()) + " ";
    switch (thing.kind) {
        case LogicalTypes::Wumpet:
            out += ToString(thing.wumpet->Status().State);
            break;
        case LogicalTypes::Ground:
            out += ToString(thing.ground->Status().Type);
            break;
        case LogicalTypes::Rock:
            out += ToString(thing.rock->Status().Status);
            break;
        case LogicalTypes::TheLost: {
            const TheLostState& state = thing.theLost->Status();
            out += ToString(state.State);
            if (state.MethodOfDeath != WaysTheLostCanDie::NotDead_OrAreThey) {
                out += std::string(" ") + ToString(state.MethodOfDeath);
            }
            break;
        }
    }
    return out;
}

// The description of the part named `name`, or "missing".
inline std::string DescribeByName(const WumpetControllerForLevel& sim, const std::string& name) {
    for (const StepThing& thing : sim.StepOrder()) {
        if (Name(thing) == name) return Describe(thing);
    }
    return "missing";
}

// Every part, one line each, in step order: the whole world as text, including blocked sides.
inline std::string Snapshot(const WumpetControllerForLevel& sim) {
    std::string out;
    for (const StepThing& thing : sim.StepOrder()) {
        out += Name(thing) + " " + Describe(thing);
        if (thing.kind == LogicalTypes::Ground) {
            const GroundState& g = thing.ground->Status();
            out += std::string(" ") + (g.NorthBlocked ? "n" : "-") + (g.SouthBlocked ? "s" : "-") +
                   (g.EastBlocked ? "e" : "-") + (g.WestBlocked ? "w" : "-");
        }
        out += "\n";
    }
    return out;
}

}  // namespace simfixture
