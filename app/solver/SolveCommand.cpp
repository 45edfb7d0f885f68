/*
 * Runs the solve command from its arguments to its exit code. SolveMain reads the options, loads
 * the level, calls Solve and prints the result as one JSON line. Bad arguments or an unreadable
 * level end early with a message on err and nothing on out, while a level left unsolved still gets
 * its line, with a reason.
 */
#include "app/solver/SolveCommand.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/solver/Solver.h"
#include "level/data/LevelFile.h"

namespace solver {
namespace {

constexpr int kSolved = 0;
// The level was read and searched without a solution, which scripts can tell from bad input by the
// code.
constexpr int kUnsolved = 1;
constexpr int kBadInput = 2;

// Zero is refused here, unlike the step counts of run and edit.
bool ParsePositive(std::string_view text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && value > 0;
}

// Fractions and exponents are accepted, so "1.5" and "1e2" both work. A parsed NaN fails because
// its comparison with zero is false.
bool ParseSeconds(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && value > 0.0;
}

}  // namespace

int SolveMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* usage = " (usage: wumpets-sim solve LEVEL.json [--max-steps N] [--time-limit S])\n";
    if (args.size() < 2 || args[1].starts_with("--")) {
        err << "wumpets-sim: solve needs a level file" << usage;
        return kBadInput;
    }
    SolveOptions options;
    // Both options take a value, so the loop moves in pairs: options stand at 2, 4 and so on, and
    // a lone last one has no value. An option given twice keeps the later value.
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
    const SolveResult result = Solve(level, options);
    // The ordered type prints members in the order they are added here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json line;
    line["solved"] = result.solved;
    if (result.solved) {
        line["steps"] = result.steps;
        line["cells"] = result.cells;
        // Set to an array explicitly, because a value that never receives an element would print
        // as null instead of [].
        line["programs"] = nlohmann::ordered_json::array();
        for (const WumpetProgram& program : result.programs) {
            nlohmann::ordered_json entry;
            // The two numbers become a JSON array, so a Wumpet on 2,3 prints as [2,3].
            entry["wumpet"] = {program.x, program.y};
            entry["ops"] = nlohmann::ordered_json::array();
            for (const EditOp& op : program.ops) entry["ops"].push_back(op.Text());
            line["programs"].push_back(entry);
        }
    } else {
        // Takes the place of steps, cells and programs, so readers should look at "solved" first.
        line["reason"] = result.reason;
    }
    out << line.dump() << '\n';
    return result.solved ? kSolved : kUnsolved;
}

}  // namespace solver
