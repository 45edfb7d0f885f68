/*
 * Checks when a texture has pixels, where they come from and when their memory may go. Pixels are
 * either set in code or decoded on demand from a PixelSource, and CountingSource counts the
 * decodes so that the tests can tell a cached answer from a fresh one. Releasing drops the copy
 * only if the texture is unreadable and its source can supply the picture again. Drawing on a
 * sourced texture ends its tie to the source.
 */
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

TEST(TextureTest, PixelsMustMatchTheSize) {
    ScopedLogCapture log;
    Texture2D texture(2, 3, "frame");
    EXPECT_FALSE(texture.SetPixels32(std::vector<std::uint8_t>(5, 0)));
    EXPECT_FALSE(texture.hasPixels());
    EXPECT_TRUE(log.Contains("frame"));

    const auto before = texture.revision();
    // Four bytes per pixel: 2 x 3 x 4 = 24. The 5 bytes above were refused with an error naming
    // the texture, which stayed without pixels.
    EXPECT_TRUE(texture.SetPixels32(std::vector<std::uint8_t>(2 * 3 * 4, 255)));
    EXPECT_GT(texture.revision(), before);
    EXPECT_EQ(texture.GetPixel(1, 2), Color::white);
}

TEST(TextureTest, PixelAccessIsTopRowFirstAndSafeOutside) {
    Texture2D texture(2, 2);
    EXPECT_EQ(texture.GetPixel(0, 0), Color::clear);  // no pixels yet
    // The first write creates the whole buffer as clear pixels, so (0, 1) below reads clear
    // without having been set.
    texture.SetPixel(1, 0, Color::red);
    ASSERT_TRUE(texture.hasPixels());
    // Byte offset (y * width + x) * 4, here (0 * 2 + 1) * 4 = 4, is the red byte of pixel (1, 0).
    EXPECT_EQ(texture.pixels()[4], 255);  // second pixel of the first row
    EXPECT_EQ(texture.GetPixel(1, 0), Color::red);
    EXPECT_EQ(texture.GetPixel(0, 1), Color::clear);

    texture.SetPixel(5, 5, Color::blue);
    EXPECT_EQ(texture.GetPixel(-1, 0), Color::clear);
    EXPECT_EQ(texture.GetPixel(2, 0), Color::clear);
}

TEST(TextureTest, SpriteFromTextureCoversItWithACentredPivot) {
    auto texture = std::make_shared<Texture2D>(64, 32, "badge");
    auto sprite = Sprite::FromTexture(texture);
    EXPECT_EQ(sprite->texture, texture);
    EXPECT_EQ(sprite->rect, Rect(0, 0, 64, 32));
    EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->name, "badge");

    // A null texture still gives a sprite, with an empty rect, so the result can be dereferenced.
    EXPECT_EQ(Sprite::FromTexture(nullptr)->rect, Rect());
}

// Pixels decoded from a source on demand: counts the decodes and answers a 2x1 picture, left pixel red and
// the right one clear.
class CountingSource final : public PixelSource {
public:
    int decodes = 0;
    std::vector<std::uint8_t> Decode(int width, int height) override {
        ++decodes;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 0);
        // Bytes 0 and 3 are red and alpha of the left pixel. The check keeps a picture of no
        // pixels from being written to.
        if (rgba.size() >= 4) rgba[0] = rgba[3] = 255;
        return rgba;
    }
};

TEST(TextureTest, APixelSourceDecodesOnFirstUseAndAgainAfterItsCopyWasLetGo) {
    Texture2D texture(2, 1, "deferred");
    auto source = std::make_shared<CountingSource>();
    texture.SetPixelSource(source);
    texture.readable = false;
    EXPECT_TRUE(texture.hasPixels());
    EXPECT_FALSE(texture.pixelsInMemory());
    EXPECT_EQ(source->decodes, 0);

    EXPECT_EQ(texture.GetPixel(0, 0), Color::red);
    EXPECT_TRUE(texture.seeThrough());
    EXPECT_EQ(source->decodes, 1);
    const auto revision = texture.revision();
    // Only the memory copy goes. Size, revision and the see-through answer stay, and the next
    // GetPixel decodes a second time.
    texture.ReleasePixels();
    EXPECT_FALSE(texture.pixelsInMemory());
    EXPECT_EQ(texture.revision(), revision) << "letting the copy go is no change of the picture";
    EXPECT_TRUE(texture.seeThrough()) << "known without decoding again";
    EXPECT_EQ(source->decodes, 1);
    EXPECT_EQ(texture.GetPixel(1, 0), Color::clear);
    EXPECT_EQ(source->decodes, 2);
}

TEST(TextureTest, OnlyAnUnreadableTextureWithASourceLetsItsPixelsGo) {
    struct Case {
        const char* what;
        bool withSource;
        bool readable;
        bool keeps;
    };
    for (const Case& c : {Case{"readable, from a source", true, true, true},
                          Case{"unreadable, from a source", true, false, false},
                          Case{"unreadable, made in code", false, false, true}}) {
        Texture2D texture(2, 1, c.what);
        if (c.withSource)
            texture.SetPixelSource(std::make_shared<CountingSource>());
        else
            texture.SetPixel(0, 0, Color::red);
        texture.readable = c.readable;
        // Forces the decode, since a sourced texture holds nothing in memory until it is read and
        // the first case expects its copy to be kept.
        static_cast<void>(texture.pixels());
        texture.ReleasePixels();
        // Checked before GetPixel, which would decode the released picture back into memory.
        EXPECT_EQ(texture.pixelsInMemory(), c.keeps) << c.what;
        EXPECT_EQ(texture.GetPixel(0, 0), Color::red) << c.what;
    }
}

TEST(TextureTest, DrawingOnASourcedTextureKeepsTheDecodedPictureUnderIt) {
    Texture2D texture(2, 1, "drawn on");
    auto source = std::make_shared<CountingSource>();
    texture.SetPixelSource(source);
    texture.readable = false;
    // Decodes first and then writes, so the left pixel keeps its red. The source is let go,
    // because decoding from it again would lose the blue.
    texture.SetPixel(1, 0, Color::blue);
    EXPECT_EQ(texture.GetPixel(0, 0), Color::red);
    EXPECT_EQ(texture.GetPixel(1, 0), Color::blue);
    EXPECT_FALSE(texture.hasPixelSource());
    texture.ReleasePixels();
    EXPECT_TRUE(texture.pixelsInMemory()) << "the drawing exists nowhere else";
    EXPECT_EQ(source->decodes, 1);
}

}  // namespace
}  // namespace engine
