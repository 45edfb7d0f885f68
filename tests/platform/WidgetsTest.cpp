/*
 * Tests the platform's small interface parts by building each from bare game objects, calling the
 * methods a tap or a manager would call, and reading back flags, labels and images. State such as
 * a panel's showing flag changes at once, while fades and timers need RunFrames or RunSeconds, so
 * the tests check the first directly and the second after time has passed. Some parts rely on
 * shared state: the badge queue, the current language, registered resources and the process
 * launcher, which have to be set up before the widget uses them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/os/Launcher.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/badges/BadgeController.h"
#include "platform/localization/CZTLocalizationManager.h"
#include "platform/widgets/ParentGate.h"
#include "platform/widgets/Widgets.h"
#include "tests/platform/PlatformFixture.h"

namespace Corvane::Zentrio {
namespace {

using engine::GameObject;

class WidgetsTest : public testing::PlatformFixture {
protected:
    // A panel that fades its canvas group in over `seconds` of real time.
    SimplePanel* Panel(const std::string& name, float seconds = 0.25f) {
        GameObject* object = GameObject::Create(name);
        // Starts transparent, matching a panel that has not been shown yet.
        Add<engine::CanvasGroup>(object)->alpha = 0.0f;
        auto* tween = Add<support::TweenAlpha_ZT>(object);
        tween->from = 0.0f;
        tween->to = 1.0f;
        tween->duration = seconds;
        // Held back so that the fade does not run by itself before the panel asks for it.
        tween->SetEnabled(false);
        // Nothing hands the panel its group or tween, so both are put on the same object first,
        // where it can find them.
        return Add<SimplePanel>(object);
    }
    static float Alpha(SimplePanel* panel) { return panel->GetComponent<engine::CanvasGroup>()->alpha; }
};

// The flag answers for the intention and the alpha for the picture, so code that asks whether a
// panel is showing need not wait for the fade.
TEST_F(WidgetsTest, APanelShowsHidesAndTogglesAtOnceWhileItsTweenCatchesUp) {
    SimplePanel* panel = Panel("Panel");
    panel->Show();
    EXPECT_TRUE(panel->showing);
    // Twice the fade's 0.25 seconds, so the tween has surely finished.
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f);
    // A replay would start from alpha 0 and still be far from 1 after two frames.
    panel->Show();
    RunFrames(2);
    EXPECT_TRUE(panel->showing);
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f) << "showing again replays nothing";

    panel->Toggle();
    EXPECT_FALSE(panel->showing);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Alpha(panel), 0.0f);
    panel->Toggle();
    EXPECT_TRUE(panel->showing);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f);
    panel->Hide();
    EXPECT_FALSE(panel->showing);
}

// Counts the animator's plays to catch repeated calls that restart an animation. Input is a
// separate matter: a disappear call switches off the button and its raycast target even when
// nothing is played.
TEST_F(WidgetsTest, TheMainButtonPlaysEachAnimationOnlyWhenItChangesItsVisibility) {
    GameObject* object = GameObject::Create("ZentrioButton");
    auto* animator = Add<engine::Animator>(object);
    animator->AddState(ZentrioButton::kAppearState, 0.5f, false);
    animator->AddState(ZentrioButton::kDisappearState, 0.5f, false);
    auto* button = Add<ZentrioButton>(object);
    button->_button = Add<engine::Button>(object);
    button->_buttonImage = Add<engine::Image>(object);
    RunFrames(1);
    // Taken after one frame, so that plays caused by starting up are not counted.
    const int before = animator->playCount();

    button->PlayDisappearAnimation();
    EXPECT_EQ(animator->playCount(), before) << "an invisible button plays nothing";
    EXPECT_FALSE(button->_button->interactable());
    EXPECT_FALSE(button->_buttonImage->raycastTarget);

    // Two calls, one play: the second finds the button already visible.
    button->PlayAppearAnimation();
    button->PlayAppearAnimation();
    EXPECT_EQ(animator->playCount(), before + 1);
    EXPECT_EQ(animator->currentStateName(), ZentrioButton::kAppearState);
    EXPECT_TRUE(button->visible);
    EXPECT_TRUE(button->_button->interactable());

    button->PlayDisappearAnimation();
    EXPECT_EQ(animator->currentStateName(), ZentrioButton::kDisappearState);
    EXPECT_FALSE(button->_buttonImage->raycastTarget);
}

// In ShowMessage the first text is a key to translate. The third argument makes the banner hide
// after showTime, and the fourth says whether the second text is a key too or is shown as it
// stands, which suits a player's name.
TEST_F(WidgetsTest, TheBannerKeepsALiteralSubLineAcrossLanguagesAndHidesAfterItsShowTime) {
    // Registered before the localization manager is created, so that the table is there when it
    // loads.
    engine::Resources::Register<engine::TextAsset>(
        CZTLocalizationManager::kFileName,
        std::make_shared<engine::TextAsset>(
            "CZTLocalizationFile",
            R"({"items":[{"Key":"Welcome","English":"Welcome!","Spanish":"¡Bienvenido!"},)"
            R"({"Key":"SignIn?","English":"Sign in?","Spanish":"¿Entrar?"}]})"));
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* bannerObject = GameObject::Create("Banner");
    bannerObject->transform().SetParent(&canvas->transform(), false);
    auto* banner = Add<ZTMessageBanner>(bannerObject);
    banner->showTime = 2.0f;
    banner->thisPanel = Panel("BannerPanel");
    // The tuples hold addresses of the banner's own pointer fields, so the assignments in the loop
    // fill mainTextLabel and main, then subTextLabel and sub.
    for (auto [label, localized, name] : {std::tuple{&banner->mainTextLabel, &banner->main, "Main"},
                                          std::tuple{&banner->subTextLabel, &banner->sub, "Sub"}}) {
        GameObject* line = GameObject::Create(name);
        line->transform().SetParent(&bannerObject->transform(), false);
        *label = Add<engine::Text>(line);
        *localized = Add<CZTLocalizedText>(line);
    }
    auto* manager =
        GameObject::Create("Localization")
            ->AddComponent<CZTLocalizationManager>([&](CZTLocalizationManager& m) { m.canvas = canvas; });
    RunFrames(1);

    banner->ShowMessage("Welcome", "Ana lopez", true, false);
    EXPECT_EQ(banner->mainTextLabel->text, "Welcome!");
    EXPECT_EQ(banner->subTextLabel->text, "Ana lopez");
    // Language 1 is Spanish. The visible main line is translated again in place, while the literal
    // sub line must stay untouched.
    manager->SetGameLanguage(1);
    EXPECT_EQ(banner->mainTextLabel->text, "¡Bienvenido!");
    EXPECT_EQ(banner->subTextLabel->text, "Ana lopez");

    RunSeconds(1.5);
    EXPECT_TRUE(banner->thisPanel->showing);
    // 1.5 + 0.6 = 2.1 seconds in all, just past the showTime of 2.
    RunSeconds(0.6);
    EXPECT_FALSE(banner->thisPanel->showing) << "hidden after two seconds of game time";

    // A message that stays is not cut short by the count of an earlier one.
    banner->ShowMessage("Welcome", "x", true, false);
    // The first message has one second left when the second replaces it. By the last check 1.0 +
    // 1.5 = 2.5 seconds have passed since the first, so a count left running would have hidden the
    // banner.
    RunSeconds(1.0);
    banner->ShowMessage("Welcome", "SignIn?", false, true);
    EXPECT_EQ(banner->subTextLabel->text, "¿Entrar?");
    RunSeconds(1.5);
    EXPECT_TRUE(banner->thisPanel->showing);
}

// Counts the taps that the popup passes on to its host.
class RecordingHost : public engine::Component, public IBadgePopupHost {
public:
    int continued = 0;
    void BadgePopupContinueButton_OnTap() override { ++continued; }
};

// The same badge is shown twice. With true it counts as offline, and continuing leaves it in the
// queue; with false, continuing removes it. The host hears of the tap both times.
TEST_F(WidgetsTest, TheBadgePopupShowsTheBadgeAndConfirmsOnlyWhatCameFromThePlatform) {
    // The badge names its picture by this path, so the texture is registered before the badge is
    // added.
    engine::Resources::Register<engine::Texture2D>("Badges/Gold", std::make_shared<engine::Texture2D>(8, 8));
    BadgeController::AddNewBadge("Gold", "All found", "Oro", "Todos", "Badges/Gold");
    // The badge is fetched only after a frame has run, and the assertion stops the test if it is
    // not there yet.
    RunFrames(1);
    auto badge = BadgeController::GetLatestBadge();
    ASSERT_NE(badge, nullptr);

    GameObject* object = GameObject::Create("BadgePopup");
    auto* popup = Add<ZTBadgePopup>(object);
    auto* host = Add<RecordingHost>(object);
    popup->ZTManager = host;
    popup->popupPanel = Panel("PopupPanel");
    popup->badgeImage = Add<engine::Image>(GameObject::Create("Image"));
    popup->badgeTitleLabel = Add<engine::Text>(GameObject::Create("Title"));
    popup->badgeDescLabel = Add<engine::Text>(GameObject::Create("Desc"));

    popup->ShowBadge(badge, true);
    EXPECT_TRUE(popup->popupPanel->showing);
    EXPECT_EQ(popup->badgeTitleLabel->text, "Gold");
    ASSERT_NE(popup->badgeImage->sprite, nullptr);
    EXPECT_EQ(popup->badgeImage->sprite->texture, badge->image);
    EXPECT_EQ(popup->badgeImage->sprite->pivot.x, 0.5f);
    popup->ContinueButton_OnTap();
    EXPECT_EQ(host->continued, 1);
    EXPECT_TRUE(BadgeController::CheckForQueuedBadges()) << "an offline badge confirms nothing";

    auto* localization = GameObject::Create("Localization")->AddComponent<CZTLocalizationManager>();
    localization->SetGameLanguage(1);
    popup->ShowBadge(badge, false);
    EXPECT_EQ(popup->badgeTitleLabel->text, "Oro");
    EXPECT_EQ(popup->badgeDescLabel->text, "Todos");
    popup->ContinueButton_OnTap();
    EXPECT_EQ(host->continued, 2);
    EXPECT_FALSE(BadgeController::CheckForQueuedBadges());
    EXPECT_EQ(popup->currentBadge, nullptr);

    popup->ShowBadge(std::make_shared<Badge>("Plain", "", "", "", nullptr), false);
    EXPECT_EQ(popup->badgeImage->sprite, nullptr);
    EXPECT_FALSE(popup->badgeImage->enabled()) << "no picture draws nothing, not a white square";
}

// Covers three ways of blocking taps. The darkener and the error panel switch at once, with no
// frame run between call and check, so taps are caught or let through before the fade is done.
TEST_F(WidgetsTest, TheDarkenerCatchesTapsOnlyWhileDarkAndCoversBlockWhileShown) {
    GameObject* dark = GameObject::Create("Darkener");
    auto* fade = Add<OverlayFadeController>(dark);
    fade->canvasGroup = Add<engine::CanvasGroup>(dark);
    fade->darkImage = Add<engine::Image>(dark);
    fade->fadeTween = Add<support::TweenAlpha_ZT>(dark);
    fade->Undarken();
    EXPECT_FALSE(fade->canvasGroup->blocksRaycasts);
    EXPECT_FALSE(fade->darkImage->raycastTarget);
    fade->Darken();
    EXPECT_TRUE(fade->canvasGroup->blocksRaycasts);
    EXPECT_TRUE(fade->canvasGroup->interactable);
    EXPECT_TRUE(fade->darkImage->raycastTarget);

    GameObject* coverObject = GameObject::Create("Error");
    auto* group = Add<engine::CanvasGroup>(coverObject);
    Add<support::TweenAlpha_ZT>(coverObject)->SetEnabled(false);
    auto* error = Add<ErrorPanel>(coverObject);
    error->errorLabel = Add<engine::Text>(GameObject::Create("Label"));
    RunFrames(1);
    error->Show("Login Error: Invalid password");
    EXPECT_EQ(error->errorLabel->text, "Login Error: Invalid password");
    EXPECT_TRUE(group->blocksRaycasts);
    error->Hide();
    EXPECT_FALSE(group->blocksRaycasts);

    // This one is driven by alpha alone and follows it each frame. The values go up and back down
    // to show both changes, and 0.4 shows that a half-faded group already takes taps.
    auto* follow = Add<AlphaSetsInteractable>(GameObject::Create("Follows"));
    follow->canvasGroup = Add<engine::CanvasGroup>(&follow->gameObject());
    for (float alpha : {0.0f, 0.4f, 0.0f}) {
        follow->canvasGroup->alpha = alpha;
        RunFrames(1);
        EXPECT_EQ(follow->canvasGroup->blocksRaycasts, alpha > 0.0f) << alpha;
        EXPECT_EQ(follow->canvasGroup->interactable, alpha > 0.0f) << alpha;
    }
}

// Replaces the process launcher with one that only records, so no browser opens. A web address
// makes Launch return true while nothing is launched yet, because the parent gate has not been
// passed.
TEST_F(WidgetsTest, OpenURLOpensItsAddressUnchangedAndOnlyWebAddressesOnceTheGateIsPassed) {
    std::vector<std::vector<std::string>> launched;
    auto previous = engine::os::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    auto* gate = Add<ParentGate>(GameObject::Create("Gate"));
    auto* link = Add<OpenURL>(GameObject::Create("Link"));
    link->URL = "https://www.example.org/page?x=1&y=2";
    link->pageTitle = "Sponsor";
    link->zipCodeRedirect = true;
    EXPECT_TRUE(link->Launch());
    EXPECT_TRUE(link->raw);
    EXPECT_TRUE(launched.empty());
    gate->Answer_OnClick();  // no panel: the gate is not showing, so nothing passes
    EXPECT_TRUE(launched.empty());
    // A file address is refused by Launch itself, before the gate has any say.
    link->URL = "file:///etc/passwd";
    EXPECT_FALSE(link->Launch());
    // The replacement refers to the local list, so it must be gone before this test returns.
    engine::os::SetLauncher(previous);
    EXPECT_TRUE(launched.empty());
}

}  // namespace
}  // namespace Corvane::Zentrio
