/*
 * Checks when the banner about unsaved progress appears, what it says and when it goes, with
 * frames run by the headless fixture. A FullDisk object makes saves fail for as long as it lives,
 * and AtSceneStart is the point where the banner is set up and pending values are stored again.
 * Settings go to a temporary folder.
 */
#include "app/game/SaveProblemBanner.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "tests/engine/storage/FullDisk.h"
#include "tests/engine/storage/TempDirectory.h"

namespace app::game {
namespace {

using engine::PlayerPrefs;

class SaveProblemBannerTest : public engine::testing::HeadlessFixture {
protected:
    // The path is set before the first write so that the settings land in the temporary folder. No
    // FullDisk object is alive yet, so this value is stored normally.
    SaveProblemBannerTest() {
        engine::SetPersistentDataPath(data.path().string());
        engine::testing::FullDisk::Install();
        PlayerPrefs::SetInt("HighestLevel", 1);
    }
    ~SaveProblemBannerTest() override {
        // Closes the settings while their folder still exists: the data member is destroyed only
        // after this body has run.
        PlayerPrefs::Close();
        engine::SetPersistentDataPath("");
    }
    // A banner that does not exist counts as not shown, so this may be asked at any time.
    static bool Shown() {
        SaveProblemBanner* banner = engine::SingleInstance<SaveProblemBanner>();
        return banner != nullptr && banner->strip->activeInHierarchy();
    }
    // The disk is full only during this call. Afterwards there is room again, but the value stays
    // unsaved until something stores it.
    static void Refused(const char* key) {
        engine::testing::FullDisk full;
        engine::ScopedLogCapture log;
        PlayerPrefs::SetString(key, "beaten");
    }

    engine::testing::TempDirectory data;
};

TEST_F(SaveProblemBannerTest, SaysOnceThatTheDiskIsFullAndTheNextSceneStartStoresTheProgress) {
    SaveProblemBanner::AtSceneStart();
    RunFrames(2);
    EXPECT_FALSE(Shown()) << "nothing to say while everything is stored";

    Refused("map2-Status");
    RunFrames(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(engine::SingleInstance<SaveProblemBanner>()->label->text,
              std::string(SaveProblemBanner::kFullDiskText));
    // Half a second beyond the display time, so the check does not fall on the very frame where
    // the strip goes.
    RunSeconds(SaveProblemBanner::kShownSeconds + 0.5);
    EXPECT_FALSE(Shown());

    // This second refusal stays silent, but its value must be stored later all the same.
    Refused("map3-Status");
    RunFrames(2);
    EXPECT_FALSE(Shown()) << "said once per run";

    SaveProblemBanner::AtSceneStart();
    EXPECT_FALSE(PlayerPrefs::HasUnsaved());
    // Closing first makes the reads below come from the file, so values that were merely held in
    // memory would not pass.
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetString("map2-Status"), "beaten");
    EXPECT_EQ(PlayerPrefs::GetString("map3-Status"), "beaten");
}

TEST_F(SaveProblemBannerTest, SaysSoWhenTheSettingsFileCannotBeUsedAtAll) {
    PlayerPrefs::Close();
    std::filesystem::remove(data.path() / "settings.sqlite3");
    // A directory under the database's name cannot be opened as a file, so the settings have
    // nowhere to be stored. The Close above comes first so that no open handle hides this.
    std::filesystem::create_directories(data.path() / "settings.sqlite3");
    engine::ScopedLogCapture log;
    SaveProblemBanner::AtSceneStart();
    RunFrames(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(engine::SingleInstance<SaveProblemBanner>()->label->text,
              std::string(SaveProblemBanner::kInMemoryText));
}

}  // namespace
}  // namespace app::game
