#pragma once

#include <cstdint>
#include <string>

namespace Corvane::Zentrio {

// English messages of the platform's result codes, for logs and error panels.
class APIErrorMessages {
public:
    // Fills the table; calling it again is harmless.
    static void Init();
    static void UnInit();
    // The code's message, or "Unknown Error Code" when the table has none (also before Init).
    static std::string GetErrorMessage(std::int32_t code);
};

}  // namespace Corvane::Zentrio
