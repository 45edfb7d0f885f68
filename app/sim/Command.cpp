/*
 * Turns the command line's words into a Command, or into a one-line error. ParseCommand picks the
 * kind from the first word, takes the file names, and for run and edit walks the remaining options
 * from left to right. Edit operations go through ParseEditOp, which lets the solver's parser read
 * the text and copies the result over. Only the form is judged here; whether a cell lies on the
 * level's grid is found out when the command is carried out.
 */
#include "app/sim/Command.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "puzzle/solver/Solver.h"

namespace simcli {

using Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;

namespace {

// The whole text must be one number that fits: "12x" fails because reading stops before the end,
// and a value too large for int32_t fails through ec. After "12x" `value` already holds 12, so
// callers must not use it when the answer is false.
bool ParseInt(std::string_view text, int32_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParseCell(std::string_view text, int32_t& x, int32_t& y) {
    // Split at the first comma: "3,4" gives x = 3 and y = 4, while "3,4,5" is refused because
    // "4,5" is not one number. Negative cells pass here.
    const auto comma = text.find(',');
    return comma != std::string_view::npos && ParseInt(text.substr(0, comma), x) &&
           ParseInt(text.substr(comma + 1), y);
}

bool ParseCount(std::string_view text, int32_t& value) {
    return ParseInt(text, value) && value >= 0;
}

}  // namespace

const char* Usage() {
    return "usage: wumpets-sim run LEVEL.json [--steps N] | edit LEVEL.json --wumpet X,Y [OP ...] "
           "[--wumpet X,Y [OP ...] ...] [--run N] | check LEVEL.json... | "
           "solve LEVEL.json [--max-steps N] [--time-limit S] [--keep X,Y=OP,OP,... ...] | map MAP.txt|-";
}

bool ParseEditOp(const std::string& text, EditOp& op, std::string& error) {
    op = EditOp{};
    op.text = text;
    // One reader of the edit syntax, the solver's, which also reads what --keep is given.
    solver::EditOp parsed;
    if (!solver::EditOp::Parse(text, parsed, error)) return false;
    // Copied whatever the kind is; the kind decides which of these fields are looked at later.
    op.x = parsed.x;
    op.y = parsed.y;
    op.direction = parsed.direction;
    op.type = parsed.type;
    switch (parsed.kind) {
        case solver::EditOp::Kind::Move:
            op.kind = EditOp::Kind::Move;
            break;
        case solver::EditOp::Kind::Type:
            op.kind = EditOp::Kind::Type;
            break;
        case solver::EditOp::Kind::Swap:
            op.kind = EditOp::Kind::Swap;
            break;
        case solver::EditOp::Kind::Cursor:
            op.kind = EditOp::Kind::Cursor;
            break;
        case solver::EditOp::Kind::Clear:
            op.kind = EditOp::Kind::Clear;
            break;
        case solver::EditOp::Kind::Likes:
            op.kind = EditOp::Kind::Likes;
            // A like that was not named stays empty, which later means "leave as it is". With
            // "likes:rocks=0,fire=1" likesTheLost has no value, which differs from false.
            if (parsed.namesRocks) op.likesRocks = parsed.likesRocks;
            if (parsed.namesTheLost) op.likesTheLost = parsed.likesTheLost;
            if (parsed.namesFire) op.likesFire = parsed.likesFire;
            break;
    }
    return true;
}

bool ParseCommand(const std::vector<std::string>& args, Command& command, std::string& error) {
    // Starts from the defaults, so nothing of an earlier parse stays. After an error the command
    // may be half filled and must not be carried out.
    command = Command{};
    if (args.empty()) {
        error = "no command given";
        return false;
    }
    const std::string& verb = args[0];
    if (verb == "--help" || verb == "-h" || verb == "help") {
        command.kind = Command::Kind::Help;
        return true;
    }
    if (verb == "check") {
        command.kind = Command::Kind::Check;
        command.files.assign(args.begin() + 1, args.end());
        if (command.files.empty()) {
            error = "check needs at least one level file";
            return false;
        }
        return true;
    }
    if (verb == "map") {
        command.kind = Command::Kind::Map;
        command.files.assign(args.begin() + 1, args.end());
        // Exactly one name, since the command is later carried out on the first entry only.
        if (command.files.size() != 1) {
            error = "map needs one text map file, or - for standard input";
            return false;
        }
        return true;
    }
    if (verb != "run" && verb != "edit") {
        error = "unknown command '" + verb + "'";
        return false;
    }
    command.kind = verb == "run" ? Command::Kind::Run : Command::Kind::Edit;
    // An option in the file's place counts as a missing file, so "run --steps 5" is not taken for
    // a level named "--steps".
    if (args.size() < 2 || args[1].starts_with("--")) {
        error = verb + " needs a level file";
        return false;
    }
    command.files.push_back(args[1]);

    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Each option tests this before it reads args[i + 1], which would otherwise reach past the
        // end. The extra ++i then steps over the value, so that it is not read as an argument of
        // its own.
        const bool hasValue = i + 1 < args.size();
        if (command.kind == Command::Kind::Run && arg == "--steps") {
            if (!hasValue || !ParseCount(args[i + 1], command.steps)) {
                error = "--steps needs a count of 0 or more";
                return false;
            }
            ++i;
        } else if (command.kind == Command::Kind::Edit && arg == "--wumpet") {
            WumpetEdits edits;
            if (!hasValue || !ParseCell(args[i + 1], edits.x, edits.y)) {
                error = "--wumpet needs a cell X,Y";
                return false;
            }
            command.wumpets.push_back(std::move(edits));
            ++i;
        } else if (command.kind == Command::Kind::Edit && arg == "--run") {
            int32_t steps = 0;
            // runSteps having a value means --run was already given. A repeated --steps is
            // accepted instead, and the last one counts.
            if (command.runSteps || !hasValue || !ParseCount(args[i + 1], steps)) {
                error = "--run needs a count of 0 or more, once";
                return false;
            }
            command.runSteps = steps;
            ++i;
        } else if (command.kind == Command::Kind::Edit && !arg.starts_with("--")) {
            // An operation belongs to the nearest --wumpet before it: "--wumpet 1,2 move:north
            // --wumpet 3,4 move:south" gives two entries with one operation each.
            if (command.wumpets.empty()) {
                error = "edit operation '" + arg + "' before any --wumpet X,Y";
                return false;
            }
            EditOp op;
            if (!ParseEditOp(arg, op, error)) return false;
            command.wumpets.back().ops.push_back(std::move(op));
        } else {
            error = "unexpected argument '" + arg + "'";
            return false;
        }
    }
    // A --wumpet without operations is enough; it prints just that program's starting line.
    if (command.kind == Command::Kind::Edit && command.wumpets.empty()) {
        error = "edit needs --wumpet X,Y";
        return false;
    }
    return true;
}

}  // namespace simcli
