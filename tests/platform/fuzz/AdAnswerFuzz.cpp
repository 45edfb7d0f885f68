/*
 * Feeds arbitrary bytes to the ad answer parser and traps when it returns a slot with an empty
 * adid; a refused answer passes.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/client/AdAnswer.h"
#include "tests/platform/fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return QuietLog();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    auto slot = Corvane::Zentrio::ParseAdAnswer(std::string(reinterpret_cast<const char*>(data), size), why);
    if (slot && slot->adid.empty()) __builtin_trap();
    return 0;
}
