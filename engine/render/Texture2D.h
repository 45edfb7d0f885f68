#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

// A picture: its size, how it is sampled, and optionally its RGBA8 pixels (rows top to bottom, four
// bytes per pixel). A texture without pixels still has a size; the headless backend never needs them.
// Handed around as std::shared_ptr<Texture2D>; the resource registry owns the shared copy.
class Texture2D {
public:
    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    FilterMode filterMode = FilterMode::Bilinear;

    Texture2D() = default;
    // Negative sizes count as 0.
    Texture2D(int width, int height, std::string textureName = {});

    int width() const { return width_; }
    int height() const { return height_; }

    bool hasPixels() const { return !pixels_.empty(); }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Takes width * height * 4 bytes; any other size is refused with a logged error and returns false.
    bool SetPixels32(std::vector<std::uint8_t> rgba);
    // Replaces size and pixels together; refused like SetPixels32 when they do not match.
    bool Reinitialize(int width, int height, std::vector<std::uint8_t> rgba);
    void ClearPixels() {
        pixels_.clear();
        ++revision_;
    }

    // (0, 0) is the top-left pixel. Reading outside the picture or without pixels gives clear black;
    // writing there does nothing. SetPixel on a texture without pixels allocates them (clear black).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    // Bumped by every change of the pixels, so a renderer knows when to upload again.
    std::uint64_t revision() const { return revision_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
