/*
 * Holds a picture's RGBA8 bytes in memory, or decodes them from a source when they are asked for.
 * Replacing the buffer goes through Keep, which keeps the running byte total in step, while
 * SetPixel writes into the buffer in place. Methods that change the picture also bump revision_,
 * on which the seeThrough cache relies. Decoding and releasing leave the revision alone, since the
 * picture stays the same.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Clamps first, as a value outside 0 to 1 would not fit a byte: 0.5 gives 127.5, rounded to 128,
// and 1.7 gives 255.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Widens before multiplying, so a large picture does not overflow int; 64x32 needs 8192 bytes.
size_t ExpectedBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
}

std::atomic<std::size_t> g_bytesInMemory{0};

}  // namespace

Texture2D::Texture2D(int width, int height, std::string textureName)
    : name(std::move(textureName)), width_(std::max(width, 0)), height_(std::max(height, 0)) {}

Texture2D::~Texture2D() {
    g_bytesInMemory -= pixels_.size();
}

// The pixels are copied but the source is shared. The see-through answer is left out, so the new
// texture works out its own when asked.
Texture2D::Texture2D(const Texture2D& other)
    : name(other.name),
      wrapMode(other.wrapMode),
      filterMode(other.filterMode),
      readable(other.readable),
      width_(other.width_),
      height_(other.height_),
      source_(other.source_),
      revision_(other.revision_) {
    Keep(other.pixels_);
}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this == &other) return *this;
    name = other.name;
    wrapMode = other.wrapMode;
    filterMode = other.filterMode;
    readable = other.readable;
    width_ = other.width_;
    height_ = other.height_;
    source_ = other.source_;
    revision_ = other.revision_;
    Keep(other.pixels_);
    return *this;
}

void Texture2D::Keep(std::vector<std::uint8_t> pixels) const {
    g_bytesInMemory -= pixels_.size();
    pixels_ = std::move(pixels);
    g_bytesInMemory += pixels_.size();
}

std::size_t Texture2D::bytesInMemory() {
    return g_bytesInMemory.load();
}

// The reference is to the live buffer, so it must not be used after a call that replaces or drops
// the pixels.
const std::vector<std::uint8_t>& Texture2D::pixels() const {
    if (pixels_.empty() && source_ && width_ > 0 && height_ > 0) {
        std::vector<std::uint8_t> decoded = source_->Decode(width_, height_);
        if (decoded.size() != ExpectedBytes(width_, height_)) {
            Log::Error("Texture2D: the source of '" + name + "' gave " + std::to_string(decoded.size()) +
                       " bytes for " + std::to_string(width_) + "x" + std::to_string(height_) + " pixels");
            // A wrong-sized answer becomes clear black of the right size, so that index arithmetic
            // on the result stays within the buffer.
            decoded.assign(ExpectedBytes(width_, height_), 0);
        }
        Keep(std::move(decoded));
    }
    return pixels_;
}

bool Texture2D::seeThrough() const {
    if (seeThroughRevision_ != revision_) {
        const std::vector<std::uint8_t>& rgba = pixels();
        std::size_t clear = 0;
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            if (rgba[i] < 250) ++clear;
        }
        // One percent in whole numbers: a 64x64 picture has 4096 pixels, so 41 clear ones pass
        // (4100) and 40 do not (4000). The second test keeps an empty picture from counting as
        // see-through.
        seeThrough_ = clear * 100 >= rgba.size() / 4 && clear > 0;
        seeThroughRevision_ = revision_;
    }
    return seeThrough_;
}

void Texture2D::DecodeAhead() const {
    if (pixels_.empty() && source_) source_->DecodeAhead();
}

void Texture2D::SetPixelSource(std::shared_ptr<PixelSource> source) {
    Keep({});
    source_ = std::move(source);
    ++revision_;
}

void Texture2D::ReleasePixels() {
    if (readable || !source_) return;
    Keep({});
}

void Texture2D::ClearPixels() {
    Keep({});
    source_.reset();
    ++revision_;
}

bool Texture2D::SetPixels32(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != ExpectedBytes(width_, height_)) {
        Log::Error("Texture2D: '" + name + "' got " + std::to_string(rgba.size()) + " bytes for " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " pixels");
        return false;
    }
    Keep(std::move(rgba));
    source_.reset();
    ++revision_;
    return true;
}

// An empty buffer passes the check at any size and leaves a texture with a size but no pixels. A
// refused call changes nothing.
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
    Keep(std::move(rgba));
    source_.reset();
    ++revision_;
    return true;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!hasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0, 0, 0, 0);
    const std::vector<std::uint8_t>& rgba = pixels();
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    return Color(rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Drawn-on pixels are no longer the source's: decode them first, then keep them for good.
    if (source_) pixels();
    if (!pixelsInMemory()) Keep(std::vector<std::uint8_t>(ExpectedBytes(width_, height_), 0));
    // Dropped only after the decode above, or the rest of the picture would be lost.
    source_.reset();
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    pixels_[at] = ToByte(color.r);
    pixels_[at + 1] = ToByte(color.g);
    pixels_[at + 2] = ToByte(color.b);
    pixels_[at + 3] = ToByte(color.a);
    ++revision_;
}

}  // namespace engine
