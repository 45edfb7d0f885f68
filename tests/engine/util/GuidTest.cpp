/*
 * Checks that ids parse, print and generate consistently. Parsing accepts several spellings, but
 * ToString writes a single one, so the tests compare printed text with one canonical string.
 * Malformed text must fail in both Parse and TryParse. New ids are checked for form, for a clean
 * round trip and for repeats.
 */
#include "engine/core/Guid.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace {

using engine::Guid;

constexpr const char* kCanonical = "0f8fad5b-d9cb-469f-a165-70867728950e";

TEST(GuidTest, ParsesTheCommonFormsToTheSameId) {
    const char* forms[] = {
        "0f8fad5b-d9cb-469f-a165-70867728950e",      "0F8FAD5B-D9CB-469F-A165-70867728950E",
        "0f8FAD5b-D9cb-469F-a165-70867728950E",      "0f8fad5bd9cb469fa16570867728950e",
        "0F8FAD5BD9CB469FA16570867728950E",          "{0f8fad5b-d9cb-469f-a165-70867728950e}",
        "{0f8fad5bd9cb469fa16570867728950e}",        "(0f8fad5b-d9cb-469f-a165-70867728950e)",
        "  0f8fad5b-d9cb-469f-a165-70867728950e\n",  // a file read whole, with its line end
        "\t{0F8FAD5B-D9CB-469F-A165-70867728950E} ",
    };
    for (const char* form : forms) {
        const std::optional<Guid> parsed = Guid::Parse(form);
        ASSERT_TRUE(parsed.has_value()) << form;
        // Letter case, braces, parentheses, missing hyphens and surrounding white space all
        // disappear in the printed form, which is lower case with hyphens.
        EXPECT_EQ(parsed->ToString(), kCanonical) << form;
    }
}

TEST(GuidTest, RejectsMalformedText) {
    // Length alone does not decide it. The last entry has the right length and its hyphens in
    // place, and fails only because of the plus sign.
    const char* forms[] = {
        "",
        "   ",
        "{}",
        "not a guid",
        "0f8fad5b-d9cb-469f-a165-70867728950",    // a digit short
        "0f8fad5b-d9cb-469f-a165-70867728950e0",  // a digit over
        "0f8fad5bd9cb469fa16570867728950",        // 31 digits
        "0f8fad5bd9cb469fa16570867728950e0",      // 33 digits
        "0f8fad5-bd9cb-469f-a165-70867728950e",   // hyphen one place early
        "0f8fad5b-d9cb469f-a165-70867728950e-",   // hyphens out of place
        "0f8fad5b-d9cb-469fa165-70867728950e",    // one hyphen missing
        "0f8fad5bd9cb-469f-a165-70867728950e",    // hyphens only in part
        "0f8fad5b-d9cb-469f-a165-70867728950g",   // not a hex digit
        "0f8fad5b d9cb 469f a165 70867728950e",   // spaces for hyphens
        "0x0f8fad5bd9cb469fa16570867728950e",
        "{0f8fad5b-d9cb-469f-a165-70867728950e",  // unclosed
        "0f8fad5b-d9cb-469f-a165-70867728950e}",
        "{0f8fad5b-d9cb-469f-a165-70867728950e)",  // mismatched
        "{{0f8fad5b-d9cb-469f-a165-70867728950e}}",
        "{ 0f8fad5b-d9cb-469f-a165-70867728950e }",
        "+0f8fad5-d9cb-469f-a165-70867728950e",
    };
    for (const char* form : forms) {
        EXPECT_FALSE(Guid::Parse(form).has_value()) << form;
        // Starts from a real id for each form, so that a failed TryParse that wrote to its output
        // would show up in the next check.
        Guid untouched = *Guid::Parse(kCanonical);
        EXPECT_FALSE(Guid::TryParse(form, untouched)) << form;
        EXPECT_EQ(untouched.ToString(), kCanonical) << form;
    }
}

TEST(GuidTest, EmptyIsAllZeroAndRoundTrips) {
    EXPECT_EQ(Guid(), Guid::Empty);
    EXPECT_TRUE(Guid::Empty.IsEmpty());
    EXPECT_EQ(Guid::Empty.ToString(), "00000000-0000-0000-0000-000000000000");
    // Compares an optional with a plain id. An optional without a value is unequal to every id, so
    // a failed parse fails here too.
    EXPECT_EQ(Guid::Parse("00000000000000000000000000000000"), Guid::Empty);
    EXPECT_FALSE(Guid::Parse(kCanonical)->IsEmpty());
}

TEST(GuidTest, FormatsBytesInOrder) {
    Guid::Bytes bytes{};
    // 17 is 0x11, so byte i prints as the same digit twice: 1 gives 11 and 15 gives 255, or ff,
    // which still fits in a byte.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 17);
    // The first group reads 00112233, so the bytes are printed in storage order with no swapping
    // inside the groups.
    EXPECT_EQ(Guid(bytes).ToString(), "00112233-4455-6677-8899-aabbccddeeff");
}

TEST(GuidTest, NewIdsAreVersionFourDistinctAndRoundTrip) {
    std::unordered_set<Guid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Guid id = Guid::NewGuid();
        const std::string text = id.ToString();
        // 32 digits and four hyphens. It is an assertion because the lines below index into the
        // text.
        ASSERT_EQ(text.size(), 36u);
        // Index 14 opens the third group, after 8 + 1 + 4 + 1 characters, and holds the version.
        // Index 19 opens the fourth group, whose top two bits are fixed at binary 10, which leaves
        // 8, 9, a or b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(Guid::Parse(text), id);
        // insert reports false in second when the id is already in the set.
        EXPECT_TRUE(seen.insert(id).second) << text;
    }
}

}  // namespace
