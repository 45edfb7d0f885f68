// The account overlay as the game shows it, over every scene at 16:9 and 4:3: its main button and its
// banner lie clear of everything the scene draws on its canvases, and the button is away while a title
// card, a how-to slide or the end scene is showing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game/LevelChoice.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/Screen.h"
#include "engine/script/ScriptRunner.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/overlay/ZentrioUIManager.h"
#include "tests/common/GameScenesFixture.h"

namespace {

using Corvane::Zentrio::ZentrioUIManager;

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {1024, 768}};

// Canvases that are the overlay's own (its ads and its e-mail button belong with it).
bool OverlaysOwn(const engine::Canvas& canvas) {
    const std::string& name = canvas.gameObject().name;
    return name == "ZentrioOverlay" || name == "TrayAdCanvas" || name == "EmailCertificateCanvas";
}

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

class OverlayPlacementTest : public tests::GameScenesFixture {
protected:
    OverlayPlacementTest() : GameScenesFixture("wumpets-overlay-placement-") {}

    static ZentrioUIManager* Overlay() { return engine::SingleInstance<ZentrioUIManager>(); }

    void Run(const std::string& script) {
        const auto result = engine::script::RunScript(Runtime(), script, "placement");
        ASSERT_TRUE(result.passed()) << result.message;
    }

    // What the overlay shows now (its button when visible, its banner when out) against every visible
    // picture and text of the scene's canvases, except those that fill most of the screen (backdrops,
    // faders, darkeners). The banner is checked where it is out; it may also have gone where it found no
    // room.
    void ExpectClear(const std::string& where, bool withBanner) {
        SCOPED_TRACE(where);
        ZentrioUIManager* overlay = Overlay();
        ASSERT_NE(overlay, nullptr);
        const int width = engine::Screen::width(), height = engine::Screen::height();
        engine::LayoutCanvases(width, height);
        engine::Canvas* overlayCanvas = engine::RootCanvasOf(overlay->transform());
        ASSERT_NE(overlayCanvas, nullptr);
        std::vector<std::pair<std::string, engine::Rect>> mine;
        if (overlay->zentrioButton->visible) {
            auto& rect = static_cast<engine::RectTransform&>(overlay->zentrioButton->transform());
            mine.emplace_back("the main button", engine::ScreenBounds(rect, *overlayCanvas));
        }
        if (withBanner && overlay->messageBanner->thisPanel->showing) {
            auto& rect = static_cast<engine::RectTransform&>(overlay->messageBanner->transform());
            mine.emplace_back("the banner", engine::ScreenBounds(rect, *overlayCanvas));
        }
        ASSERT_FALSE(mine.empty()) << "nothing of the overlay is out to check";
        const float screenArea = static_cast<float>(width) * static_cast<float>(height);
        int checked = 0;
        for (engine::Canvas* canvas : engine::RootCanvases()) {
            if (OverlaysOwn(*canvas)) continue;
            for (const engine::CanvasElement& element : engine::CollectElements(*canvas)) {
                if (element.groupAlpha * element.graphic->color.a <= 0.02f) continue;
                if (const auto* text = dynamic_cast<const engine::Text*>(element.graphic);
                    text != nullptr && text->text.empty())
                    continue;
                const engine::Rect bounds = engine::ScreenBounds(*element.rect, *canvas);
                if (bounds.width * bounds.height >= 0.85f * screenArea) continue;
                ++checked;
                for (const auto& [what, rect] : mine) {
                    EXPECT_FALSE(Overlaps(rect, bounds))
                        << what << " " << Describe(rect) << " covers " << element.graphic->gameObject().name
                        << " " << Describe(bounds) << " at " << width << "x" << height;
                }
            }
        }
        EXPECT_GT(checked, 0) << "the scene's own pictures were not found";
    }

    void ShowBanner() {
        Overlay()->messageBanner->ShowMessage(ZentrioUIManager::helloKey, ZentrioUIManager::signInKey, false,
                                              true);
        RunSeconds(0.6);
    }
};

TEST_F(OverlayPlacementTest, TheMenuTheLevelAndTheCertificateStayUncovered) {
    for (const Size& size : kSizes) {
        engine::Screen::SetSize(size.width, size.height);
        engine::PlayerPrefs::SetInt("HighestLevel", 20);
        ASSERT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
        RunSeconds(1.5);
        // The first start greets by itself; the overlay lives on, so later rounds greet again by hand.
        if (!Overlay()->messageBanner->thisPanel->showing) ShowBanner();
        EXPECT_TRUE(Overlay()->messageBanner->thisPanel->showing) << "the title has room for the greeting";
        ExpectClear("the title, with the greeting", true);
        Run("press PlayButton\nwait 1.5\n");
        ShowBanner();
        ExpectClear("the level grid", true);

        ASSERT_TRUE(app::game::ChooseLevel("First Steps"));
        ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
        RunSeconds(1.5);
        EXPECT_FALSE(Overlay()->zentrioButton->visible) << "over the title card";
        RunSeconds(5.0);
        EXPECT_FALSE(Overlay()->zentrioButton->visible) << "over a how-to slide";
        Run("press HowToNextButton\nwait 1\npress HowToNextButton\nwait 1.5\n");
        EXPECT_TRUE(Overlay()->zentrioButton->visible) << "back once the slides are gone";
        ShowBanner();
        ExpectClear("a puzzle level", true);

        ASSERT_TRUE(app::game::ChooseLevel("Scene 1 - Hello Friend"));
        ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
        RunSeconds(8.0);
        ShowBanner();
        ExpectClear("a dialogue", true);

        ASSERT_TRUE(Runtime().LoadSceneNow("Certificate"));
        RunSeconds(2.0);
        ShowBanner();
        ExpectClear("the certificate", true);

        ASSERT_TRUE(Runtime().LoadSceneNow("WinScreen"));
        RunSeconds(1.0);
        EXPECT_FALSE(Overlay()->zentrioButton->visible) << "over the end scene";
    }
}

}  // namespace
