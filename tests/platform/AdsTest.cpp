// The ad manager and the ad displays as the game builds them: one request per slot, hard refresh on sign-in,
// defaults after sign-out, and pictures that cannot be used.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/os/PngEncoder.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/user/CurrentZentrian.h"
#include "tests/common/DevServer.h"
#include "tests/engine/net/LocalHttpServer.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/platform/OverlayFixture.h"

namespace Corvane::Zentrio {
namespace {

using testing::OverlayFixture;

// The dev server is started with this key and the client is configured with the same one, so both
// sides agree on it.
constexpr const char* kKey = "ads-test-key-0123456789abcdef";

// Only the sign-in test needs real ad answers, so StartServer is a separate step to be taken
// before Open, not part of the fixture's set-up.
class AdsTest : public OverlayFixture {
protected:
    // The accounts file must exist before the server is started with its path. It holds an empty
    // list: no test signs in through the server, the sign-in is imitated by setting the profile
    // fields.
    void StartServer() {
        engine::testing::WriteFile(accounts, "[]");
        server = std::make_unique<testtools::DevServer>(std::vector<std::string>{
            "--accounts", accounts.string(), "--platform-key", kKey, "--record", record.string()});
        ASSERT_TRUE(server->ok());
        WebComms::Configure({server->Url("/platform"), kKey, "", ""});
    }
    // The ad requests the server saw for the slot, and how many of them carried the text.
    int Requests(const std::string& slot, const std::string& carrying = "") const {
        int count = 0;
        for (const std::string& line : testtools::RecordLines(record.string())) {
            if (line.find("/zentrians/getad") == std::string::npos) continue;
            if (line.find(slot) == std::string::npos) continue;
            // The comparison adds 1 or 0. With an empty text every request of the slot counts;
            // with "90210" only those whose recorded line also holds that text.
            count += carrying.empty() || line.find(carrying) != std::string::npos;
        }
        return count;
    }
    // Collected anew at each call; references in the manager's list that are empty are skipped.
    // The plain pointers own nothing, so they are good only while the trays live.
    static std::vector<ZentrioLayerAd*> Trays() {
        std::vector<ZentrioLayerAd*> trays;
        for (const engine::Ref<ZentrioLayerAd>& tray : ads()->mainMenuAds)
            if (tray) trays.push_back(tray.get());
        return trays;
    }

    // Declared first because the two paths below are built from it, and so destroyed last, after
    // the server that uses both files.
    engine::testing::TempDirectory files;
    std::filesystem::path accounts = files.path() / "accounts.json";
    std::filesystem::path record = files.path() / "record.jsonl";
    std::unique_ptr<testtools::DevServer> server;
};

// Follows the slots through a session: three trays share a request, a sign-in repeats it with the
// zip code, the full-screen slot is asked for only once shown, and a sign-out empties everything.
TEST_F(AdsTest, DisplaysOfOneSlotShareOneRequestAndEverySignInAsksForAllSlotsAgain) {
    StartServer();
    // Two more trays of the menu's slot, made in the frame the overlay is made.
    engine::SceneManager::sceneLoaded().AddListener([](engine::Scene&) {
        engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("MoreTrays");
        canvas->AddComponent<engine::Canvas>();
        scenes::overlay::BuildTrayAds(canvas->transform());
        scenes::overlay::BuildTrayAds(canvas->transform());
    });
    Open();
    EXPECT_EQ(ads()->adIds, (std::vector<std::string>{scenes::overlay::kTraySlot}));
    // One tray of the overlay and the two built by the listener, though adIds lists their common
    // slot once.
    ASSERT_EQ(Trays().size(), 3u);
    ASSERT_TRUE(RunUntil([] {
        const auto trays = Trays();
        return std::all_of(trays.begin(), trays.end(),
                           [](ZentrioLayerAd* tray) { return tray->loadedMainImage != nullptr; });
    }));
    EXPECT_EQ(Requests(scenes::overlay::kTraySlot), 1);
    EXPECT_EQ(Requests(scenes::overlay::kFullscreenSlot), 0) << "nothing shows the full-screen ad yet";
    for (ZentrioLayerAd* tray : Trays()) EXPECT_EQ(tray->loadedText, "Learn to code with the Wumpets!");
    RunSeconds(2.5);
    for (ZentrioLayerAd* tray : Trays()) {
        EXPECT_TRUE(tray->gameObject().activeSelf()) << "a tray with a picture slides out after the delay";
        EXPECT_TRUE(tray->panel->showing);
    }

    // Signed in (as the client leaves it after the profile answer): every slot again, with the zip.
    WebComms::accessToken = "token";
    CurrentZentrian::zid = "z42";
    CurrentZentrian::zipCode = "90210";
    // The account fields are filled before this call, because the zip code has to end up in the
    // new request and in the answer's text.
    ads()->LogIn();
    ASSERT_TRUE(RunUntil([] { return Trays()[0]->loadedText == "Coding clubs near 90210"; }));
    // Counting only requests with the zip leaves out the one made before the sign-in, so 1 means
    // the three trays shared the new request too.
    EXPECT_EQ(Requests(scenes::overlay::kTraySlot, "90210"), 1);
    EXPECT_EQ(Requests(scenes::overlay::kFullscreenSlot), 0);
    for (ZentrioLayerAd* tray : Trays()) EXPECT_EQ(tray->loadedText, "Coding clubs near 90210");

    // Shown for the first time: now its slot is asked for, and its answer fills the window.
    DynamicPopupAd* full = ads()->fullscreenWindows.at(0).get();
    ads()->ShowFullScreenAd(scenes::overlay::kFullscreenSlot);
    EXPECT_TRUE(ads()->FullScreenAdIsActive());
    ASSERT_TRUE(RunUntil([&] { return full->loadedText == "Coding clubs near 90210"; }));
    EXPECT_EQ(Requests(scenes::overlay::kFullscreenSlot, "90210"), 1);
    ads()->CloseFullscreenAds();
    ads()->ShowFullScreenAd(scenes::overlay::kFullscreenSlot);
    RunFrames(3);
    EXPECT_EQ(Requests(scenes::overlay::kFullscreenSlot), 1) << "shown again from the kept answer";
    ads()->CloseFullscreenAds();

    WebComms::BasicLogout();
    EXPECT_TRUE(ads()->adData.empty());
    for (ZentrioLayerAd* tray : Trays()) {
        EXPECT_EQ(tray->loadedText, "");
        EXPECT_EQ(tray->loadedMainImage, nullptr);
        EXPECT_FALSE(tray->gameObject().activeSelf()) << "no empty white tray after a sign-out";
    }
}

// Each address fails in another way, yet all must end alike: the callback runs, the tray stays
// hidden and without a picture, and exactly one line is logged.
TEST_F(AdsTest, APictureThatCannotBeUsedLeavesTheTrayHiddenWithOneLogLine) {
    engine::net::testing::LocalHttpServer pictures;
    // A well-formed picture of only 4100 * 2 * 4 = 32800 bytes, so it is its width and not damaged
    // data that makes it unusable.
    engine::os::PixelImage huge{4100, 2, 4, false, std::vector<std::uint8_t>(4100u * 2u * 4u, 200)};
    const std::vector<std::uint8_t> png = engine::os::EncodePng(huge);
    pictures.routes().Get("/huge.png", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    pictures.routes().Get("/notapicture.png", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html>nothing here</html>", "text/html");
    });
    pictures.Start();
    Open();
    const std::string unreachable =
        "http://127.0.0.1:" + std::to_string(engine::net::testing::UnusedLocalPort()) + "/a.png";
    // In turn: too wide, not a picture, nobody listening, and a scheme other than http. The last
    // still has "http" in its file name; it is refused with a log line and a callback, unlike the
    // path in the next test, which gets neither.
    for (const std::string& url : {pictures.Url("/huge.png"), pictures.Url("/notapicture.png"), unreachable,
                                   std::string("ftp://example.org/http.png")}) {
        SCOPED_TRACE(url);
        ZentrioLayerAd* tray =
            scenes::overlay::BuildTrayAds(engine::GameObject::Find("TrayAdCanvas")->transform())[0];
        tray->AdID = "broken";
        RunFrames(2);
        engine::ScopedLogCapture log;
        bool ended = false;
        ads()->DownloadTexture(url, [&](std::shared_ptr<engine::Texture2D> texture) {
            ended = true;
            tray->SetMainTexture(std::move(texture));
        });
        ASSERT_TRUE(RunUntil([&] { return ended; }));
        // The same span in which the first test sees its trays slide out, so a hidden tray here is
        // not merely a late one.
        RunSeconds(2.5);
        EXPECT_FALSE(tray->gameObject().activeSelf());
        EXPECT_EQ(tray->loadedMainImage, nullptr);
        const auto problems = std::count_if(log.Lines().begin(), log.Lines().end(), [](const auto& line) {
            return line.text.rfind("Problem downloading image: ", 0) == 0;
        });
        EXPECT_EQ(problems, 1);
    }
}

// A path without "http" ends the download silently, with neither callback nor log line, so nothing
// may wait for its callback.
TEST_F(AdsTest, AnAddressWithoutHttpIsNeverFetchedAndNeverCallsBack) {
    Open();
    engine::ScopedLogCapture log;
    bool called = false;
    ads()->DownloadTexture("Ads/DefaultMain", [&](std::shared_ptr<engine::Texture2D>) { called = true; });
    RunFrames(3);
    EXPECT_FALSE(called);
    EXPECT_FALSE(log.Contains("Problem downloading image"));
}

// Both ways of opening an ad window are refused in the puzzle scene, and a full-screen ad already
// open is closed on entering it.
TEST_F(AdsTest, NoAdOpensOverAPuzzle) {
    engine::SceneManager::RegisterScene("PlayLevel", 5, [] {});
    Open();
    ZTAdPopup* zoom = ads()->adWindow.get();
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
    RunFrames(2);
    ads()->ShowFullScreenAd(scenes::overlay::kFullscreenSlot);
    EXPECT_FALSE(ads()->FullScreenAdIsActive());
    ads()->ShowAdWindow(*ads()->fullscreenWindows[0]);
    EXPECT_FALSE(zoom->popupPanel->showing);

    ASSERT_TRUE(Runtime().LoadSceneNow("Elsewhere"));
    RunFrames(2);
    ads()->ShowFullScreenAd(scenes::overlay::kFullscreenSlot);
    EXPECT_TRUE(ads()->FullScreenAdIsActive()) << "elsewhere a full-screen ad may show";
    ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
    RunFrames(1);
    EXPECT_FALSE(ads()->FullScreenAdIsActive()) << "entering a puzzle closes it";
}

}  // namespace
}  // namespace Corvane::Zentrio
