// Each scene on the real backend under the offscreen video driver: the game plays a short script, saves
// a screenshot, and the test checks the pixels that matter in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/net/PictureDecoder.h"
#include "engine/render/Texture2D.h"
#include "puzzle/data/LevelData.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/solver/SolveCommand.h"
#include "tests/common/ToolRun.h"
#include "tests/editing/SolutionScript.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class Shot {
public:
    explicit Shot(const fs::path& file) {
        std::string error;
        const engine::net::PictureLimits limits;
        texture_ = engine::net::DecodePicture(testtools::ReadAll(file), limits, error);
        EXPECT_TRUE(texture_) << file << ": " << error;
    }
    bool ok() const { return texture_ != nullptr; }
    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    // x from the left, y from the top, in pixels.
    Rgb At(int x, int y) const {
        const auto& p = texture_->pixels();
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + x) * 4;
        return {p[i], p[i + 1], p[i + 2]};
    }
    // Share of the pixels of the rectangle for which `is` holds.
    template <class Test>
    double Share(int x0, int y0, int x1, int y1, Test is) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2, ++all)
                if (is(At(x, y))) ++hits;
        return all == 0 ? 0.0 : static_cast<double>(hits) / all;
    }
    double Brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0.0;
        int all = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2, ++all) {
                const Rgb c = At(x, y);
                sum += (c.r + c.g + c.b) / 3.0;
            }
        return all == 0 ? 0.0 : sum / all;
    }

private:
    std::shared_ptr<engine::Texture2D> texture_;
};

bool Greenish(Rgb c) {
    return c.g > c.r + 30 && c.g > c.b + 30;
}
bool Orange(Rgb c) {
    return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 90;
}
// The stone grey of a locked button.
bool LockGrey(Rgb c) {
    return std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 30 && c.r > 140 && c.r < 215 && c.b < 200;
}
bool Ink(Rgb c) {
    return c.r < 110 && c.g < 90 && c.b < 80;
}
// The cream paper behind words over a busy backdrop.
bool Paper(Rgb c) {
    return c.r > 230 && c.g > 220 && c.b > 190;
}

class SceneShotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("wumpets-shots-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        // A pictures folder of the run's own, so a saved certificate's copy never lands in the user's.
        fs::create_directories(dir_ / "config");
        fs::create_directories(dir_ / "Pictures");
        std::ofstream(dir_ / "config" / "user-dirs.dirs")
            << "XDG_PICTURES_DIR=\"" << (dir_ / "Pictures").string() << "\"\n";
    }
    void TearDown() override {
        if (std::getenv("WUMPETS_KEEP_SHOTS") == nullptr) fs::remove_all(dir_);
    }

    // Plays the script on the real backend; false (the test skipped) where no GL context can be made.
    bool Play(const std::string& script, const std::vector<std::string>& extra = {}) {
        const fs::path file = dir_ / "shots.script";
        std::ofstream(file) << script;
        std::string command = "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_CONFIG_HOME=" +
                              testtools::Quote((dir_ / "config").string()) +
                              " "
                              "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " +
                              testtools::Quote(WUMPETS_GAME_BINARY) + " --data-dir " +
                              testtools::Quote((dir_ / "data").string()) + " --script " +
                              testtools::Quote(file.string());
        for (const std::string& word : extra) command += " " + testtools::Quote(word);
        std::string output;
        {
            std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
            char buffer[512];
            while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;
            const int status = pclose(pipe.release());
            if (output.find("cannot make an OpenGL") != std::string::npos &&
                std::getenv("WUMPETS_REQUIRE_GL") == nullptr)
                return false;
            EXPECT_EQ(WEXITSTATUS(status), 0) << output;
        }
        return true;
    }
    fs::path Path(const std::string& name) const { return dir_ / name; }
    // A path as a script word.
    std::string Quoted(const std::string& name) const { return "\"" + Path(name).string() + "\""; }

    fs::path dir_;
};

TEST_F(SceneShotsTest, TitleAndLevelGridShowProgressWithoutReading) {
    std::string beaten;
    for (const char* name : {"First Steps", "Around the Trees", "Two Friends", "Scene 1 - Hello Friend"})
        beaten += std::string("set-pref \"") + name + "-Status\" beaten\n";
    const std::string script = "wait 1.3\nscreenshot " + Quoted("title.png") +
                               "\npress PlayButton\nwait 0.5\n" + "screenshot " + Quoted("fresh.png") + "\n" +
                               beaten + "set-pref HighestLevel 15\nkey Escape\nwait 0.3\nscreenshot " +
                               Quoted("unused.png") + "\n";
    if (!Play(script)) GTEST_SKIP() << "no OpenGL context";
    // A second start shows the stored progress.
    if (!Play("wait 1.3\npress PlayButton\nwait 0.5\nscreenshot " + Quoted("progress.png") + "\n"))
        GTEST_SKIP();

    const Shot title(Path("title.png"));
    const Shot fresh(Path("fresh.png"));
    const Shot progress(Path("progress.png"));
    ASSERT_TRUE(title.ok() && fresh.ok() && progress.ok());
    ASSERT_EQ(title.width(), 1280);
    // The play button (a green pill under the logo) and the sky above.
    EXPECT_TRUE(Greenish(title.At(760, 400)));
    EXPECT_GT(title.At(40, 20).b, 200);
    // What plays, on its paper strip in the bottom-left corner.
    EXPECT_GT(title.Share(40, 672, 300, 700, Paper), 0.5);
    EXPECT_GT(title.Share(40, 672, 300, 700, Ink), 0.03);
    // Fresh: one orange button to play, the rest grey and padlocked; with progress: fewer locks.
    const auto grid = [](const Shot& shot, auto is) { return shot.Share(40, 150, 1240, 660, is); };
    EXPECT_GT(grid(fresh, LockGrey), 0.10);
    EXPECT_GT(grid(fresh, Orange), 0.002);
    EXPECT_LT(grid(progress, LockGrey), grid(fresh, LockGrey) * 0.95);
}

TEST_F(SceneShotsTest, AtFourToThreeTheTitleAndEveryLevelButtonFit) {
    if (!Play("wait 1.3\nscreenshot " + Quoted("title43.png") +
                  "\npress PlayButton\nwait 0.5\nexpect-active LevelButton_47\n"
                  "screenshot " +
                  Quoted("grid43.png") + "\n",
              {"--window-size", "1024x768"}))
        GTEST_SKIP() << "no OpenGL context";
    const Shot title(Path("title43.png"));
    const Shot grid(Path("grid43.png"));
    ASSERT_TRUE(title.ok() && grid.ok());
    ASSERT_EQ(grid.width(), 1024);
    ASSERT_EQ(grid.height(), 768);
    EXPECT_TRUE(Greenish(title.At(675, 427))) << "the play button, right of its words";
    // Eight columns of padlocks from the left margin to the right one, six rows down to the bottom.
    EXPECT_GT(grid.Share(60, 150, 964, 720, LockGrey), 0.10);
    EXPECT_GT(grid.Share(60, 640, 964, 700, LockGrey), 0.05) << "the bottom row is on screen";
    // The now-playing strip below it, uncovered.
    EXPECT_GT(grid.Share(40, 716, 320, 744, Paper), 0.5);
}

TEST_F(SceneShotsTest, CertificateWithALongNameIsSavedWithoutItsControls) {
    const std::string longName =
        "Maximiliana Esperanza de los Ángeles Rodríguez-Fernández 🦊🌟 la Tercera";
    const std::string script = "set-pref HighestLevel 20\nwait 1.3\ntype NameInput \"" + longName +
                               "\"\nwait 0.2\nscreenshot " + Quoted("certificate.png") +
                               "\npress SaveButton\nwait 1.6\n";
    if (!Play(script, {"--scene", "Certificate"})) GTEST_SKIP() << "no OpenGL context";
    const Shot shown(Path("certificate.png"));
    ASSERT_TRUE(shown.ok());
    fs::path saved;
    for (const auto& entry : fs::directory_iterator(dir_ / "data"))
        if (entry.path().filename().string().ends_with("_SavedScreen.png")) saved = entry.path();
    ASSERT_FALSE(saved.empty()) << "no saved certificate picture";
    EXPECT_TRUE(fs::exists(dir_ / "Pictures" / saved.filename())) << "no copy in the pictures folder";
    const Shot picture(saved);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.width(), shown.width());
    EXPECT_EQ(picture.height(), shown.height());
    // The name is written on the certificate's name line (dark ink inside the paper)...
    EXPECT_GT(shown.Share(300, 190, 980, 265, Ink), 0.02);
    EXPECT_GT(picture.Share(300, 190, 980, 265, Ink), 0.02);
    // ...and the picture leaves out the name field and the buttons along the bottom.
    EXPECT_GT(shown.Share(310, 610, 710, 660, [](Rgb c) { return c.r > 230 && c.g > 220 && c.b > 200; }),
              0.3);
    EXPECT_LT(picture.Share(310, 610, 710, 660, [](Rgb c) { return c.r > 230 && c.g > 220 && c.b > 200; }),
              0.1);
}

TEST_F(SceneShotsTest, EndSceneOpensOnItsClosingWords) {
    if (!Play("wait 0.5\nscreenshot " + Quoted("closed.png") + "\nwait 5.5\nscreenshot " +
                  Quoted("open.png") + "\n",
              {"--scene", "WinScreen"}))
        GTEST_SKIP() << "no OpenGL context";
    const Shot closed(Path("closed.png"));
    const Shot open(Path("open.png"));
    ASSERT_TRUE(closed.ok() && open.ok());
    EXPECT_LT(closed.Brightness(0, 0, 1280, 720), 5.0) << "the circle starts shut";
    EXPECT_GT(open.Brightness(0, 0, 1280, 720), 100.0);
    // "The End" in yellow letters at the top.
    EXPECT_GT(open.Share(420, 140, 860, 240, [](Rgb c) { return c.r > 220 && c.g > 170 && c.b < 110; }),
              0.15);
}

TEST_F(SceneShotsTest, ALevelIsWonByTouchAndADialogueIsShown) {
    level::LevelData first;
    std::string error;
    const std::string file = std::string(WUMPETS_LEVELS_DIR) + "/L01_FirstSteps.json";
    ASSERT_TRUE(level::LoadLevelFile(file, first, error)) << error;
    std::ostringstream out, err;
    solver::SolveMain({"solve", file}, out, err);
    const touchplay::Conversion win = touchplay::SolutionToScript(first, out.str());
    ASSERT_TRUE(win.ok) << win.error;
    // The card's words show for a few seconds after the scene's first frames, which a slow build draws late:
    // three pictures over that time, and one of them must catch the words.
    if (!Play("wait 1.0\nscreenshot " + Quoted("card0.png") + "\nwait 0.6\nscreenshot " +
                  Quoted("card1.png") + "\nwait 0.6\nscreenshot " + Quoted("card2.png") + "\n" + win.script +
                  "wait 1.5\nscreenshot " + Quoted("won.png") + "\nexpect-active NextButton\n",
              {"--level", first.mapName}))
        GTEST_SKIP() << "no OpenGL context";
    // The dialogue waits for an answer, so a late picture shows all of it on any machine.
    if (!Play("wait 4\nscreenshot " + Quoted("dialogue.png") + "\nexpect-active Response1Button\n",
              {"--level", "Scene 1 - Hello Friend"}))
        GTEST_SKIP();
    const Shot won(Path("won.png"));
    const Shot dialogue(Path("dialogue.png"));
    ASSERT_TRUE(won.ok() && dialogue.ok());
    // The title card: white words on black.
    bool cardShown = false;
    for (const char* name : {"card0.png", "card1.png", "card2.png"}) {
        const Shot card(Path(name));
        ASSERT_TRUE(card.ok()) << name;
        cardShown = cardShown ||
                    (card.Brightness(0, 560, 1280, 720) < 10.0 && card.Share(340, 250, 940, 470, [](Rgb c) {
                        return c.r > 230 && c.g > 230 && c.b > 230;
                    }) > 0.02);
    }
    EXPECT_TRUE(cardShown) << "no picture shows the title card's white words on black";
    // The win panel's wooden sign over the level.
    EXPECT_GT(
        won.Share(300, 60, 980, 360, [](Rgb c) { return c.r > 120 && c.g > 60 && c.g < c.r && c.b < c.g; }),
        0.2);
    // The dialogue's white speech bubble.
    EXPECT_GT(dialogue.Share(0, 0, 1280, 720, [](Rgb c) { return c.r > 245 && c.g > 245 && c.b > 245; }),
              0.03);
}

// The game in Spanish on the real backend: the title, its language list and a level's card, slide and hint
// at both screen shapes, the dialogue, the certificate and the end scene at the narrower one. The words of
// the pictures are drawn by the game now, so the big yellow ones are looked for. Fitting and following a
// switch are checked headless on every scene; these pictures are the ones to look at
// (WUMPETS_KEEP_SHOTS=1 keeps them).
TEST_F(SceneShotsTest, EverySceneInSpanish) {
    const auto yellow = [](Rgb c) { return c.r > 220 && c.g > 170 && c.b < 110; };
    for (const std::string size : {"1280x720", "1024x768"}) {
        SCOPED_TRACE(size);
        const auto shot = [&](const std::string& name) {
            return "screenshot " + Quoted(size + "-" + name) + "\n";
        };
        const std::vector<std::string> window{"--window-size", size};
        if (!Play(
                "language es\nwait 1.2\nexpect-text \"¡Jugar!\"\n" + shot("title.png") +
                    "press LanguageButton\nwait 0.3\nexpect-text Idioma\n" + shot("languages.png") +
                    "press Language_es\nwait 0.2\npress PlayButton\nwait 0.5\npress LevelButton_0\n"
                    "wait 2.0\nexpect-text \"Primeros pasos\"\n" +
                    shot("card.png") + "wait 3.5\nexpect-text \"Toca un Wumpet\"\n" + shot("slide.png") +
                    "press HowToNextButton\nwait 0.5\npress HowToNextButton\nwait 1.0\nexpect-text Pista\n" +
                    shot("hint.png"),
                window))
            GTEST_SKIP() << "no OpenGL context";
        const Shot title(Path(size + "-title.png"));
        ASSERT_TRUE(title.ok());
        EXPECT_TRUE(Greenish(title.At(title.width() / 2 + 150, title.height() / 2 + 40)))
            << "the play button";
    }
    const std::string size = "1024x768";
    const auto shot = [&](const std::string& name) {
        return "screenshot " + Quoted(size + "-" + name) + "\n";
    };
    ASSERT_TRUE(
        Play("language es\nwait 3.2\nexpect-text \"¡Lo hice!\"\n" + shot("dialogue1.png") +
                 "press Response1Button\npress Response1Button\nwait 2.4\nexpect-text \"¡Allá voy!\"\n" +
                 shot("dialogue2.png"),
             {"--window-size", size, "--level", "Scene 1 - Hello Friend"}));
    ASSERT_TRUE(Play(
        "language es\nset-pref HighestLevel 20\nwait 1.3\nexpect-text Diploma\n" + shot("certificate.png"),
        {"--window-size", size, "--scene", "Certificate"}));
    ASSERT_TRUE(Play("language es\nwait 5.2\nexpect-text \"¡Buen trabajo!\"\n" + shot("end.png"),
                     {"--window-size", size, "--scene", "WinScreen"}));
    const Shot end(Path(size + "-end.png"));
    ASSERT_TRUE(end.ok());
    EXPECT_GT(end.Share(0, 0, end.width(), end.height() / 2, yellow), 0.01) << "the end scene's big words";
}

TEST_F(SceneShotsTest, TestSceneShowsTheBoardAndTheStrip) {
    if (!Play("wait 0.5\npress TestButton\nwait 0.2\nscreenshot " + Quoted("test.png") + "\n",
              {"--scene", "Test"}))
        GTEST_SKIP() << "no OpenGL context";
    const Shot shot(Path("test.png"));
    ASSERT_TRUE(shot.ok());
    EXPECT_GT(shot.At(40, 20).b, 200) << "sky";
    EXPECT_GT(shot.Share(400, 150, 900, 400, Greenish), 0.4) << "the grass-topped board";
    EXPECT_GT(shot.At(20, 700).r, 220) << "the strip";
}

}  // namespace
