/*
 * Checks what LoadTextureFromMemory and LoadTextureFromFile return and how much they log. The
 * helpers build PNG bytes by hand, so a header can claim any size while the input stays a few
 * dozen bytes long; the one picture that must decode comes from os::EncodePng instead. Refusals
 * are read from two places: the texture, which must be the placeholder, and a ScopedLogCapture,
 * which must hold the expected lines.
 */
#include "engine/resources/TextureLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/os/PngEncoder.h"

namespace {

using namespace engine;

// Works bit by bit without a table. Subtracting the low bit from zero gives a mask of all ones or
// all zeros, so the polynomial is mixed in only when the bit shifted out is 1.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string BigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The length field counts the data without the four type letters, while the checksum covers both.
// "IEND" alone therefore gets length 0. The argument must hold at least those four letters, or the
// unsigned subtraction wraps.
std::string Chunk(const std::string& typeAndData) {
    return BigEndian(static_cast<std::uint32_t>(typeAndData.size() - 4)) + typeAndData +
           BigEndian(Crc32(typeAndData));
}

// A valid PNG header claiming this size (8-bit RGBA) and the start of a compressed stream: what a picture
// bomb looks like, a few bytes that would inflate to width x height x 4.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    // The explicit lengths matter where the literal holds NUL bytes: without the 5, the header
    // fields would end after \x06.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           Chunk("IHDR" + BigEndian(width) + BigEndian(height) + std::string("\x08\x06\0\0\0", 5)) +
           Chunk(std::string("IDAT\x78\x9c\x63\x60", 8)) + Chunk("IEND");
}

TEST(TextureLoaderTest, DecodesAPngTopRowFirst) {
    os::PixelImage image;
    image.width = 2;
    image.height = 2;
    // Red and green on top, then half-transparent blue and fully transparent white. The last one
    // must keep its 255s, so colours may not be multiplied by alpha.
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
    // Four loads but two lines: the second text under "Broken/One" differs from the first, yet the
    // repeated name keeps it quiet.
    EXPECT_EQ(log.Lines().size(), 2u);
}

// Only PNG, and only as large as a picture may be: checked before anything is decoded, so none of these
// takes more memory than its own bytes. Each is one log line and the placeholder.
TEST(TextureLoaderTest, OtherFormatsAndOversizedPicturesAreRefusedBeforeDecoding) {
    // The limits are met from both sides. 4097 x 4096 x 4 is 67,125,248 bytes, 16,384 over 64 MiB,
    // while 8192 x 2048 x 4 is exactly 64 MiB and so gets as far as the decoder. The truncated
    // header keeps 20 bytes and stops right after the width.
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "is empty"},
        {"TGA header claiming 65535 x 65535",
         std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\xff\xff\xff\xff\x20\0\0\0\0\0", 22), "is not a PNG picture"},
        {"GIF header", std::string("GIF89a\xff\xff\xff\xff", 10), "is not a PNG picture"},
        {"16384 x 16384", PngHeader(16384, 16384), "is 16384 x 16384 pixels, more than a picture may have"},
        {"one side too long", PngHeader(8193, 16), "is 8193 x 16 pixels"},
        {"over 64 MiB of pixels", PngHeader(4097, 4096), "is 4097 x 4096 pixels"},
        {"allowed size, no pixel data", PngHeader(8192, 2048), "is a damaged PNG picture"},
        {"truncated header", PngHeader(2, 2).substr(0, 20), "is not a readable PNG picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLogCapture log;
        // Each case needs its own name, since a name that was already reported would log nothing.
        const auto texture = render::LoadTextureFromMemory(c.bytes, std::string("Bomb/") + c.what);
        ASSERT_TRUE(texture);
        EXPECT_TRUE(render::IsPlaceholder(*texture));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.says), std::string::npos) << log.Lines()[0].text;
    }
}

}  // namespace
