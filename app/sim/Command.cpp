/*
 * Turns the words after the program name into a Command, or into a one-line error. ParseCommand
 * reads the first word as the verb, then walks the rest, handing each free word of an edit to
 * ParseEditOp and storing the result under the latest --wumpet. The small parsers above them just
 * answer true or false, and the two public functions word the errors. Both public functions reset
 * their output first and may leave it half filled on failure, so it is to be used only after true.
 * Cells are checked for form here, while the grid limits are checked when the command runs.
 */
#include "app/sim/Command.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace simcli {

using Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;

namespace {

// The whole text must be one decimal number: from_chars stops at the first foreign character, so
// "3x" fails on ptr != end, and a number too large for int32_t fails on ec. A minus is accepted, a
// leading plus or blank is not. After "3x" value already holds 3, so callers must go by the
// answer.
bool ParseInt(std::string_view text, int32_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Splits at the first comma, so "2,3" gives x = 2 and y = 3, while "1,2,3" fails because "2,3" is
// not a number. Negative coordinates pass here; Grid::Contains refuses them later.
bool ParseCell(std::string_view text, int32_t& x, int32_t& y) {
    const auto comma = text.find(',');
    return comma != std::string_view::npos && ParseInt(text.substr(0, comma), x) &&
           ParseInt(text.substr(comma + 1), y);
}

// Zero is a valid count: "--steps 0" asks for the starting state alone.
bool ParseCount(std::string_view text, int32_t& value) {
    return ParseInt(text, value) && value >= 0;
}

// Names match exactly and in lower case, so "North" is refused. On failure direction keeps its
// former value.
bool ParseDirection(std::string_view text, ProgramDirection& direction) {
    static constexpr std::pair<std::string_view, ProgramDirection> kNames[] = {
        {"north", ProgramDirection::MoveNorth},
        {"south", ProgramDirection::MoveSouth},
        {"east", ProgramDirection::MoveEast},
        {"west", ProgramDirection::MoveWest}};
    for (const auto& [name, value] : kNames) {
        if (text == name) {
            direction = value;
            return true;
        }
    }
    return false;
}

// Unlike the directions, these names start with a capital: "Split" is found, "split" is not.
bool ParseStepType(std::string_view text, ProgramStepType& type) {
    static constexpr std::pair<std::string_view, ProgramStepType> kNames[] = {
        {"Direction", ProgramStepType::Direction},
        {"Drop", ProgramStepType::Drop},
        {"Stop", ProgramStepType::Stop},
        {"Split", ProgramStepType::Split},
        {"Terminal", ProgramStepType::Terminal}};
    for (const auto& [name, value] : kNames) {
        if (text == name) {
            type = value;
            return true;
        }
    }
    return false;
}

// Reads a list such as "rocks=0,fire=1": the first pass sets likesRocks to false and cuts the list
// to "fire=1", the second sets likesFire to true and ends. likesTheLost stays empty, which later
// means that the Wumpet keeps its value. The op must come in with its likes empty, because a
// filled one counts as a repeat.
bool ParseLikes(std::string_view list, EditOp& op) {
    if (list.empty()) return false;
    while (true) {
        const auto comma = list.find(',');
        // Without a comma the length is npos, and substr then takes the rest of the list as the
        // last item.
        const std::string_view item = list.substr(0, comma);
        const auto equals = item.find('=');
        // This also refuses a trailing comma: "rocks=0," leaves an empty item for the next pass,
        // and that has no equals sign.
        if (equals == std::string_view::npos) return false;
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        if (value != "0" && value != "1") return false;
        std::optional<bool>* target = key == "rocks"  ? &op.likesRocks
                                      : key == "lost" ? &op.likesTheLost
                                      : key == "fire" ? &op.likesFire
                                                      : nullptr;
        // An unknown key and a key given twice are both refused, so "rocks=0,rocks=1" does not
        // quietly let the last one win.
        if (target == nullptr || target->has_value()) return false;
        *target = value == "1";
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

// "verb@X,Y" with the verb checked by the caller.
bool SplitAt(std::string_view text, std::string_view& verb, int32_t& x, int32_t& y) {
    // The verb is set before the cell is read, so it may be changed even when the answer is false.
    const auto at = text.find('@');
    if (at == std::string_view::npos) return false;
    verb = text.substr(0, at);
    return ParseCell(text.substr(at + 1), x, y);
}

}  // namespace

const char* Usage() {
    return "usage: wumpets-sim run LEVEL.json [--steps N] | edit LEVEL.json --wumpet X,Y [OP ...] "
           "[--wumpet X,Y [OP ...] ...] [--run N] | check LEVEL.json... | "
           "solve LEVEL.json [--max-steps N] [--time-limit S]";
}

bool ParseEditOp(const std::string& text, EditOp& op, std::string& error) {
    // Starting afresh clears the likes of an earlier parse, which ParseLikes would otherwise take
    // for repeats. The text is kept as typed for the output line and for errors.
    op = EditOp{};
    op.text = text;
    const std::string_view view(text);
    bool ok = false;
    std::string_view verb;
    if (view == "clear") {
        op.kind = EditOp::Kind::Clear;
        ok = true;
    } else if (view.starts_with("move:")) {
        op.kind = EditOp::Kind::Move;
        ok = ParseDirection(view.substr(5), op.direction);
    } else if (view.starts_with("type:")) {
        op.kind = EditOp::Kind::Type;
        // For "type:Split@2,3" the part after the five-letter prefix is "Split@2,3", which gives
        // the verb "Split" and the cell 2,3. The cell is read before the step type is looked up.
        ok = SplitAt(view.substr(5), verb, op.x, op.y) && ParseStepType(verb, op.type);
    } else if (view.starts_with("likes:")) {
        op.kind = EditOp::Kind::Likes;
        ok = ParseLikes(view.substr(6), op);
    } else if (SplitAt(view, verb, op.x, op.y)) {
        // A well-formed cell behind any other verb leaves ok false and so ends in the same error
        // as a malformed operation.
        if (verb == "swap") {
            op.kind = EditOp::Kind::Swap;
            ok = true;
        } else if (verb == "cursor") {
            op.kind = EditOp::Kind::Cursor;
            ok = true;
        }
    }
    if (!ok) error = "unknown edit operation '" + text + "'";
    return ok;
}

// The verb decides which arguments are allowed. solve is not known here although Usage lists it,
// because the program's main passes it to the solver before this function is reached.
bool ParseCommand(const std::vector<std::string>& args, Command& command, std::string& error) {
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
        // Everything after check is taken as a file name, even a word that starts with "--", since
        // check has no options.
        command.files.assign(args.begin() + 1, args.end());
        if (command.files.empty()) {
            error = "check needs at least one level file";
            return false;
        }
        return true;
    }
    if (verb != "run" && verb != "edit") {
        error = "unknown command '" + verb + "'";
        return false;
    }
    command.kind = verb == "run" ? Command::Kind::Run : Command::Kind::Edit;
    // The size is tested first so that args[1] exists. A word starting with "--" in this place is
    // read as an option, which means that the file name was left out.
    if (args.size() < 2 || args[1].starts_with("--")) {
        error = verb + " needs a level file";
        return false;
    }
    command.files.push_back(args[1]);

    // Options that take a value step i once more, so the loop next sees the word after the value.
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Each option is tied to its command, so --steps under edit or --wumpet under run falls
        // through to the unexpected argument error. A repeated --steps overrides the earlier one.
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
            // The test on runSteps asks whether it was given, not whether it is nonzero, so a
            // second --run is refused even after "--run 0".
            if (command.runSteps || !hasValue || !ParseCount(args[i + 1], steps)) {
                error = "--run needs a count of 0 or more, once";
                return false;
            }
            command.runSteps = steps;
            ++i;
        } else if (command.kind == Command::Kind::Edit && !arg.starts_with("--")) {
            // An operation belongs to the nearest --wumpet before it, so one must already be in
            // the list for back() to be valid.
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
    // A --wumpet without operations is enough; its program is then printed once, unedited.
    if (command.kind == Command::Kind::Edit && command.wumpets.empty()) {
        error = "edit needs --wumpet X,Y";
        return false;
    }
    return true;
}

}  // namespace simcli
