/*
 * Checks that a compiled catalogue is read whole or refused with a reason. The fixtures hold the
 * same entries in little-endian and big-endian byte order, and one shared set of expectations is
 * run on both. The damage test starts from the good little-endian bytes, finds the tables through
 * the header words and spoils one thing per case, so the layout arithmetic here has to match the
 * gettext .mo format.
 */
#include "engine/i18n/Catalog.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace engine::i18n {
namespace {

// A file that cannot be opened gives an empty string, which the tests then meet as a failed
// assertion.
std::string FixtureBytes(const char* file = WUMPETS_I18N_FIXTURE) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Reads four bytes, lowest first: 1c 00 00 00 gives 28. The cast to unsigned char matters, since a
// negative char would be sign-extended and set all the higher bits. The caller must keep at + 3
// inside the string.
std::uint32_t WordAt(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

void SetWord(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xffu);
}

void ExpectFixtureEntries(const Catalog& catalog);

TEST(CatalogTest, FindsPlainEntriesAndEntriesOfAContext) {
    for (const char* file : {WUMPETS_I18N_FIXTURE, WUMPETS_I18N_BIG_ENDIAN_FIXTURE}) {
        SCOPED_TRACE(file);
        std::string why;
        const auto catalog = Catalog::Parse(FixtureBytes(file), why);
        ASSERT_TRUE(catalog) << why;
        ExpectFixtureEntries(*catalog);
    }
}

void ExpectFixtureEntries(const Catalog& catalog) {
    struct Case {
        const char* context;
        const char* msgid;
        const char* shown;  // null: no translation
    };
    // The context is part of the key: "Splash!" has one translation without a context and another
    // under "level name", and "Play!" under "other" does not fall back to the plain entry.
    for (const Case& c : {Case{"", "Play!", "¡Jugar!"}, Case{"", "Splash!", "¡Chapuzón!"},
                          Case{"level name", "Splash!", "El chapuzón"}, Case{"other", "Play!", nullptr},
                          Case{"", "English", nullptr}, Case{"language name", "English", "Xish"},
                          Case{"", "one rock", "una piedra"}, Case{"", "Not yet", nullptr},
                          Case{"", "Maybe", nullptr}, Case{"", "Unknown", nullptr}}) {
        SCOPED_TRACE(std::string(c.context) + "|" + c.msgid);
        const std::string* found = catalog.Find(c.context, c.msgid);
        if (c.shown == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, c.shown);
        }
    }
    EXPECT_EQ(catalog.HeaderField("Language"), "xx");
    EXPECT_EQ(catalog.HeaderField("Missing"), "");
}

// Every way a file can be cut or scribbled on is refused whole, with a reason, never half read.
TEST(CatalogTest, ADamagedFileIsRefusedWithAReason) {
    const std::string good = FixtureBytes();
    // The .mo header is seven 32-bit words, so above 28 bytes the header reads below stay in
    // range.
    ASSERT_GT(good.size(), 28u);
    const std::uint32_t count = WordAt(good, 8);
    const std::uint32_t translations = WordAt(good, 16);
    // The second entry's translation: its length and offset.
    const std::size_t entry = translations + 8;
    // A table entry is a length followed by an offset, 8 bytes in all, which is why adding 8 above
    // skips the first entry.
    const std::uint32_t length = WordAt(good, entry);
    const std::uint32_t offset = WordAt(good, entry + 4);
    ASSERT_GT(count, 2u);

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases{{"empty", ""},
                            {"cut inside the header", good.substr(0, 10)},
                            {"cut inside the tables", good.substr(0, translations + 4)},
                            {"cut inside the texts", good.substr(0, offset + length / 2)}};
    // Each change works on a fresh copy of the good bytes, so a case fails for its own damage
    // alone.
    auto changed = [&](const char* name, auto change) {
        std::string bytes = good;
        change(bytes);
        cases.push_back({name, bytes});
    };
    changed("bad magic number", [](std::string& b) { b[0] = 'X'; });
    // The major revision sits in the upper 16 bits, so this sets it to 7.
    changed("unknown revision", [](std::string& b) { SetWord(b, 4, 7u << 16); });
    // At 8 bytes an entry this asks for 0x7ffffff8 bytes of table, nearly 2 GiB.
    changed("an entry count the file cannot hold", [](std::string& b) { SetWord(b, 8, 0x0fffffffu); });
    changed("a table past the end",
            [&](std::string& b) { SetWord(b, 16, static_cast<std::uint32_t>(b.size())); });
    // An offset this near the 32-bit limit wraps round to a small number if a length of 16 or more
    // is added in 32 bits.
    changed("a text past the end", [&](std::string& b) { SetWord(b, entry + 4, 0xfffffff0u); });
    // The stored length leaves out the closing NUL, so this overwrites exactly that byte.
    changed("a text without its end", [&](std::string& b) { b[offset + length] = 'x'; });
    changed("a text that is not UTF-8", [&](std::string& b) { b[offset] = '\xff'; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(Catalog::Parse(c.bytes, why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace engine::i18n
