/*
 * Runs arbitrary bytes through ResultCodeOf, whose result is dropped because only a crash matters
 * there, then through ParseProfileAnswer, which must fill why whenever it returns no profile.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gateway/PlatformJson.h"
#include "platform/user/ProfileAnswer.h"
#include "tests/platform/fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return QuietLog();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    static_cast<void>(Corvane::Zentrio::ResultCodeOf(text));
    auto profile = Corvane::Zentrio::ParseProfileAnswer(text, why);
    if (!profile && why.empty()) __builtin_trap();
    return 0;
}
