/*
 * Turns PNG bytes or a PNG file into an RGBA texture, and answers with a magenta placeholder
 * whenever that fails. The file path reads the bytes under a size limit and passes them to the
 * memory path, which checks the signature, then the header's dimensions, and only then allocates
 * and decodes. Failures are logged once per key, so a picture asked for repeatedly does not flood
 * the log.
 */
#include "engine/resources/TextureLoader.h"

#include <png.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/FileRead.h"

namespace engine::render {

namespace {
constexpr int kPlaceholderSize = 8;
constexpr std::string_view kPlaceholderSuffix = " (missing)";

// The keys stay for the life of the process. Callers prefix them with "decode:" or "file:", so a
// name and a path that read the same are still logged separately.
void LogOnce(const std::string& key, const std::string& message) {
    static std::set<std::string> logged;
    if (logged.insert(key).second) Log::Warning(message);
}
}  // namespace

std::shared_ptr<Texture2D> MakePlaceholderTexture(std::string name) {
    auto texture = std::make_shared<Texture2D>(kPlaceholderSize, kPlaceholderSize,
                                               std::move(name) + std::string(kPlaceholderSuffix));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kPlaceholderSize * kPlaceholderSize), 0);
    pixels.resize(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 1] = 0;
        pixels[i + 2] = 255;
        pixels[i + 3] = 255;
    }
    texture->SetPixels32(std::move(pixels));
    texture->filterMode = FilterMode::Point;
    return texture;
}

// Goes by the name's suffix alone, so renaming a placeholder changes the answer.
bool IsPlaceholder(const Texture2D& texture) {
    return texture.name.size() >= kPlaceholderSuffix.size() &&
           texture.name.compare(texture.name.size() - kPlaceholderSuffix.size(), kPlaceholderSuffix.size(),
                                kPlaceholderSuffix) == 0;
}

std::shared_ptr<Texture2D> LoadTextureFromMemory(std::string_view bytes, std::string name) {
    // Moves `name` out through the reference, so it may run only once, as the function's last act.
    const auto refuse = [&name](const std::string& why) {
        LogOnce("decode:" + name, "Render: texture '" + name + "' " + why + "; showing magenta");
        return MakePlaceholderTexture(std::move(name));
    };
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return refuse(bytes.empty() ? "is empty" : "is not a PNG picture");

    // libpng's simplified reader: the header first, then the pixels straight into the texture's buffer.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        const std::string message = image.message;
        png_image_free(&image);
        return refuse("is not a readable PNG picture (" + message + ")");
    }
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    // The side test comes first and bounds the product. 4096 x 4096 x 4 is exactly 64 MiB and
    // passes; 8192 x 8192 passes the side test but needs 256 MiB and is refused.
    if (width > static_cast<std::size_t>(kMaxPictureSide) ||
        height > static_cast<std::size_t>(kMaxPictureSide) || width * height * 4 > kMaxPicturePixelBytes) {
        // A successful begin leaves libpng holding read state, which must be freed when the read
        // is not finished.
        png_image_free(&image);
        return refuse("is " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels, more than a picture may have (" + std::to_string(kMaxPictureSide) +
                      " a side, " + SizeText(kMaxPicturePixelBytes) + " of pixels)");
    }
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from it: four bytes per
    // pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, matching the buffer size above.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        const std::string message = image.message;
        png_image_free(&image);
        return refuse("is a damaged PNG picture (" + message + ")");
    }
    auto texture =
        std::make_shared<Texture2D>(static_cast<int>(width), static_cast<int>(height), std::move(name));
    texture->SetPixels32(std::move(pixels));
    return texture;
}

std::shared_ptr<Texture2D> LoadTextureFromFile(const std::string& path, std::string name) {
    if (name.empty()) name = path;
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(path, kMaxPictureFileBytes, bytes, error)) {
        LogOnce("file:" + path, "Render: texture file '" + path + "' " + error + "; showing magenta");
        return MakePlaceholderTexture(std::move(name));
    }
    return LoadTextureFromMemory(bytes, std::move(name));
}

}  // namespace engine::render
