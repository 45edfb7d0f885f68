#pragma once

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {

inline constexpr const char* kSecret = "s3cr3t-t0ken-value";

// No stored value may reach the log.
inline void ExpectNoValueLogged(const ScopedLogCapture& log) {
    EXPECT_FALSE(log.Contains(kSecret));
    EXPECT_FALSE(log.Contains("replaced-value"));
}

}  // namespace engine
