// Arbitrary bytes as a compiled catalogue: refused with a reason, or read whole and asked about.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/i18n/Catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto catalog = engine::i18n::Catalog::Parse(bytes, why);
    if (!catalog) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    (void)catalog->Find("Play!");
    (void)catalog->Find("level name", "Splash!");
    (void)catalog->HeaderField("Language");
    return 0;
}
