/*
 * Checks that level JSON is read in full, written back without loss, and refused with one exact
 * line when it is bad. Loading fills a LevelData and an error text given by the caller, and the
 * tests look at both. Two helpers load a fixture file and compare two levels. A table of bad texts
 * drives one parameterized test, while the last test puts real files of several kinds in a
 * temporary directory to check what the loader agrees to open.
 */
#include "puzzle/data/LevelFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using namespace level;
using namespace Assets::Scripts::WumpetCommon::ThingTypes;

// The macro has to expand to a string; file names are added to it with their own leading slash.
const std::string kFixtures = WUMPETS_LEVEL_FIXTURES;

// Uses EXPECT because a gtest ASSERT can only stand in a function that returns void. After a
// failed load the caller still gets a level and goes on, so the message streamed here is the one
// to read first.
LevelData LoadOrFail(const std::string& path) {
    LevelData data;
    std::string error;
    EXPECT_TRUE(LoadLevelFile(path, data, error)) << error;
    return data;
}

// The written texts are compared first, then the tiles value by value, since two different tiles
// could be written alike. The size ASSERT keeps the loop inside b; it leaves only this helper, not
// the calling test.
void ExpectSameRecord(const LevelData& a, const LevelData& b) {
    EXPECT_EQ(WriteLevelJson(a), WriteLevelJson(b));
    ASSERT_EQ(a._savedMap.size(), b._savedMap.size());
    for (size_t i = 0; i < a._savedMap.size(); ++i)
        EXPECT_TRUE(a._savedMap[i]->SameValues(*b._savedMap[i])) << i;
}

TEST(LevelFile, ReadsEveryMember) {
    const LevelData data = LoadOrFail(kFixtures + "/full.json");
    EXPECT_EQ(data.mapName, "map7");
    EXPECT_EQ(data.mapNumber, 7);
    EXPECT_TRUE(data.allowDropNodes);
    EXPECT_FALSE(data.allowSplitNodes);
    EXPECT_TRUE(data.skill_AttnToDetil);
    EXPECT_TRUE(data.bugAboutFacebook);
    EXPECT_EQ(data.tutorialImage, SpritePath("Hints/water"));
    EXPECT_EQ(data.tutorialImage2, std::nullopt);
    ASSERT_EQ(data.howToPanels.size(), 3u);
    // A panel without a sprite keeps its place in the list, so the count above is still three.
    EXPECT_EQ(data.howToPanels[1], std::nullopt);
    EXPECT_EQ(data.camPos, (Vector3f{1.5f, 8.0f, -2.25f}));
    // The size is asserted because the grid lookups below are dereferenced without a null check.
    ASSERT_EQ(data.Width, 2);
    ASSERT_EQ(data.Height, 2);

    const MapGrid& grid = data.map();
    const MapTile& wumpet = *grid.At(0, 0);
    EXPECT_EQ(wumpet.tileTexture, TileTexture::DarkGround);
    EXPECT_EQ(wumpet.tileObject, TileObject::Wumpet);
    EXPECT_FLOAT_EQ(wumpet.objectHeight, 0.25f);
    EXPECT_EQ(wumpet.fences, (std::array<bool, 4>{false, true, false, false}));
    ASSERT_EQ(wumpet.Program.size(), 2u);
    EXPECT_EQ(wumpet.Program[1]->stepType, ProgramStepType::Split);
    EXPECT_EQ(wumpet.Program[1]->moveDir, ProgramDirection::MoveNorth);
    EXPECT_EQ(wumpet.Program[1]->splitDir, ProgramDirection::MoveWest);
    EXPECT_EQ(wumpet.Program[1]->SY, 1);

    // Missing verts and fences are the undeformed block and no fences; an empty fence array is none too.
    const MapTile& water = *grid.At(0, 1);
    EXPECT_EQ(water.tileType, TileType::Water);
    EXPECT_EQ(water.waterRotation, 2);
    // The record itself stays empty and BlockVerts supplies the standard block when asked. This is
    // what lets the writer leave the verts out again.
    EXPECT_TRUE(water.verts.empty());
    EXPECT_EQ(water.BlockVerts(), UndeformedBlockVerts());
    EXPECT_EQ(water.fences, (std::array<bool, 4>{}));
    EXPECT_EQ(grid.At(1, 1)->fences, (std::array<bool, 4>{}));

    const MapTile& raised = *grid.At(1, 0);
    ASSERT_EQ(raised.verts.size(), 24u);
    // Vertex 20 is the first corner of the top face, which lies at height 0.5 on an undeformed
    // block, so 0.75 proves that the stored shape was used.
    EXPECT_EQ(raised.verts[20], (Vector3f{-0.5f, 0.75f, -0.5f}));
}

TEST(LevelFile, RoundTripKeepsMembersAndValues) {
    const LevelData data = LoadOrFail(kFixtures + "/full.json");
    const std::string written = WriteLevelJson(data);
    LevelData again;
    std::string error;
    ASSERT_TRUE(ParseLevelJson(written, "written", again, error)) << error;
    ExpectSameRecord(data, again);

    // Members in field order, _savedMap stored and nothing of the grid cache.
    const auto json = nlohmann::ordered_json::parse(written);
    // The names are collected from an ordered_json because the plain nlohmann json type sorts its
    // keys, which would hide the order in the text.
    std::vector<std::string> names;
    for (const auto& item : json.items()) names.push_back(item.key());
    ASSERT_EQ(names.size(), 33u);
    EXPECT_EQ(names.front(), "mapName");
    EXPECT_EQ(names[29], "_savedMap");
    EXPECT_EQ(names.back(), "Height");
    // A tile given without verts is written without them.
    EXPECT_FALSE(json["_savedMap"][0].contains("verts"));
    // Tile (1, 0) of this 2 by 2 level is element 1 * 2 + 0 = 2, the raised one with its own
    // verts.
    EXPECT_TRUE(json["_savedMap"][2].contains("verts"));
    EXPECT_EQ(json["camPos"][2].get<double>(), -2.25);
}

// A float has to be written with just enough digits to read back as the same float. Widened to
// double first, 0.1f would come out as 0.10000000149011612.
TEST(LevelFile, FloatsAreWrittenInTheirShortestForm) {
    LevelData data;
    data.Width = 1;
    data.Height = 1;
    // One tile for a 1 by 1 level, because the loader refuses a level without size or with a tile
    // count that does not fit it.
    data.SetSavedMap({std::make_shared<MapTile>()});
    data.camPos = {0.1f, 2.0f / 3.0f, 1e-7f};
    const auto json = nlohmann::json::parse(WriteLevelJson(data));
    EXPECT_EQ(json["camPos"].dump(), "[0.1,0.6666667,1e-07]");
    LevelData again;
    std::string error;
    ASSERT_TRUE(ParseLevelJson(WriteLevelJson(data), "x", again, error));
    // Compared exactly, without a tolerance: the short form may not lose a single bit.
    EXPECT_EQ(again.camPos, data.camPos);
}

TEST(LevelFile, MissingMembersTakeTheDefaults) {
    LevelData data;
    std::string error;
    // Width, Height and _savedMap are given because they have no default; the refusal cases below
    // show that leaving one out is an error.
    ASSERT_TRUE(ParseLevelJson(R"({"mapName": "tiny", "Width": 1, "Height": 1, "_savedMap": [{}]})",
                               "tiny.json", data, error))
        << error;
    EXPECT_EQ(data.mapNumber, 0);
    EXPECT_FALSE(data.allowDropNodes);
    EXPECT_EQ(data.tutorialString, "");
    EXPECT_EQ(data.tutorialImage, std::nullopt);
    EXPECT_TRUE(data.howToPanels.empty());
    EXPECT_EQ(data.camPos, Vector3f{});
    const MapTile& tile = *data.map().At(0, 0);
    EXPECT_EQ(tile.tileType, TileType::Normal);
    EXPECT_EQ(tile.tileObject, TileObject::None);
    EXPECT_EQ(tile.tileTexture, TileTexture::BasicGround);
    EXPECT_TRUE(tile.Program.empty());

    // Here _savedMap stands before Width and Height, so the check of the tile count may not depend
    // on the order of members. The level from the first parse is reused and must be replaced.
    ASSERT_TRUE(ParseLevelJson(R"({"_savedMap": [{"Program": [{"SX": 3}]}], "Width": 1, "Height": 1})",
                               "step.json", data, error));
    const ProgramPathStep& step = *data.map().At(0, 0)->Program.at(0);
    EXPECT_EQ(step.SX, 3);
    EXPECT_EQ(step.stepType, ProgramStepType::Stop);  // a step made without its constructor
    EXPECT_EQ(step.moveDir, ProgramDirection::DontMove);
}

// One bad text with the path its error must quote, such as _savedMap[0].fences[2] for the third
// fence of the first tile.
struct Refusal {
    const char* name;
    std::string text;
    std::string member;  // empty when the file is not a JSON object at all
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class LevelFileRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(LevelFileRefusal, OneLineNamingFileAndMemberAndNothingLoaded) {
    const Refusal& r = GetParam();
    LevelData data;
    // A marker that shows whether a failed parse wrote into the caller's level. It matters most
    // for texts whose early members are fine and whose fault comes later.
    data.mapName = "untouched";
    std::string error;
    EXPECT_FALSE(ParseLevelJson(r.text, "bad.json", data, error));
    EXPECT_EQ(data.mapName, "untouched");
    // rfind from position 0 can only match at the very start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("bad.json: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    if (!r.member.empty()) {
        // The quotes are part of the search, which makes the path exact: a message about
        // "_savedMap[0].verts" does not satisfy a case that expects "_savedMap".
        EXPECT_NE(error.find("\"" + r.member + "\""), std::string::npos) << error;
    }
}

// An unfinished object: a case puts the opening brace before it and the tile with the closing
// brackets after it. It must stand above kRefusals, which is built from it, because such constants
// are initialized in the order of the file.
const std::string kOneTile = R"("Width": 1, "Height": 1, "_savedMap": [)";

const Refusal kRefusals[] = {
    {"NotJson", "{\"mapName\": ", ""},
    {"NotAnObject", "[1, 2]", ""},
    {"NumberBeyondAnyType", R"({"camPos": [1e999, 0, 0]})", ""},
    {"StringAsNumber", R"({"mapNumber": "7"})", "mapNumber"},
    {"NumberAsBool", R"({"allowDropNodes": 1})", "allowDropNodes"},
    {"NullText", R"({"tutorialString": null})", "tutorialString"},
    {"SpriteNumber", R"({"tutorialImage": 3})", "tutorialImage"},
    {"PanelNotSprite", R"({"howToPanels": ["a", false]})", "howToPanels[1]"},
    {"IntegerTooBig", R"({"mapNumber": 4294967296})", "mapNumber"},
    {"FractionForInteger", R"({"Width": 1.5, "Height": 1, "_savedMap": [{}]})", "Width"},
    {"NegativeWidth", R"({"Width": -1, "Height": 1, "_savedMap": []})", "Width"},
    {"Empty", "{}", "Width"},
    {"NoHeight", R"({"Width": 1, "_savedMap": [{}]})", "Height"},
    {"NoSavedMap", R"({"Width": 1, "Height": 1})", "_savedMap"},
    {"ZeroByZero", R"({"Width": 0, "Height": 0, "_savedMap": []})", "Width"},
    {"NoRows", R"({"Width": 3, "Height": 0, "_savedMap": []})", "Height"},
    {"NotUtf8", "{\"mapName\": \"caf\xE9\", " + kOneTile + "{}]}", ""},
    {"NestedTooDeep", "{\"x\": " + std::string(40, '[') + std::string(40, ']') + "}", ""},
    {"CamPosTooShort", R"({"camPos": [1, 2]})", "camPos"},
    {"CamPosText", R"({"camPos": [1, "2", 3]})", "camPos[1]"},
    {"SavedMapTooShort", R"({"Width": 2, "Height": 2, "_savedMap": [{}, {}, {}]})", "_savedMap"},
    {"SavedMapWithoutSize", R"({"_savedMap": [{}]})", "Width"},
    {"TileNotObject", "{" + kOneTile + "null]}", "_savedMap[0]"},
    {"TileTypeOutOfRange", "{" + kOneTile + R"({"tileType": 7}]})", "_savedMap[0].tileType"},
    {"TileObjectNegative", "{" + kOneTile + R"({"tileObject": -1}]})", "_savedMap[0].tileObject"},
    {"TextureOutOfRange", "{" + kOneTile + R"({"tileTexture": 5}]})", "_savedMap[0].tileTexture"},
    {"FencesThree", "{" + kOneTile + R"({"fences": [true, false, true]}]})", "_savedMap[0].fences"},
    {"FenceNotBool", "{" + kOneTile + R"({"fences": [true, false, 0, true]}]})", "_savedMap[0].fences[2]"},
    {"VertsShort", "{" + kOneTile + R"({"verts": [[0, 0, 0]]}]})", "_savedMap[0].verts"},
    {"CoordsShort", "{" + kOneTile + R"({"coords": [1]}]})", "_savedMap[0].coords"},
    {"StepTypeOutOfRange", "{" + kOneTile + R"({"Program": [{"stepType": 5}]}]})",
     "_savedMap[0].Program[0].stepType"},
    {"SplitDirOutOfRange", "{" + kOneTile + R"({"Program": [{}, {"splitDir": 9}]}]})",
     "_savedMap[0].Program[1].splitDir"},
    {"ProgramNotArray", "{" + kOneTile + R"({"Program": {}}]})", "_savedMap[0].Program"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LevelFileRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& param) {
                             // The case name becomes part of the test name, so it has to be unique
                             // and made of letters, digits or underscores.
                             return std::string(param.param.name);
                         });

// In the first text 0xC3 is the 16th character and opens a two-byte sequence that 0x28 cannot
// continue. In the second, six characters stand before the brackets, so the 32nd bracket is the
// 38th character and, counting the outer object, opens level 33. A million brackets make sure the
// refusal comes there and not after the whole text.
TEST(LevelFile, MessagesSayWhatIsWrongWithTheText) {
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"{\"mapName\": \"ok\xC3\x28\"}", "is not UTF-8 at byte 16"},
        {"{\"a\": " + std::string(1000000, '[') + "}", "nests deeper than 32 levels at byte 38"},
        {"{\"a\": \"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\", " + kOneTile + "{}]}", ""},
    };
    for (const auto& c : cases) {
        LevelData data;
        std::string error;
        const bool loaded = ParseLevelJson(c.text, "bad.json", data, error);
        // An empty text in says marks the case that has to load.
        if (*c.says == '\0') {
            EXPECT_TRUE(loaded) << "brackets inside a text do not nest: " << error;
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(error, std::string("bad.json: ") + c.says);
        }
    }
}

// Only a regular file of at most 8 MiB is read: a directory, a pipe with no writer or an endless device
// is refused at once, by name and reason.
TEST(LevelFile, OnlyBoundedRegularFilesAreRead) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "level-file-kinds";
    // Clears what an interrupted run left behind; mkfifo fails when its path already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder.json");
    const std::string fifo = (dir / "fifo.json").string();
    // A plain open for reading would wait on this pipe for a writer, so a loader that did not look
    // at the kind of file first would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        std::ofstream big(dir / "big.json", std::ios::binary);
        // The value alone has kMaxLevelFileBytes characters, and the 15 around it push the file
        // just over the limit.
        big << "{\"mapName\": \"" << std::string(kMaxLevelFileBytes, 'x') << "\"}";
        // Flushing brings a write error into the stream state before it is checked, and the end of
        // the block closes the file before it is loaded.
        big.flush();
        ASSERT_TRUE(big) << "the oversized level could not be written (disk full?)";
    }
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {kFixtures + "/no-such-level.json", "does not exist"},
        {(dir / "folder.json").string(), "is a directory"},
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {(dir / "big.json").string(), "is larger than 8 MiB"},
    };
    for (const auto& c : cases) {
        LevelData data;
        std::string error;
        EXPECT_FALSE(LoadLevelFile(c.path, data, error));
        EXPECT_EQ(error, c.path + ": " + c.says);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
