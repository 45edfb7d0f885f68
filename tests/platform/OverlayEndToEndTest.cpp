// The game itself, on the real backend with the offscreen video driver, against zentrio-devserver on
// 127.0.0.1 and a private keyring: a scripted sign-in run, then a second run that signs in from the tokens
// the first one stored. Runs only inside the private keyring session of CredentialSecretServiceRun.sh.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/PictureDecoder.h"
#include "engine/render/Texture2D.h"
#include "tests/common/DevServer.h"
#include "tests/common/ToolRun.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "overlay-e2e-key-0123456789abcdef";

struct Rgb {
    int r, g, b;
};

// One pixel of a screenshot, counted from the top-left corner of the 1280 x 720 window.
Rgb PixelAt(const fs::path& png, int x, int y) {
    std::string error;
    const auto picture = engine::net::DecodePicture(testtools::ReadAll(png), {}, error);
    if (picture == nullptr || !picture->hasPixels()) {
        ADD_FAILURE() << png << ": " << error;
        return {-1, -1, -1};
    }
    EXPECT_EQ(picture->width(), 1280);
    const std::size_t at = (static_cast<std::size_t>(y) * picture->width() + x) * 4u;
    const auto& p = picture->pixels();
    return {p[at], p[at + 1], p[at + 2]};
}

std::string Show(const Rgb& c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class OverlayEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* marker = std::getenv("WUMPETS_SECRET_SERVICE_TEST");
        if (marker == nullptr || std::string(marker) != "1")
            GTEST_SKIP() << "needs the private keyring session of CredentialSecretServiceRun.sh";
        engine::testing::WriteFile(accounts,
                                   R"([{"email":"ana@example.com","password":"pw","firstName":"Ana",)"
                                   R"("lastName":"Lopez","zid":"z42","zip":"90210","badges":[]}])");
        server = std::make_unique<testtools::DevServer>(std::vector<std::string>{
            "--accounts", accounts.string(), "--platform-key", kKey, "--record", record.string()});
        ASSERT_TRUE(server->ok());
        ::setenv("WUMPETS_PLATFORM_URL", server->Url("/platform").c_str(), 1);
        ::setenv("WUMPETS_PLATFORM_KEY", kKey, 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Sanitizer builds: the game on the real backend leaks a few bytes in a system library at exit (also
        // without the overlay). The report still goes to the run's error output; it just does not fail the
        // run, whose own code the in-process overlay tests check for leaks.
        ::setenv("LSAN_OPTIONS", "exitcode=0", 1);
    }

    testtools::ToolResult Game(const std::string& script, bool headless = false) {
        const fs::path file = files.path() / "run.txt";
        engine::testing::WriteFile(file, script);
        if (headless)
            return testtools::RunTool(WUMPETS_GAME_BINARY,
                                      {"--headless", "--data-dir", data.string(), "--script", file.string()});
        return testtools::RunTool(WUMPETS_GAME_BINARY,
                                  {"--data-dir", data.string(), "--script", file.string()});
    }
    int Calls(const std::string& path) const {
        int count = 0;
        for (const std::string& line : testtools::RecordLines(record.string()))
            count += line.find(path) != std::string::npos;
        return count;
    }
    fs::path Shot(const char* name) const { return files.path() / name; }

    engine::testing::TempDirectory files;
    fs::path accounts = files.path() / "accounts.json";
    fs::path record = files.path() / "record.jsonl";
    fs::path data = files.path() / "data";
    std::unique_ptr<testtools::DevServer> server;
};

TEST_F(OverlayEndToEndTest, SignInBadgeAdCertificateSignOutThenTheNextRunSignsInFromTheKeyring) {
    // A device whose player reached the certificate and earned the first badge under this account.
    ASSERT_EQ(Game("set-pref HighestLevel 20\nset-pref z42helloWorldCompleted 1\nframes 2\n", true).exitCode,
              0);

    const std::string dir = files.path().string() + "/";
    const testtools::ToolResult first = Game(
        "wait 3\n"
        "press ZentrioButton\n"
        "type EmailInput ana@example.com\n"
        "type PasswordInput pw\n"
        "wait 0.5\n"
        "screenshot " +
        dir +
        "signin.png\n"
        "press LoginButton\n"
        "wait 4\n"
        "expect-text \"Hello, World!\"\n"
        "expect-text \"Welcome back!\"\n"
        "wait 0.5\n"
        "screenshot " +
        dir +
        "badge.png\n"
        "press BadgeContinueButton\n"
        "wait 0.5\n"
        "expect-text \"Ana Lopez\"\n"
        "screenshot " +
        dir +
        "menu.png\n"
        "press MainMenuPanelClose\n"
        "wait 2.5\n"
        "press TrayPicture\n"
        "wait 0.5\n"
        "expect-text \"Coding clubs near 90210\"\n"
        "screenshot " +
        dir +
        "ad.png\n"
        "press AdPopupClose\n"
        "wait 0.3\n"
        "press PlayButton\n"
        "wait 1\n"
        "press CertificateButton\n"
        "wait 2\n"
        "press EmailCertificateButton\n"
        "expect-text \"ana@example.com\"\n"
        // Sending waits for a grown-up; the in-process overlay tests pass the gate, a script only meets it.
        "press EmailCertificateSendButton\n"
        "wait 0.5\n"
        "expect-text \"For grown-ups\"\n"
        "press GateCancelButton\n"
        "wait 0.5\n"
        "press EmailCertificateChickenboxClose\n"
        "press ZentrioButton\n"
        "press SignOutButton\n"
        "wait 0.3\n"
        "expect-text \"Want to sign in?\"\n"
        // Sign-out forgets the access token; signing in again keeps a fresh pair for the next run.
        "type PasswordInput pw\n"
        "press LoginButton\n"
        "wait 4\n"
        "expect-text \"Ana Lopez\"\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err.find("in memory only"), std::string::npos) << "the private keyring answered";
    EXPECT_EQ(Calls("/zentrians/login"), 2);
    EXPECT_EQ(Calls("/zentrians/sendcertificateemail"), 0);

    // The sign-in panel over the darkened menu: the green sign-in button, the pink ribbon, a dimmed sky.
    const Rgb button = PixelAt(Shot("signin.png"), 683, 652);
    EXPECT_TRUE(button.g > button.r + 40 && button.g > button.b + 20) << Show(button);
    const Rgb ribbon = PixelAt(Shot("signin.png"), 520, 180);
    EXPECT_TRUE(ribbon.r > 200 && ribbon.b > 150 && ribbon.g < 170) << Show(ribbon);
    const Rgb sky = PixelAt(Shot("signin.png"), 100, 400);
    EXPECT_TRUE(sky.b < 190 && sky.b > sky.r) << Show(sky);
    // The badge popup shows the badge's own picture (the server's is bright green) in the golden slot.
    const Rgb badge = PixelAt(Shot("badge.png"), 640, 370);
    EXPECT_TRUE(badge.g > 200 && badge.r < 120) << Show(badge);
    // The signed-in menu: the initials on the pink disc of the main button, the red sign-out button.
    const Rgb disc = PixelAt(Shot("menu.png"), 207, 50);
    EXPECT_TRUE(disc.r > 200 && disc.g < 170 && disc.b > 150) << Show(disc);
    const Rgb signOut = PixelAt(Shot("menu.png"), 730, 488);
    EXPECT_TRUE(signOut.r > signOut.g + 60) << Show(signOut);
    // The zoom window shows the slot's second picture (the server's is yellow).
    const Rgb zoom = PixelAt(Shot("ad.png"), 640, 407);
    EXPECT_TRUE(zoom.r > 180 && zoom.g > 140 && zoom.b < 100) << Show(zoom);

    // The waits are generous: on a busy machine the game's clock falls behind.
    const testtools::ToolResult second = Game(
        "wait 6\n"
        "expect-text \"Welcome back!\"\n"
        "expect-text \"Ana Lopez\"\n"
        "expect-text \"AL\"\n"
        "screenshot " +
        dir + "again.png\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Calls("/zentrians/login"), 2) << "no password this time";
    EXPECT_EQ(Calls("/zentrians/refreshtoken"), 1);
    const Rgb again = PixelAt(Shot("again.png"), 207, 50);
    EXPECT_TRUE(again.r > 200 && again.g < 170 && again.b > 150) << Show(again);
}

}  // namespace
