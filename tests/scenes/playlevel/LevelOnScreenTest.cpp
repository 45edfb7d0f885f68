// The level as a child sees it: the grid framed whole at every screen shape, and on the real backend
// under the offscreen driver a Wumpet drawn on its tile before Play and the win panel over the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/game/LevelChoice.h"
#include "engine/net/PictureDecoder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "level/play/GameManager.h"
#include "puzzle/data/GlobalData.h"
#include "tests/common/ToolRun.h"
#include "tests/scenes/playlevel/PlayLevelFixture.h"

namespace scenes::playlevel::testing {
namespace {

using engine::Vector3;

// Show replaces the running scene, so anything read through Manager() has to be fetched again
// after each call.
class LevelOnScreenTest : public PlayLevelFixture {
protected:
    // Loads a shipped level at a screen size and runs its first frames.
    void Show(const std::string& mapName, int width, int height) {
        // The size is set before the scene loads, so whatever the scene works out from the screen
        // while starting already sees the new shape.
        engine::Screen::SetSize(width, height);
        ASSERT_TRUE(app::game::ChooseLevel(mapName));
        Runtime().LoadSceneNow("PlayLevel");
        RunFrames(2);
    }
    // Where a world point lands, in fractions of the screen (x from the left, y from the bottom).
    static engine::Vector2 OnScreen(Vector3 point) {
        // Dividing the pixel position by the screen size lets one set of bounds serve every shape:
        // x = 640 on a 1280 wide screen gives 0.5.
        const Vector3 pixel = engine::Camera::main()->WorldToScreenPoint(point);
        return {pixel.x / static_cast<float>(engine::Screen::width()),
                pixel.y / static_cast<float>(engine::Screen::height())};
    }
};

TEST_F(LevelOnScreenTest, EveryTileIsInViewAndBelowTheTitleAtEveryScreenShape) {
    struct Shape {
        int width, height;
    };
    for (const std::string& mapName : {std::string("The Big Journey"), std::string("Fire Brigade"),
                                       std::string("Full Hands"), std::string("First Steps")}) {
        for (const Shape shape : {Shape{1280, 720}, Shape{1024, 768}, Shape{2340, 1080}, Shape{2048, 1536}}) {
            Show(mapName, shape.width, shape.height);
            const level::LevelData& data = *Manager().currentLoadedLevel;
            // Tiles are centred on whole coordinates, so the grid's outer edges lie half a unit
            // further out: a Width of 4 gives -0.5 and 3.5. The four corners are enough, because a
            // flat rectangle in front of the camera projects inside the outline of its projected
            // corners.
            for (float x : {-0.5f, static_cast<float>(data.Width) - 0.5f}) {
                for (float z : {-0.5f, static_cast<float>(data.Height) - 0.5f}) {
                    const engine::Vector2 at = OnScreen({x, 0.5f, z});
                    const std::string where = mapName + " at " + std::to_string(shape.width) + "x" +
                                              std::to_string(shape.height) + ", corner " + std::to_string(x) +
                                              "," + std::to_string(z);
                    // At 1280 x 720 these bounds leave about 38 pixels at each side, 21 at the
                    // bottom and 108 at the top.
                    EXPECT_GT(at.x, 0.03f) << where;
                    EXPECT_LT(at.x, 0.97f) << where;
                    EXPECT_GT(at.y, 0.03f) << where;
                    EXPECT_LT(at.y, 0.85f) << where << " (under the title)";
                }
            }
        }
    }
    // The screen size is static and outlives the test, so the last shape, 2048 x 1536, is replaced
    // for whatever runs next in this process.
    engine::Screen::SetSize(1280, 720);
}

// Green needs both limits: (0.95, 0.6, 0.2) passes, while a yellow with green 0.9 and a red with
// green 0.2 both fail. Alpha is ignored.
bool WumpetOrange(const engine::Color& c) {
    return c.r > 0.85f && c.g > 0.4f && c.g < 0.75f && c.b < 0.4f;
}

TEST_F(LevelOnScreenTest, OffscreenAWumpetStandsOnItsTileAndTheWinPanelCoversTheLevel) {
    // Where the Wumpet of "Around the Trees" (no slides, no hint) stands on a 1280 x 720 screen, from the
    // same scene run headless.
    Show("Around the Trees", 1280, 720);
    RunSeconds(3.2);
    level::GameManager& manager = Manager();
    ASSERT_TRUE(manager.SimulationReady());
    const auto* wumpet = manager.wumpetController->Wumpets().front();
    // A fraction of the screen, taken 0.3 units above the tile position so that the sampled window
    // centres on the figure rather than on the ground.
    const engine::Vector2 feet =
        OnScreen(manager.GetAboveTilePositionFromCoord(wumpet->X(), wumpet->Y()) + Vector3(0.0f, 0.3f, 0.0f));

    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("wumpets-level-e2e-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "play.txt";
    const fs::path before = dir / "before.png";
    const fs::path won = dir / "won.png";
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the game reads it. The first screenshot has to come before the Play press, since the
    // Wumpet is looked for on its starting tile.
    std::ofstream(script) << "wait 6\n"
                             "screenshot \""
                          << before.string()
                          << "\"\n"
                             "press PlayButton\n"
                             "key W\n"
                             "wait 6\n"
                             "screenshot \""
                          << won.string() << "\"\n";
    // Going through env sets the variables for the child process alone. They let it draw without a
    // display and run without a sound device.
    const testtools::ToolResult run =
        testtools::RunTool("env", {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null", "LP_NUM_THREADS=2",
                                   WUMPETS_EXE, "--dev-keys", "--level", "Around the Trees", "--script",
                                   script.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    engine::net::PictureLimits limits;
    std::string error;
    const auto first = engine::net::DecodePicture(testtools::ReadAll(before), limits, error);
    const auto last = engine::net::DecodePicture(testtools::ReadAll(won), limits, error);
    // Both pictures are dereferenced below, so a failed decode has to end the test here.
    ASSERT_TRUE(first && last) << error;
    ASSERT_EQ(first->width(), 1280);
    const int cx = static_cast<int>(feet.x * 1280.0f);
    // Picture rows count from the top while feet.y counts from the bottom, hence the flip: 0.25
    // becomes 720 - 180 = row 540.
    const int cy = 720 - static_cast<int>(feet.y * 720.0f);
    int orange = 0;
    // Every second pixel of the window gives 41 rows of 31 samples, 1271 in all. The threshold of
    // 40 is about 3% of them, which leaves room for pose and small shifts.
    for (int y = cy - 40; y <= cy + 40; y += 2)
        for (int x = cx - 30; x <= cx + 30; x += 2) orange += WumpetOrange(first->GetPixel(x, y)) ? 1 : 0;
    EXPECT_GT(orange, 40) << "no Wumpet around pixel " << cx << "," << cy;

    // The win panel's dim covers the sky, and its wooden sign hangs in the upper middle.
    const engine::Color skyBefore = first->GetPixel(60, 300);
    const engine::Color skyAfter = last->GetPixel(60, 300);
    // The comparison is relative, so the sky's exact colour does not matter: a channel sum of 2.0
    // before has to fall below 1.5.
    EXPECT_LT(skyAfter.r + skyAfter.g + skyAfter.b, 0.75f * (skyBefore.r + skyBefore.g + skyBefore.b));
    int wood = 0;
    // One row is sampled at 131 points, so more than 40 hits means wood across nearly a third of
    // the span.
    for (int x = 380; x <= 900; x += 4) {
        const engine::Color c = last->GetPixel(x, 150);
        wood += c.r > 0.6f && c.g > 0.35f && c.g < 0.7f && c.b < 0.4f ? 1 : 0;
    }
    EXPECT_GT(wood, 40) << "no win sign across the upper middle";
    // A failed ASSERT above returns before this line, which leaves the script and any pictures in
    // the temporary folder to look at.
    fs::remove_all(dir);
}

// Both runs are separate processes, so this needs no scene fixture and judges them by exit code
// and error output.
TEST(LevelCommandLineTest, AnUnknownLevelIsOneLineAndExitTwoAKnownOneIsPlayed) {
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("wumpets-level-cli-" + std::to_string(::getpid()));
    const testtools::ToolResult unknown = testtools::RunTool(
        WUMPETS_EXE, {"--headless", "--level", "No Such Level", "--data-dir", dataDir.string()});
    EXPECT_EQ(unknown.exitCode, 2);
    // Counting line ends also proves that the message is terminated, not merely short.
    EXPECT_EQ(std::count(unknown.err.begin(), unknown.err.end(), '\n'), 1) << unknown.err;
    EXPECT_NE(unknown.err.find("No Such Level"), std::string::npos);

    const std::filesystem::path script = dataDir / "check.txt";
    // An output file stream does not create folders, so this has to come before the script is
    // written.
    std::filesystem::create_directories(dataDir);
    std::ofstream(script) << "wait 3.5\nexpect-scene PlayLevel\nexpect-text \"Level 2: Around the Trees\"\n";
    const testtools::ToolResult known =
        testtools::RunTool(WUMPETS_EXE, {"--headless", "--level", "Around the Trees", "--script",
                                         script.string(), "--data-dir", dataDir.string()});
    // The scene and title checks run inside the game, and their outcome reaches this test only
    // through the exit code.
    EXPECT_EQ(known.exitCode, 0) << known.err;
    std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace scenes::playlevel::testing
