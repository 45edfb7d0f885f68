/*
 * Feeds arbitrary bytes to the localization parser and traps when it returns no table but leaves
 * why empty, so a refusal must give its reason.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/localization/LocalizationData.h"
#include "tests/platform/fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return QuietLog();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    auto table =
        Corvane::Zentrio::ParseLocalizationData(std::string(reinterpret_cast<const char*>(data), size), why);
    if (!table && why.empty()) __builtin_trap();
    return 0;
}
