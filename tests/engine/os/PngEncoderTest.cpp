/*
 * Encodes small pictures with EncodePng, decodes them again with stb_image and compares every
 * pixel. Picture builds the input in either row order, and Decode returns the result as RGBA with
 * the top row first. The last test follows the whole path from a frame reader through
 * CaptureFrameToPng to a file on disk.
 */
#include "engine/os/PngEncoder.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/os/ScreenCapture.h"

namespace engine::os {
namespace {

// Each pixel's channels tell its place: (x, y, 7 * x + y, 255 - x) for a 5 x 3 picture.
PixelImage Picture(int channels, bool bottomUp) {
    PixelImage image{5, 3, channels, bottomUp, {}};
    for (int row = 0; row < 3; ++row) {
        // In a bottom-up image the first stored row is the lowest one, so row 0 gets y = 2 and row
        // 2 gets y = 0. The picture meant is the same in both orders.
        const int y = bottomUp ? 2 - row : row;
        for (int x = 0; x < 5; ++x) {
            const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                           static_cast<std::uint8_t>(7 * x + y),
                                           static_cast<std::uint8_t>(255 - x)};
            // Copies only the first channels values, so a three-channel picture leaves out the
            // alpha value.
            image.pixels.insert(image.pixels.end(), pixel, pixel + channels);
        }
    }
    return image;
}

struct Decoded {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> rgba;
};

Decoded Decode(const std::vector<std::uint8_t>& png) {
    Decoded out;
    // The last argument asks for four channels whatever the file holds, and stb fills a missing
    // alpha with 255. out.channels still receives the count stored in the file. If decoding fails,
    // rgba stays empty.
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &out.width, &out.height,
                                            &out.channels, 4);
    if (pixels != nullptr) {
        out.rgba.assign(pixels, pixels + out.width * out.height * 4);
        stbi_image_free(pixels);
    }
    return out;
}

TEST(PngEncoderTest, EncodedPixelsDecodeToTheSamePictureUpright) {
    for (int channels : {3, 4}) {
        for (bool bottomUp : {false, true}) {
            SCOPED_TRACE(std::to_string(channels) + (bottomUp ? " bottom-up" : " top-down"));
            const Decoded decoded = Decode(EncodePng(Picture(channels, bottomUp)));
            // The size is asserted before the loops, since they index the decoded bytes on the
            // basis of 5 x 3 pixels.
            ASSERT_EQ(decoded.width, 5);
            ASSERT_EQ(decoded.height, 3);
            EXPECT_EQ(decoded.channels, channels);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 5; ++x) {
                    const std::uint8_t* p = &decoded.rgba[static_cast<std::size_t>((y * 5 + x) * 4)];
                    EXPECT_EQ(p[0], x);
                    EXPECT_EQ(p[1], y);
                    EXPECT_EQ(p[2], 7 * x + y);
                    EXPECT_EQ(p[3], channels == 4 ? 255 - x : 255);
                }
            }
        }
    }
}

TEST(PngEncoderTest, MismatchedBuffersAreRefused) {
    ScopedLogCapture log;
    PixelImage shortBuffer = Picture(4, false);
    // Leaves 59 bytes where 5 * 3 * 4 = 60 are needed.
    shortBuffer.pixels.pop_back();
    PixelImage twoChannels = Picture(4, false);
    // The buffer still has 60 bytes, but two channels is not an accepted layout.
    twoChannels.channels = 2;
    const PixelImage empty{};
    for (const PixelImage* image :
         std::initializer_list<const PixelImage*>{&shortBuffer, &twoChannels, &empty}) {
        EXPECT_TRUE(EncodePng(*image).empty());
    }
    // One error for each of the three refused images.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST(PngEncoderTest, CaptureWritesTheReadersFrameAsAFile) {
    const auto path =
        std::filesystem::temp_directory_path() / ("capture-test-" + std::to_string(::getpid()) + ".png");
    ScopedLogCapture log;
    // Without a reader there is no frame, so the capture must fail and leave no file behind.
    SetFrameReader({});
    EXPECT_FALSE(CaptureFrameToPng(path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));

    SetFrameReader([](PixelImage& frame) {
        frame = Picture(3, true);
        return true;
    });
    ASSERT_TRUE(CaptureFrameToPng(path.string()));
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    const Decoded decoded = Decode(bytes);
    EXPECT_EQ(decoded.width, 5);
    // Byte 4 * 4 + 1 = 17 is the second channel of the fifth pixel in the first row, which holds
    // y. The reader's frame is bottom-up, so a missing flip would give 2 here.
    EXPECT_EQ(decoded.rgba[4 * 4 + 1], 0) << "the top row stays on top";
    // The reader outlives this test unless it is cleared.
    SetFrameReader({});
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine::os
