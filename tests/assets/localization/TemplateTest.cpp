// The translators' files against what the game shows: every text of every level in the levels folder has its
// entry in the template, the template is the one the build makes, and the Spanish left to do is counted.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PoFile.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/data/LevelTexts.h"

namespace {

namespace fs = std::filesystem;
using Key = std::pair<std::string, std::string>;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<Key> Keys(const std::vector<pot::PoEntry>& entries) {
    std::set<Key> keys;
    for (const pot::PoEntry& entry : entries) keys.insert({entry.context, entry.msgid});
    return keys;
}

// Every shown text of every level file in the folder, with where it comes from.
std::vector<std::pair<Key, std::string>> LevelTexts() {
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(WUMPETS_LEVELS_DIR))
        if (item.path().extension() == ".json") files.push_back(item.path());
    std::sort(files.begin(), files.end());
    std::vector<std::pair<Key, std::string>> texts;
    for (const fs::path& file : files) {
        level::LevelData data;
        std::string why;
        EXPECT_TRUE(level::LoadLevelFile(file.string(), data, why)) << why;
        for (const level::LevelText& text : level::ShownTexts(data))
            texts.push_back({{std::string(text.context), *text.text},
                             file.filename().string() + " " + std::string(text.field)});
    }
    return texts;
}

const fs::path kLocalization = WUMPETS_LOCALIZATION_DIR;

TEST(TranslationTemplateTest, EveryLevelTextHasItsEntryAndTheSpanishLeftToDoIsCounted) {
    const std::set<Key> entries = Keys(pot::ReadPo(ReadAll(kLocalization / "wumpets.pot")));
    ASSERT_FALSE(entries.empty());
    const auto texts = LevelTexts();
    ASSERT_FALSE(texts.empty());
    for (const auto& [key, where] : texts) {
        EXPECT_TRUE(entries.contains(key))
            << where << ": \"" << key.second << "\" has no entry in wumpets.pot; "
            << "run: cmake --build build --target update-translations";
    }

    std::set<Key> spanish;
    for (const pot::PoEntry& entry : pot::ReadPo(ReadAll(kLocalization / "es.po")))
        if (!entry.fuzzy && !entry.msgstr.empty()) spanish.insert({entry.context, entry.msgid});
    std::size_t levelMissing = 0;
    for (const auto& [key, where] : texts) levelMissing += spanish.contains(key) ? 0 : 1;
    std::size_t allMissing = 0;
    for (const Key& key : entries) allMissing += spanish.contains(key) ? 0 : 1;
    ::testing::Test::RecordProperty("spanish_missing", static_cast<int>(allMissing));
    ::testing::Test::RecordProperty("spanish_missing_level_texts", static_cast<int>(levelMissing));
    std::cout << "Spanish: " << allMissing << " of " << entries.size() << " template entries untranslated ("
              << levelMissing << " of " << texts.size() << " level texts)\n";
}

// A text marked in the code, or a level's, changed without the template following.
TEST(TranslationTemplateTest, TheTemplateIsTheOneTheBuildMakes) {
    const std::string built = ReadAll(WUMPETS_BUILT_TEMPLATE);
    ASSERT_FALSE(built.empty()) << WUMPETS_BUILT_TEMPLATE;
    EXPECT_TRUE(built == ReadAll(kLocalization / "wumpets.pot"))
        << "assets/localization/wumpets.pot is out of date; run: cmake --build build --target "
           "update-translations";
}

}  // namespace
