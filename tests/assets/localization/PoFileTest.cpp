/*
 * Round-trips entries through WritePot and ReadPo, then feeds ReadPo a handwritten Spanish file to
 * pin down which entries it returns.
 */
#include "PoFile.h"

#include <gtest/gtest.h>

namespace pot {
namespace {

TEST(PoFileTest, ReadsWhatTheTemplateWriterWrites) {
    // The first msgid holds quotes, a backslash and a newline, so it only survives if writing and
    // reading escape them alike.
    std::vector<PoEntry> written{
        {"", "Say \"hi\"\\now\nthen", "", {"A note."}, {"MapFiles/a.json", "MapFiles/b.json"}, false},
        {"level name", "Splash!", "", {}, {"x.cpp"}, false},
    };
    const std::vector<PoEntry> read = ReadPo(WritePot(written));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].msgid, written[0].msgid);
    EXPECT_EQ(read[0].notes, written[0].notes);
    EXPECT_EQ(read[0].references, written[0].references);
    EXPECT_EQ(read[1].context, "level name");
    EXPECT_EQ(read[1].msgid, "Splash!");
}

TEST(PoFileTest, ReadsTranslationsAcrossLinesAndSkipsWhatTheGameHasNone) {
    const std::vector<PoEntry> read = ReadPo(R"(msgid ""
msgstr "Language: es\n"

#, fuzzy
msgid "Maybe"
msgstr "Quizá"

msgid ""
"Two "
"lines"
msgstr "Dos "
"líneas"

msgid "one"
msgid_plural "many"
msgstr[0] "uno"
msgstr[1] "muchos"

#~ msgid "Old"
#~ msgstr "Viejo"
msgctxt "month"
msgid "May"
msgstr "mayo"
)");
    // Three of six entries remain: the header, the plural and the #~ one are dropped, while the
    // fuzzy one stays with its flag set.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_TRUE(read[0].fuzzy);
    EXPECT_EQ(read[1].msgid, "Two lines");
    EXPECT_EQ(read[1].msgstr, "Dos líneas");
    EXPECT_EQ(read[2].context, "month");
    EXPECT_EQ(read[2].msgstr, "mayo");
}

}  // namespace
}  // namespace pot
