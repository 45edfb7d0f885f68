/*
 * Checks an image's shape, turns it upright if needed, compresses it in memory with
 * stb_image_write and can save the result. An empty vector is how EncodePng tells WritePng that it
 * failed. Encoding ends before the file is opened, so an image that cannot be encoded leaves an
 * existing file as it was.
 */
#include "engine/os/PngEncoder.h"

#include <algorithm>
#include <cstddef>
#include <fstream>

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine::os {

namespace {

// Callback for stb_image_write: context is the vector EncodePng passed in. It appends, so the
// output may arrive in several pieces.
void Append(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PixelImage& image) {
    std::vector<std::uint8_t> png;
    const bool shapeOk = image.width > 0 && image.height > 0 && (image.channels == 3 || image.channels == 4);
    // Stays 0 for a bad shape, because a negative width would turn into a huge unsigned number.
    const std::size_t stride =
        shapeOk ? static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.channels) : 0;
    // The byte count must match exactly, as the encoder reads by stride and height alone: 2x2 RGBA
    // has a stride of 8 and needs 16 bytes.
    if (!shapeOk || image.pixels.size() != stride * static_cast<std::size_t>(image.height)) {
        Log::Error("PNG: cannot encode " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                   "x" + std::to_string(image.channels) + " pixels from " +
                   std::to_string(image.pixels.size()) + " bytes");
        return png;
    }
    const std::uint8_t* rows = image.pixels.data();
    // Declared outside the branch because rows may point into it until the encoder returns.
    std::vector<std::uint8_t> upright;
    if (image.bottomUp) {
        upright.resize(image.pixels.size());
        // Output row y comes from row height - 1 - y: with three rows, row 0 takes row 2 and row 1
        // stays in place.
        for (int y = 0; y < image.height; ++y) {
            const auto from =
                image.pixels.begin() +
                static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(image.height - 1 - y));
            std::copy(from, from + static_cast<std::ptrdiff_t>(stride),
                      upright.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y)));
        }
        rows = upright.data();
    }
    if (stbi_write_png_to_func(Append, &png, image.width, image.height, image.channels, rows,
                               static_cast<int>(stride)) == 0) {
        Log::Error("PNG: encoding failed");
        // Drops whatever was already appended, so that failure still reads as empty.
        png.clear();
    }
    return png;
}

bool WritePng(const std::string& path, const PixelImage& image) {
    const std::vector<std::uint8_t> png = EncodePng(image);
    if (png.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so a disk that fills up late shows in the test below, as
    // does a file that never opened.
    file.close();
    if (!file) {
        Log::Error("PNG: could not write \"" + path + "\"");
        return false;
    }
    return true;
}

}  // namespace engine::os
