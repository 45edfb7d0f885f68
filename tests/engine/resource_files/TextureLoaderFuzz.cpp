// Arbitrary bytes as an asset picture: never a crash, never more memory than the size limits allow, and
// always a texture (the placeholder when refused) whose pixels match its size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/resources/TextureLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto texture = engine::render::LoadTextureFromMemory(bytes, "fuzz");
    if (!texture) std::abort();
    const auto expected =
        static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) * 4;
    if (texture->pixels().size() != expected) std::abort();
    return 0;
}
