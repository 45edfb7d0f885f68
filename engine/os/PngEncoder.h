#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::os {

// Pixels as a renderer hands them over: 8 bits per channel, RGB (3) or RGBA (4) channels, rows packed.
// A frame read back from the GPU starts at the lower-left corner: set bottomUp and the PNG comes out upright.
struct PixelImage {
    int width = 0;
    int height = 0;
    int channels = 4;
    bool bottomUp = false;
    std::vector<std::uint8_t> pixels;
};

// The PNG file bytes of the image; empty (and a logged error) when the size, channels or pixel count do not
// match.
std::vector<std::uint8_t> EncodePng(const PixelImage& image);

// Encodes and writes the file, replacing one of the same name. Failures are logged and answer false.
bool WritePng(const std::string& path, const PixelImage& image);

}  // namespace engine::os
