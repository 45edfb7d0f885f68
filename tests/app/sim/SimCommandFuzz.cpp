// Arbitrary command lines for wumpets-sim (one argument per line, solve included) on a fixed level: parsed
// and run without fault, answering one of the tool's exit codes, with an error of one line when refused.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/SimTool.h"
#include "engine/core/Log.h"
#include "puzzle/solver/SolveCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::vector<std::string> args;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty() && args.size() < 64) {
        const std::size_t end = text.find('\n');
        args.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    // The level is always the fixture, so no input names another file; step counts stay small, as a long
    // run is legal but only slow.
    if (args.size() >= 2) args[1] = WUMPETS_SIM_FIXTURE;
    for (const std::string& arg : args) {
        if (arg.size() > 4 && arg.find_first_not_of("0123456789") == std::string::npos) return 0;
    }
    std::ostringstream out;
    std::ostringstream err;
    const bool solve = !args.empty() && args[0] == "solve";
    // A search is bounded by its own limit, given last so that it holds.
    if (solve && args.size() >= 2 && !args[1].starts_with("--"))
        args.insert(args.end(), {"--time-limit", "0.05"});
    const int code = solve ? solver::SolveMain(args, out, err) : simcli::Main(args, out, err);
    if (code != simcli::kExitOk && code != simcli::kExitRefusedInCheck && code != simcli::kExitBadInput)
        std::abort();
    const std::string error = err.str();
    if (code == simcli::kExitBadInput && (error.empty() || error.find('\n') != error.size() - 1))
        std::abort();
    return 0;
}
