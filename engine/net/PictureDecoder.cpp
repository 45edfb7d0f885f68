/*
 * Turns downloaded bytes into a texture by checks of rising cost: the byte count, then the
 * dimensions stb_image reports, then the full decode, and last the copy into the texture. Every
 * refusal writes one line to error and returns null, so a caller finds error empty exactly when it
 * got a texture.
 */
#include "engine/net/PictureDecoder.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include <stb_image.h>

#include "engine/render/Texture2D.h"

namespace engine::net {

namespace {

// Owns the buffer from stb_image so that each return after the decode releases it; freeing null
// does nothing.
struct StbPixels {
    stbi_uc* data = nullptr;
    ~StbPixels() { stbi_image_free(data); }
};

}  // namespace

std::shared_ptr<Texture2D> DecodePicture(std::string_view bytes, const PictureLimits& limits,
                                         std::string& error, std::string textureName) {
    error.clear();
    if (bytes.empty()) {
        error = "the download is empty, not a picture";
        return nullptr;
    }
    // stb_image takes the length as an int, so the INT_MAX test keeps the cast below exact even
    // when maxBytes is set higher.
    if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "the picture is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return nullptr;
    }
    const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(encoded, length, &width, &height, &channels) == 0) {
        error = "the download is not a picture";
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight) {
        error = "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels, more than the limit of " + std::to_string(limits.maxWidth) + "x" +
                std::to_string(limits.maxHeight);
        return nullptr;
    }
    StbPixels pixels;
    // The final 4 forces RGBA output, while channels still receives the file's own count; the size
    // below must therefore use 4, not channels.
    pixels.data = stbi_load_from_memory(encoded, length, &width, &height, &channels, 4);
    if (pixels.data == nullptr) {
        const char* reason = stbi_failure_reason();
        error = std::string("the picture could not be decoded: ") + (reason != nullptr ? reason : "unknown");
        return nullptr;
    }
    // At the default limits this reaches 4096 * 4096 * 4 = 67108864 bytes; widening first keeps
    // the product out of int arithmetic.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    std::vector<std::uint8_t> rgba(pixels.data, pixels.data + size);
    auto texture = std::make_shared<Texture2D>(width, height, std::move(textureName));
    texture->SetPixels32(std::move(rgba));
    return texture;
}

}  // namespace engine::net
