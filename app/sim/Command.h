#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/types/ThingTypes.h"

namespace simcli {

// One editing operation of the edit command, as given on the command line.
struct EditOp {
    enum class Kind { Move, Type, Swap, Cursor, Clear, Likes };

    std::string text;  // the operation as typed, echoed in its output line
    Kind kind = Kind::Clear;
    Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection direction{};
    Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType type{};
    int32_t x = 0;
    int32_t y = 0;
    // Likes: only the ones given change.
    std::optional<bool> likesRocks;
    std::optional<bool> likesTheLost;
    std::optional<bool> likesFire;
};

// The Wumpet that starts on (x, y) and the operations applied to its program.
struct WumpetEdits {
    int32_t x = 0;
    int32_t y = 0;
    std::vector<EditOp> ops;
};

struct Command {
    enum class Kind { Run, Edit, Check, Map, Help };

    Kind kind = Kind::Help;
    std::vector<std::string>
        files;           // one for run, edit and map (where "-" is standard input), one or more for check
    int32_t steps = 20;  // run: the number of steps
    std::vector<WumpetEdits> wumpets;
    std::optional<int32_t> runSteps;  // edit: run afterwards for this many steps
};

// The one-line usage text.
const char* Usage();

// Reads the arguments after the program name. On failure answers false with a one-line error.
bool ParseCommand(const std::vector<std::string>& args, Command& command, std::string& error);

// One edit operation, e.g. "move:north", "type:Split@2,3", "likes:rocks=0,fire=1".
bool ParseEditOp(const std::string& text, EditOp& op, std::string& error);

}  // namespace simcli
