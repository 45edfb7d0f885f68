// Arbitrary bytes as the resources folder's "index.txt": read without fault, and every pivot it gives
// is a number pair (a line that does not parse is skipped, never half-read).

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/resources/ResourceFiles.h"

namespace {

const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        const auto path = std::filesystem::temp_directory_path() /
                          ("wumpets-index-fuzz-" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(path);
        return path;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    {
        std::ofstream index(Root() / "index.txt", std::ios::binary | std::ios::trunc);
        index.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::ResourceFiles::Install(Root());
    for (const char* path : {"Props/Tree", "Anim/Walk/00", "a", ""}) {
        if (const auto pivot = engine::ResourceFiles::SpritePivot(path)) {
            if (std::isnan(pivot->x) || std::isnan(pivot->y)) std::abort();
        }
    }
    engine::ResourceFiles::Uninstall();
    return 0;
}
