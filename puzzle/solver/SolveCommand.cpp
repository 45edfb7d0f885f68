/*
 * Turns a list of command-line words into one run of the solver and one line of JSON. The words
 * are checked first, then the level is loaded, and drawn programs are tried out on it before a
 * search starts. Whatever is refused up to that point goes to the error stream and writes nothing
 * to the output. From there on, the search result decides both the JSON line and the returned
 * code.
 */
#include "puzzle/solver/SolveCommand.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string_view>

#include "puzzle/data/LevelFile.h"
#include "puzzle/solver/Solver.h"

namespace solver {
namespace {

constexpr int kSolved = 0;
// Also returned when the time limit ends the search; only the reason text tells the two cases
// apart.
constexpr int kUnsolved = 1;
constexpr int kBadInput = 2;

// The whole text must be used up, so "12x" is refused, as is a number too large for the type. The
// value may already be overwritten when this answers false, as with "0", so callers must not go on
// with it.
bool ParsePositive(std::string_view text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && value > 0;
}

bool ParseSeconds(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && value > 0.0;
}

bool ParseInt(std::string_view text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// "X,Y=OP,OP,...": the operations are split at commas, except the ones inside an operation (the cell of
// "type:Drop@1,2", the toggles of "likes:rocks=0,fire=1").
bool ParseKeep(std::string_view text, WumpetProgram& program, std::string& error) {
    // The first equals sign ends the cell, because operations such as "likes:rocks=0" hold equals
    // signs of their own.
    const size_t equals = text.find('=');
    const std::string_view cell = text.substr(0, equals);
    const size_t comma = cell.find(',');
    if (equals == std::string_view::npos || comma == std::string_view::npos ||
        !ParseInt(cell.substr(0, comma), program.x) || !ParseInt(cell.substr(comma + 1), program.y)) {
        error = "--keep needs X,Y=OP,OP,...";
        return false;
    }
    std::vector<std::string> parts;
    // Nothing after the equals sign gives a program without operations, and one trailing comma is
    // ignored. An empty part in the middle is kept, and EditOp::Parse refuses it.
    for (std::string_view rest = text.substr(equals + 1); !rest.empty();) {
        const size_t next = rest.find(',');
        parts.emplace_back(rest.substr(0, next));
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    auto toggle = [](const std::string& part) {
        return part == "rocks=0" || part == "rocks=1" || part == "lost=0" || part == "lost=1" ||
               part == "fire=0" || part == "fire=1";
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string op = parts[i];
        const size_t at = op.find('@');
        // The split cut "type:Drop@1,2" into "type:Drop@1" and "2"; the part after an at sign is
        // always the missing Y.
        if (at != std::string::npos && i + 1 < parts.size()) op += "," + parts[++i];
        // From "likes:rocks=0", "fire=1", "move:east" this joins the first two and stops at the
        // move, which starts an operation of its own.
        while (op.starts_with("likes:") && i + 1 < parts.size() && toggle(parts[i + 1]))
            op += "," + parts[++i];
        EditOp parsed;
        if (!EditOp::Parse(op, parsed, error)) return false;
        program.ops.push_back(parsed);
    }
    return true;
}

}  // namespace

int SolveMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* usage =
        " (usage: wumpets-sim solve LEVEL.json [--max-steps N] [--time-limit S] [--keep X,Y=OP,OP,... "
        "...])\n";
    if (args.size() < 2 || args[1].starts_with("--")) {
        err << "wumpets-sim: solve needs a level file" << usage;
        return kBadInput;
    }
    SolveOptions options;
    std::vector<WumpetProgram> kept;
    bool keeping = false;
    // Options come in pairs of name and value. A repeated limit overrides the earlier one, while
    // each --keep adds another program.
    for (size_t i = 2; i < args.size(); i += 2) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--max-steps") {
            if (!hasValue || !ParsePositive(args[i + 1], options.maxSteps)) {
                err << "wumpets-sim: --max-steps needs a count above 0" << usage;
                return kBadInput;
            }
        } else if (args[i] == "--time-limit") {
            if (!hasValue || !ParseSeconds(args[i + 1], options.timeLimitSeconds)) {
                err << "wumpets-sim: --time-limit needs seconds above 0" << usage;
                return kBadInput;
            }
        } else if (args[i] == "--keep") {
            // Set beforehand for the case where the value is missing, since ParseKeep then never
            // runs.
            std::string error = "--keep needs X,Y=OP,OP,...";
            WumpetProgram program;
            if (!hasValue || !ParseKeep(args[i + 1], program, error)) {
                err << "wumpets-sim: " << error << usage;
                return kBadInput;
            }
            kept.push_back(std::move(program));
            keeping = true;
        } else {
            err << "wumpets-sim: unexpected argument '" << args[i] << "'" << usage;
            return kBadInput;
        }
    }

    level::LevelData level;
    std::string error;
    if (!level::LoadLevelFile(args[1], level, error)) {
        err << "wumpets-sim: " << error << '\n';
        return kBadInput;
    }
    // With 0 steps, Replay only draws the programs: it answers -2 when an operation is refused and
    // -1 otherwise. Without this check, SolveKeeping would report the refusal as an unsolved
    // level.
    if (keeping && Replay(level, kept, 0, error) == -2) {
        err << "wumpets-sim: --keep: " << error << '\n';
        return kBadInput;
    }
    const SolveResult result = keeping ? SolveKeeping(level, kept, options) : Solve(level, options);
    // The ordered type writes keys in the order they are added; the plain one would sort them.
    nlohmann::ordered_json line;
    line["solved"] = result.solved;
    if (result.solved) {
        line["steps"] = result.steps;
        line["cells"] = result.cells;
        line["programs"] = nlohmann::ordered_json::array();
        for (const WumpetProgram& program : result.programs) {
            nlohmann::ordered_json entry;
            entry["wumpet"] = {program.x, program.y};
            entry["ops"] = nlohmann::ordered_json::array();
            for (const EditOp& op : program.ops) entry["ops"].push_back(op.Text());
            line["programs"].push_back(entry);
        }
        // May be lower than the number given: 3 out of 5 means the selected Wumpet's last two
        // operations were given up.
        if (keeping) line["kept"] = result.kept;
    } else {
        line["reason"] = result.reason;
    }
    out << line.dump() << '\n';
    return result.solved ? kSolved : kUnsolved;
}

}  // namespace solver
