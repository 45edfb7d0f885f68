/*
 * Checks that pictures decode to the exact bytes that were encoded, and that unreadable or missing
 * ones yield a usable magenta texture with one log line per name.
 */
#include "engine/render/gl/TextureLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/os/PngEncoder.h"

namespace {

using namespace engine;

TEST(TextureLoaderTest, DecodesAPngTopRowFirst) {
    os::PixelImage image;
    image.width = 2;
    image.height = 2;
    // Four different colours reveal a swapped row or column. The last has alpha 0, and its colour
    // still has to survive the round trip.
    image.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 255, 255, 255, 0};
    const std::vector<std::uint8_t> png = os::EncodePng(image);
    const auto texture = render::LoadTextureFromMemory(std::string(png.begin(), png.end()), "tiny");
    ASSERT_EQ(texture->width(), 2);
    EXPECT_FALSE(render::IsPlaceholder(*texture));
    EXPECT_EQ(texture->pixels(), image.pixels);
    EXPECT_EQ(texture->name, "tiny");
}

TEST(TextureLoaderTest, BrokenOrMissingPicturesBecomeMagentaAndAreLoggedOnce) {
    ScopedLogCapture log;
    const auto broken = render::LoadTextureFromMemory("not a picture", "Broken/One");
    render::LoadTextureFromMemory("still not a picture", "Broken/One");
    const auto missing = render::LoadTextureFromFile("no/such/file.png");
    render::LoadTextureFromFile("no/such/file.png");
    for (const auto& texture : {broken, missing}) {
        ASSERT_TRUE(texture);
        EXPECT_TRUE(render::IsPlaceholder(*texture));
        EXPECT_TRUE(texture->GetPixel(3, 3) == Color::magenta);
    }
    // Four failed loads but two names, so two lines: the repeats stay silent.
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
