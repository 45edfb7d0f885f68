/*
 * Turns the argument list into a DevServerOptions by means of two tables that pair each flag with
 * a pointer to the member it fills. One loop takes flag and value together, sends numbers through
 * ParseCount with the table's maximum and copies texts as they are. The first bad argument ends
 * the parse with a message and no options. A new flag with a value needs a member, a table row and
 * a mention in the usage text.
 */
#include "app/devserver/DevServerOptions.h"

#include <charconv>

namespace devserver {

const char* const kUsage =
    "usage: zentrio-devserver [--port N] [--record FILE] [--fail-next N] [--delay-ms N]\n"
    "                         [--telemetry-key KEY] [--accounts FILE] [--platform-key KEY] [--token-ttl S]\n"
    "                         [--accepted FILE] [--exit-with-parent]\n"
    "Serves the telemetry collection endpoint and the account platform on 127.0.0.1 only, until it is\n"
    "stopped (SIGINT or SIGTERM) or, with --exit-with-parent, until the process that started it ends.\n"
    "The first line on standard output is \"listening on 127.0.0.1:PORT\".\n";

namespace {

// Leaves value untouched on failure, so a default survives a refused text.
bool ParseCount(const std::string& text, int maximum, int& value) {
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    // from_chars stops at the first character that is no digit, so "80x" yields 80 with ptr short
    // of end and is refused. It reports overflow through ec, but accepts "-1", hence the test for
    // negatives.
    if (text.empty() || result.ec != std::errc() || result.ptr != end || parsed < 0 || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

}  // namespace

std::optional<DevServerOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    struct Count {
        const char* flag;
        int DevServerOptions::*field;
        int maximum;
    };
    struct Text {
        const char* flag;
        std::string DevServerOptions::*field;
    };
    const Count counts[] = {{"--port", &DevServerOptions::port, 65535},
                            {"--fail-next", &DevServerOptions::failNext, 1000000},
                            {"--delay-ms", &DevServerOptions::delayMs, 600000},
                            {"--token-ttl", &DevServerOptions::tokenTtlSeconds, 100000000}};
    const Text texts[] = {{"--record", &DevServerOptions::recordFile},
                          {"--telemetry-key", &DevServerOptions::telemetryKey},
                          {"--accounts", &DevServerOptions::accountsFile},
                          {"--platform-key", &DevServerOptions::platformKey},
                          {"--accepted", &DevServerOptions::acceptedFile}};

    DevServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Handled before the check for a value, so this flag may come last.
        if (flag == "--exit-with-parent") {
            options.exitWithParent = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            // A final "--port" gives "--port needs a value", a final "foo" gives "unknown argument
            // foo".
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag;
            return std::nullopt;
        }
        // Moving the index here keeps the loop from reading the value as the next flag.
        const std::string& value = args[++i];
        bool known = false;
        for (const Count& count : counts) {
            if (flag != count.flag) continue;
            known = true;
            // Writes straight into the member the row points to; a repeated flag keeps its last
            // value.
            if (!ParseCount(value, count.maximum, options.*count.field)) {
                error = flag + " wants a whole number from 0 to " + std::to_string(count.maximum) +
                        ", not \"" + value + "\"";
                return std::nullopt;
            }
        }
        for (const Text& text : texts) {
            if (flag != text.flag) continue;
            known = true;
            options.*text.field = value;
        }
        if (!known) {
            error = "unknown argument " + flag;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace devserver
