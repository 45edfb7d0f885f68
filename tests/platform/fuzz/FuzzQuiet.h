#pragma once

#include "engine/core/Log.h"

// Platform answers are logged when they are refused; a fuzzer would drown in those lines.
inline int QuietLog() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}
