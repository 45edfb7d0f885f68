#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

// Where a texture's pixels come from when they are not in memory: a picture file, decoded when they are
// first needed (or earlier, in the background). Decode may run again after the texture let its copy go.
class PixelSource {
public:
    virtual ~PixelSource() = default;
    // Exactly width * height * 4 bytes (a picture that cannot be decoded answers a visible stand-in).
    virtual std::vector<std::uint8_t> Decode(int width, int height) = 0;
    // A hint that the pixels will soon be wanted: a source that can decode them elsewhere starts now.
    virtual void DecodeAhead() {}
};

// A picture: its size, how it is sampled, and optionally its RGBA8 pixels (rows top to bottom, four
// bytes per pixel). A texture without pixels still has a size; the headless backend never needs them.
// Pixels may also come from a PixelSource, decoded on first use. Handed around as
// std::shared_ptr<Texture2D>; the resource registry owns the shared copy.
class Texture2D {
public:
    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    FilterMode filterMode = FilterMode::Bilinear;
    // Whether the pixels stay in memory once the renderer has uploaded them. Pictures loaded from files
    // are not readable (their pixels are decoded again from the file if the code reads them later); set it
    // before the first draw to keep them. Pixels made in code stay regardless when there is no source.
    bool readable = true;

    Texture2D() = default;
    // Negative sizes count as 0.
    Texture2D(int width, int height, std::string textureName = {});

    int width() const { return width_; }
    int height() const { return height_; }

    // Pixels in memory or a source to decode them from.
    bool hasPixels() const { return !pixels_.empty() || source_ != nullptr; }
    // Decodes from the source first when the pixels are not in memory.
    const std::vector<std::uint8_t>& pixels() const;
    // Whether the pixels are in memory now (not only decodable).
    bool pixelsInMemory() const { return !pixels_.empty(); }
    bool hasPixelSource() const { return source_ != nullptr; }
    // The pixels come from source from now on (decoded when first asked for); the old ones are dropped.
    void SetPixelSource(std::shared_ptr<PixelSource> source);
    // Asks the source to decode the pixels ahead of their first use (a picture a scene shows at once);
    // nothing when they are in memory or there is no source.
    void DecodeAhead() const;
    // Lets the copy in memory go once the GPU has it: only a texture that can decode its pixels again and is
    // not readable does. Not a change of the picture (the revision stays).
    void ReleasePixels();
    // Whether a real part of the picture is see-through (one percent of its pixels or more): a few soft
    // edge pixels do not count. Worked out once per revision, so it still answers after ReleasePixels.
    bool seeThrough() const;
    // Bytes of pixels held in memory by every texture alive (for the stats of a run).
    static std::size_t bytesInMemory();
    // Takes width * height * 4 bytes; any other size is refused with a logged error and returns false.
    bool SetPixels32(std::vector<std::uint8_t> rgba);
    // Replaces size and pixels together; refused like SetPixels32 when they do not match.
    bool Reinitialize(int width, int height, std::vector<std::uint8_t> rgba);
    void ClearPixels();

    ~Texture2D();
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);

    // (0, 0) is the top-left pixel. Reading outside the picture or without pixels gives clear black;
    // writing there does nothing. SetPixel on a texture without pixels allocates them (clear black).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    // Bumped by every change of the pixels, so a renderer knows when to upload again.
    std::uint64_t revision() const { return revision_; }

private:
    void Keep(std::vector<std::uint8_t> pixels) const;

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<std::uint8_t> pixels_;
    std::shared_ptr<PixelSource> source_;
    std::uint64_t revision_ = 0;
    mutable std::uint64_t seeThroughRevision_ = UINT64_MAX;
    mutable bool seeThrough_ = false;
};

}  // namespace engine
