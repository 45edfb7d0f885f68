#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gateway/RequestCache.h"
#include "tests/platform/fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return QuietLog();
}

// The input is a whole cache file: every record is taken out of it in turn until none is left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("wumpets-cache-fuzz-" + std::to_string(getpid()) + ".json"))
                                        .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (std::size_t taken = 0; Corvane::Zentrio::RequestCache::TakeNext(path); ++taken) {
        if (taken > size) __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
