#pragma once

#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct DevServerOptions {
    int port = 0;  // 0: any free port
    std::string recordFile;
    int failNext = 0;
    int delayMs = 0;
    std::string telemetryKey;  // empty: POST /telemetry refuses every key
    std::string accountsFile;
    std::string platformKey;
    int tokenTtlSeconds = 3600;
    // One JSON line per telemetry post taken, a post repeated under the same "Idempotency-Key" left out.
    std::string acceptedFile;
    // Ends when the process that started it ends (tests); otherwise it stays up like any server.
    bool exitWithParent = false;
};

// Reads the command line (without the program name). On a bad or unknown argument answers nothing and
// sets error to one line saying which.
std::optional<DevServerOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace devserver
