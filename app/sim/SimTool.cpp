/*
 * Carries out a parsed command, with JSON lines going to `out`, messages to `err` and the exit
 * code as the answer. Main parses and Execute chooses: check and map work straight from their
 * files, while run and edit first load a level and build a controller on it. Run steps that
 * controller and prints each state. Edit takes the named Wumpets in turn through an Editor, prints
 * the program after each operation, and can end with a run on the same controller.
 */
#include "app/sim/SimTool.h"

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/sim/JsonLine.h"
#include "app/sim/SimLines.h"
#include "engine/resources/FileRead.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/data/TextMap.h"
#include "puzzle/program/ProgramInfo.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
#include "puzzle/types/Position.h"
#include "puzzle/types/WorldInterfaces.h"

namespace simcli {

using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;
using Assets::Scripts::WumpetCommon::Collections::CursorState;
using Assets::Scripts::WumpetCommon::Collections::ProgramInfo;
using Assets::Scripts::WumpetCommon::ThingTypes::WumpetState;
using Assets::Scripts::WumpetLogic::WumpetControllerForLevel;
using Assets::Scripts::WumpetLogic::WumpetOperation;

namespace {

std::string CellText(int32_t x, int32_t y) {
    return std::to_string(x) + "," + std::to_string(y);
}

void PrintRun(WumpetControllerForLevel& controller, int32_t steps, std::ostream& out) {
    controller.Reset();
    out << RunLine(0, controller) << '\n';
    for (int32_t k = 1; k <= steps; ++k) {
        controller.DoStep();
        out << RunLine(k, controller) << '\n';
    }
}

struct Grid {
    int32_t width = 0;
    int32_t height = 0;

    // Cells count from 0, so on a 5 x 4 grid the last one is 4,3.
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::string Text() const { return std::to_string(width) + " x " + std::to_string(height); }
};

// One Wumpet's program under edit, the way the editor holds it.
struct Editor {
    // Borrowed from the controller, which must outlive the editor. It must be set before Wrap or
    // Apply is called.
    WumpetOperation* wumpet = nullptr;
    std::unique_ptr<ProgramInfo> program;
    // Empty when the program offers no cursor. Move is then refused, while Type and Swap still
    // work and leave it empty.
    std::optional<CursorState> cursor;

    // Must succeed before Apply, which uses `program` without a null test. Each call replaces the
    // wrapper and puts the cursor back to the program's default.
    bool Wrap(std::string& error) {
        program = ProgramInfo::Wrap(wumpet->Status().Program);
        if (!program) {
            error = "the Wumpet on " + CellText(wumpet->InitialX(), wumpet->InitialY()) + " has no program";
            return false;
        }
        cursor = program->GetDefaultCursor();
        return true;
    }

    // The cursor stays on its cell, showing what the edit left there.
    void Refresh() {
        if (cursor) cursor = program->GetCursorStateFor(cursor->X, cursor->Y);
    }

    bool Apply(const EditOp& op, const Grid& grid, std::string& error) {
        // Only these kinds carry a cell of their own. Move goes by the cursor and is checked
        // against the grid in its own case.
        const bool namesCell =
            op.kind == EditOp::Kind::Type || op.kind == EditOp::Kind::Swap || op.kind == EditOp::Kind::Cursor;
        if (namesCell && !grid.Contains(op.x, op.y)) {
            error = op.text + ": " + CellText(op.x, op.y) + " is outside the " + grid.Text() + " grid";
            return false;
        }
        switch (op.kind) {
            case EditOp::Kind::Move: {
                if (!cursor) {
                    error = op.text + ": the program has no cursor to move from";
                    return false;
                }
                // The editor draws only on the grid; a path leading off it would have no cell to stand on.
                const auto next = Assets::Scripts::WumpetCommon::MoveOne(cursor->X, cursor->Y, op.direction);
                // Tested before MoveDirection, so a refused move changes neither the program nor
                // the cursor. From 0,2 a step that lowers x would reach -1,2 and is refused.
                if (!grid.Contains(next[0], next[1])) {
                    error = op.text + " from " + CellText(cursor->X, cursor->Y) + " leaves the " +
                            grid.Text() + " grid";
                    return false;
                }
                // The cursor is whatever the program answers for the move, so there is no Refresh
                // here as after Type and Swap.
                cursor = program->MoveDirection(cursor->X, cursor->Y, op.direction);
                return true;
            }
            case EditOp::Kind::Type:
                program->ChangeType(op.x, op.y, op.type);
                Refresh();
                return true;
            case EditOp::Kind::Swap:
                program->SwapSplit(op.x, op.y);
                Refresh();
                return true;
            case EditOp::Kind::Cursor:
                cursor = program->GetCursorStateFor(op.x, op.y);
                return true;
            case EditOp::Kind::Clear: {
                WumpetState state = wumpet->Status();
                state.ClearProgram();
                // The program is wrapped anew, so the cursor goes to the default and does not stay
                // on its old cell as after the other edits. This can also fail, if the Wumpet then
                // has no program.
                return Wrap(error);
            }
            case EditOp::Kind::Likes: {
                // As the likes menu does: a new state at the Wumpet's cell, every other field kept.
                WumpetState state = wumpet->Status();
                // Each optional is tested for having a value, not for being true: "rocks=0" holds
                // false and is written, while a like that was not named keeps its state.
                if (op.likesRocks) state.LikesRocks = *op.likesRocks;
                if (op.likesTheLost) state.LikesTheLost = *op.likesTheLost;
                if (op.likesFire) state.LikesFire = *op.likesFire;
                wumpet->SetState(wumpet->X(), wumpet->Y(), state);
                return true;
            }
        }
        // Each kind above returns by itself, so this serves only a value the switch does not name.
        return true;
    }
};

int RunEdits(const Command& command, WumpetControllerForLevel& controller, std::ostream& out,
             std::ostream& err) {
    const Grid grid{controller.Width(), controller.Height()};
    // Stops at the first failure, but lines already printed stay in `out`, so a reader must look
    // at the exit code too. A cell named twice gets a second editor with a fresh default cursor.
    for (const WumpetEdits& edits : command.wumpets) {
        if (!grid.Contains(edits.x, edits.y)) {
            err << "wumpets-sim: --wumpet " << CellText(edits.x, edits.y) << " is outside the " << grid.Text()
                << " grid\n";
            return kExitBadInput;
        }
        Editor editor;
        editor.wumpet = controller.WumpetStartingAt(edits.x, edits.y);
        std::string error;
        if (!editor.wumpet) {
            err << "wumpets-sim: no Wumpet starts on " << CellText(edits.x, edits.y) << '\n';
            return kExitBadInput;
        }
        if (!editor.Wrap(error)) {
            err << "wumpets-sim: " << error << '\n';
            return kExitBadInput;
        }
        // The program as it stood before the first operation, giving the later lines something to
        // be compared with.
        out << EditLine("start", editor.cursor, *editor.program) << '\n';
        for (const EditOp& op : edits.ops) {
            if (!editor.Apply(op, grid, error)) {
                err << "wumpets-sim: " << error << '\n';
                return kExitBadInput;
            }
            out << EditLine(op.text, editor.cursor, *editor.program) << '\n';
        }
    }
    if (command.runSteps) PrintRun(controller, *command.runSteps, out);
    return kExitOk;
}

int Check(const Command& command, std::ostream& out) {
    int code = kExitOk;
    // A refused file does not end the loop. Each file gets its line, and one refusal is enough to
    // set the exit code: good, bad, good still answers kExitRefusedInCheck.
    for (const std::string& file : command.files) {
        // Made anew for each file, so nothing read from one level is carried into the next.
        level::LevelData data;
        std::string error;
        JsonLine json;
        json.BeginObject().Key("file").String(file);
        if (level::LoadLevelFile(file, data, error)) {
            json.Key("ok").Bool(true);
        } else {
            json.Key("ok").Bool(false).Key("error").String(error);
            code = kExitRefusedInCheck;
        }
        out << json.EndObject().Text() << '\n';
    }
    return code;
}

// The tiles of a text map as the level file stores them, with their kinds' names for the reader.
int PrintMap(const std::string& file, std::ostream& out, std::ostream& err) {
    std::string text;
    std::string error;
    if (file == "-") {
        std::ostringstream in;
        in << std::cin.rdbuf();
        text = in.str();
    } else if (!engine::ReadWholeFile(file, level::kMaxLevelFileBytes, text, error)) {
        err << "wumpets-sim: " << file << " " << error << '\n';
        return kExitBadInput;
    }
    level::MapGrid grid;
    if (!level::ReadTextMap(text, grid, error)) {
        err << "wumpets-sim: " << file << ": " << error << '\n';
        return kExitBadInput;
    }
    JsonLine json;
    json.BeginObject().Key("Width").Int(grid.Width()).Key("Height").Int(grid.Height());
    json.Key("_savedMap").BeginArray();
    // The tiles go out column by column, y running fastest, so the tile at (x, y) has index x *
    // Height + y. With Width 2 and Height 3, (1, 2) is entry 5, the last. Swapping the loops would
    // put tiles in the wrong places for any reader that counts this way.
    for (int32_t x = 0; x < grid.Width(); ++x) {
        for (int32_t y = 0; y < grid.Height(); ++y) {
            const level::MapTile& tile = *grid.At(x, y);
            json.BeginObject()
                .Key("tileType")
                .Int(static_cast<int32_t>(tile.tileType))
                .Key("tileObject")
                .Int(static_cast<int32_t>(tile.tileObject))
                .Key("kind")
                .String(level::ToString(tile.tileType))
                .Key("object")
                .String(level::ToString(tile.tileObject))
                .EndObject();
        }
    }
    out << json.EndArray().EndObject().Text() << '\n';
    return kExitOk;
}

}  // namespace

int Execute(const Command& command, std::ostream& out, std::ostream& err) {
    switch (command.kind) {
        case Command::Kind::Help:
            err << Usage() << '\n';
            return kExitOk;
        case Command::Kind::Check:
            return Check(command, out);
        case Command::Kind::Map:
            // front() relies on ParseCommand having let through exactly one file for map; the
            // level loading below relies on the same for run and edit.
            return PrintMap(command.files.front(), out, err);
        case Command::Kind::Run:
        case Command::Kind::Edit:
            break;
    }
    level::LevelData data;
    std::string error;
    if (!level::LoadLevelFile(command.files.front(), data, error)) {
        err << "wumpets-sim: " << error << '\n';
        return kExitBadInput;
    }
    // The controller is given pointers to the level data and the conjuror, so both are declared
    // before it and are destroyed after it.
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel controller(&data, &conjuror);
    if (command.kind == Command::Kind::Run) {
        PrintRun(controller, command.steps, out);
        return kExitOk;
    }
    // PrintRun does its own reset, but the edits look Wumpets up before any run, so the controller
    // is reset for them here.
    controller.Reset();
    return RunEdits(command, controller, out, err);
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Command command;
    std::string error;
    // A parse error gives kExitBadInput, the same code as a level that cannot be loaded or an edit
    // that is refused.
    if (!ParseCommand(args, command, error)) {
        err << "wumpets-sim: " << error << " (see wumpets-sim --help)\n";
        return kExitBadInput;
    }
    return Execute(command, out, err);
}

}  // namespace simcli
