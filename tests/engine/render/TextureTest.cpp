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
    EXPECT_TRUE(texture.SetPixels32(std::vector<std::uint8_t>(2 * 3 * 4, 255)));
    EXPECT_GT(texture.revision(), before);
    EXPECT_EQ(texture.GetPixel(1, 2), Color::white);
}

TEST(TextureTest, PixelAccessIsTopRowFirstAndSafeOutside) {
    Texture2D texture(2, 2);
    EXPECT_EQ(texture.GetPixel(0, 0), Color::clear);  // no pixels yet
    texture.SetPixel(1, 0, Color::red);
    ASSERT_TRUE(texture.hasPixels());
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

    EXPECT_EQ(Sprite::FromTexture(nullptr)->rect, Rect());
}

}  // namespace
}  // namespace engine
