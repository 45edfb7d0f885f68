/*
 * Checks that ChooseLevel finds a level by its map name or its file name and fills in the selected
 * map, the next map and the level number. The levels and the play order are registered in memory,
 * so no files are involved. The cases run one after another on the same static GlobalData, and the
 * last check relies on what the final case left there.
 */
#include "app/game/LevelChoice.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "puzzle/data/GlobalData.h"
#include "puzzle/data/LevelData.h"

namespace app::game {
namespace {

using engine::Resources;

// Three level files, one of which a level author has not put into the play order yet.
class LevelChoiceTest : public ::testing::Test {
protected:
    // File and map names differ on purpose ("L02_Two" and "Two"), so a lookup that knows only one
    // of them fails. The play order lists One and Two and leaves Draft out.
    void SetUp() override {
        for (const auto& [asset, name] : std::vector<std::pair<std::string, std::string>>{
                 {"L01_One", "One"}, {"L02_Two", "Two"}, {"L09_Draft", "Draft"}}) {
            auto data = std::make_shared<level::LevelData>();
            data->mapName = name;
            Resources::Register<level::LevelData>("MapFiles/" + asset, data);
        }
        Resources::Register("MapFiles/LevelOrder",
                            std::make_shared<engine::TextAsset>("LevelOrder", "One\nTwo\n"));
    }
    void TearDown() override {
        Resources::UnloadAll();
        // A static list: names left in it would carry over into the next test.
        level::GlobalData::levelNames.clear();
    }
};

TEST_F(LevelChoiceTest, AnyLevelFileIsPlayedByItsNameOrItsFileAndALeftOutOneIsNamedOnce) {
    struct Case {
        const char* name;
        const char* chosen;
        const char* next;
        int number;
    };
    // Listed levels are numbered by their place in the order, and the left-out one follows as 3.
    // Two still has "None" after it, so Draft gets a number without joining the chain of next
    // levels.
    const Case cases[] = {
        {"One", "One", "Two", 1},
        {"L02_Two", "Two", "None", 2},
        {"Draft", "Draft", "None", 3},
        {"L09_Draft", "Draft", "None", 3},
    };
    // Spans all four choices, so a message repeated at a later choice would be counted too.
    engine::ScopedLogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ChooseLevel(c.name));
        EXPECT_EQ(level::GlobalData::mapSelectedInMenu, c.chosen);
        EXPECT_EQ(level::GlobalData::nextMap, c.next);
        // Turns the chosen map name back into its file to read the number. SetUp never sets
        // mapNumber, so the 1, 2 and 3 come from the code under test.
        EXPECT_EQ(Resources::Load<level::LevelData>(std::string("MapFiles/") +
                                                    (std::string(c.chosen) == "One"   ? "L01_One"
                                                     : std::string(c.chosen) == "Two" ? "L02_Two"
                                                                                      : "L09_Draft"))
                      ->mapNumber,
                  c.number);
    }
    std::size_t named = 0;
    // Each comparison adds 0 or 1, so this counts lines and not occurrences.
    for (const auto& line : log.Lines()) named += line.text.find("'L09_Draft'") != std::string::npos;
    EXPECT_EQ(named, 1u) << "the left-out file is named once, not at every look at the folder";
    EXPECT_FALSE(ChooseLevel("Nowhere"));
    // "Draft" is what the last case selected.
    EXPECT_EQ(level::GlobalData::mapSelectedInMenu, "Draft") << "an unknown name changes nothing";
}

}  // namespace
}  // namespace app::game
