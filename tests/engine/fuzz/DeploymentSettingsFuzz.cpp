// Arbitrary bytes as the deployment file: read without fault, and no value it holds ever reaches the log.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/os/DeploymentSettings.h"

namespace {

// Holds what the log sink has received since the last clear. It is built on first use, so the sink
// can append to it as soon as it is installed.
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

// The process id keeps fuzzers running side by side from overwriting each other's input file.
const std::filesystem::path& Home() {
    static const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("wumpets-deployment-fuzz-" + std::to_string(getpid()));
    return home;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view line) { Lines().emplace_back(line); });
    std::filesystem::create_directories(Home() / "wumpets");
    setenv("XDG_CONFIG_HOME", Home().c_str(), 1);
    // Unset so that a run does not depend on the environment the fuzzer was started in.
    for (const char* name : {"WUMPETS_TELEMETRY_ENDPOINT", "WUMPETS_TELEMETRY_KEY", "WUMPETS_PLATFORM_URL",
                             "WUMPETS_PLATFORM_KEY", "WUMPETS_GAME_ID", "WUMPETS_PROFILE_SITE"})
        unsetenv(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // The inner scope closes the stream, which flushes the bytes to disk before Load() reads
        // them. Truncating drops the tail of a longer earlier input.
        std::ofstream out(engine::os::DeploymentSettings::FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Only lines logged by the Load() below may count.
    Lines().clear();
    const engine::os::DeploymentSettings settings = engine::os::DeploymentSettings::Load();
    // One load may log one line at most, however many things are wrong with the input.
    if (Lines().size() > 1) __builtin_trap();
    const std::string path = engine::os::DeploymentSettings::FilePath();
    for (const std::string* value :
         {&settings.telemetryEndpoint, &settings.telemetryApiKey, &settings.platformBaseUrl,
          &settings.platformApiKey, &settings.gameId, &settings.profileSite}) {
        // Short values and pieces of the path would match by chance.
        if (value->size() < 6 || path.find(*value) != std::string::npos) continue;
        for (const std::string& line : Lines()) {
            if (line.find(*value) != std::string::npos) __builtin_trap();
        }
    }
    return 0;
}
