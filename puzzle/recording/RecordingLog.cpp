/*
 * Passes each message to the sink held in a function-local static, which is built on first use,
 * and falls back to the engine log while that sink is empty.
 */
#include "puzzle/recording/RecordingLog.h"

#include <utility>

#include "engine/core/Log.h"

namespace telemetry {

namespace {
RecordingLog::ErrorSink& CurrentSink() {
    static RecordingLog::ErrorSink sink;
    return sink;
}
}  // namespace

void RecordingLog::Error(std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(message);
    } else {
        engine::Log::Error(message);
    }
}

RecordingLog::ErrorSink RecordingLog::SetErrorSink(ErrorSink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace telemetry
