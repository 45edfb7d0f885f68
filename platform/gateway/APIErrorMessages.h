#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Corvane::Zentrio {

// English messages of the platform's result codes, for logs and error panels.
class APIErrorMessages {
public:
    struct Entry {
        std::int32_t code;
        std::string_view message;
    };
    // Every code the table knows, with its message as the platform words it.
    static std::span<const Entry> Known();
    // Fills the table; calling it again is harmless.
    static void Init();
    static void UnInit();
    // The code's message, or "Unknown Error Code" when the table has none (also before Init).
    static std::string GetErrorMessage(std::int32_t code);
};

}  // namespace Corvane::Zentrio
