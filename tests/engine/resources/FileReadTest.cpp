/*
 * Tables of inputs and exact answers for two helpers: the UTF-8 check, which gives a byte offset
 * or npos, and the text form of a byte count.
 */
#include "engine/resources/FileRead.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using engine::FirstInvalidUtf8;

// The offset is where the bad sequence starts, not where it breaks: "ok\xE2\x82" gives 2 although
// the missing byte would be at 4. The NUL case needs its explicit length, or the string would end
// after "a".
TEST(FileReadTest, FirstInvalidUtf8FindsTheFirstBadByte) {
    constexpr std::size_t kNone = std::string_view::npos;
    const struct {
        const char* what;
        std::string text;
        std::size_t bad;
    } cases[] = {
        {"empty", "", kNone},
        {"ASCII", "Width", kNone},
        {"two, three and four bytes", "a\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xBE", kNone},
        {"highest code point", "\xF4\x8F\xBF\xBF", kNone},
        {"NUL is text", std::string("a\0b", 3), kNone},
        {"Latin-1 byte", "caf\xE9!", 3},
        {"lone continuation", "ab\x80", 2},
        {"overlong two bytes", "\xC0\xAF", 0},
        {"overlong three bytes", "x\xE0\x80\xAF", 1},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0},
        {"surrogate", "\xED\xA0\x80", 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"lead byte F5", "\xF5\x80\x80\x80", 0},
        {"cut short at the end", "ok\xE2\x82", 2},
        {"continuation missing inside", "\xE2\x28\xA1", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstInvalidUtf8(c.text), c.bad) << c.what;
    }
}

TEST(FileReadTest, SizesReadAsPeopleWriteThem) {
    // The larger units are expected here for exact multiples; 1000 is below 1024 and stays in
    // bytes.
    EXPECT_EQ(engine::SizeText(8u << 20), "8 MiB");
    EXPECT_EQ(engine::SizeText(1u << 20), "1 MiB");
    EXPECT_EQ(engine::SizeText(512u << 10), "512 KiB");
    EXPECT_EQ(engine::SizeText(1000), "1000 bytes");
}

}  // namespace
