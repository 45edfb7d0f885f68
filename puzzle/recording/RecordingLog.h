#pragma once

#include <functional>
#include <string_view>

namespace telemetry {

// Where the recording API reports its section errors. Until the telemetry library installs its own
// log, errors go to the engine's log at error level.
class RecordingLog {
public:
    using ErrorSink = std::function<void(std::string_view)>;

    static void Error(std::string_view message);
    // Installs a sink and returns the previous one; an empty sink restores the default.
    static ErrorSink SetErrorSink(ErrorSink sink);
};

}  // namespace telemetry
