#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

size_t ExpectedBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string textureName)
    : name(std::move(textureName)), width_(std::max(width, 0)), height_(std::max(height, 0)) {}

bool Texture2D::SetPixels32(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != ExpectedBytes(width_, height_)) {
        Log::Error("Texture2D: '" + name + "' got " + std::to_string(rgba.size()) + " bytes for " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " pixels");
        return false;
    }
    pixels_ = std::move(rgba);
    ++revision_;
    return true;
}

bool Texture2D::Reinitialize(int width, int height, std::vector<std::uint8_t> rgba) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!rgba.empty() && rgba.size() != ExpectedBytes(width, height)) {
        Log::Error("Texture2D: '" + name + "' got " + std::to_string(rgba.size()) + " bytes for " +
                   std::to_string(width) + "x" + std::to_string(height) + " pixels");
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++revision_;
    return true;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!hasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0, 0, 0, 0);
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    return Color(pixels_[at] / 255.0f, pixels_[at + 1] / 255.0f, pixels_[at + 2] / 255.0f,
                 pixels_[at + 3] / 255.0f);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!hasPixels()) pixels_.assign(ExpectedBytes(width_, height_), 0);
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    pixels_[at] = ToByte(color.r);
    pixels_[at + 1] = ToByte(color.g);
    pixels_[at + 2] = ToByte(color.b);
    pixels_[at + 3] = ToByte(color.a);
    ++revision_;
}

}  // namespace engine
