// The account overlay as the game builds it: its answers to the platform client, sign-in from stored
// tokens, the sign-up prompt, the badge queue and the two darkeners.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/storage/CredentialStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "platform/badges/BadgeController.h"
#include "platform/client/EventManagerBase.h"
#include "platform/client/StoredTokens.h"
#include "platform/gateway/AWSWrapper.h"
#include "platform/localization/CZTLocalizationManager.h"
#include "platform/user/CurrentZentrian.h"
#include "tests/common/DevServer.h"
#include "tests/engine/net/LocalHttpServer.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/platform/OverlayFixture.h"

namespace Corvane::Zentrio {
namespace {

using testing::OverlayFixture;

// Adds readers of the error panel and a way to be configured for a platform that never answers, so
// that the tests below can drive the overlay's handlers and buttons directly.
class OverlayTest : public OverlayFixture {
protected:
    // The panel counts as showing when its canvas group takes raycasts, that is, when it really
    // covers what lies under it. A missing panel or canvas group reads as not showing instead of
    // crashing the test.
    static bool ErrorShowing() {
        const ErrorPanel* error = ui()->signInErrorPanel.get();
        return error != nullptr && error->canvasGroup && error->canvasGroup->blocksRaycasts;
    }
    static std::string ErrorText() { return TextOf("ErrorMessage"); }
    // Online towards a port where nothing answers.
    static void GoOnlineTowardsNothing() {
        // The tests call this before Open, so the overlay already finds a platform address when it
        // starts and offers the sign-in form. The port is unused, so a request sent there cannot
        // be answered.
        WebComms::Configure(
            {"http://127.0.0.1:" + std::to_string(engine::net::testing::UnusedLocalPort()) + "/platform", "k",
             "", ""});
    }
};

// Selects which of the overlay's three answer handlers a table row is fed to.
enum class Answer { Login, Profile, Refresh };

// The middle three fields go to the handler unchanged. A status of -1 stands for no HTTP answer,
// with or without a timeout; a code other than 0 comes with status 200, when the server answered
// but may still have refused.
struct AnswerCase {
    Answer answer;
    bool timeout;
    int status;
    int code;
    // Empty: no failure is shown.
    std::string shown;
};

// The handlers are called directly, with no server behind them. One overlay runs through the whole
// table, so each round first rebuilds the state of a sign-in under way.
TEST_F(OverlayTest, EachSignInAnswerShowsItsFailureAndForgetsTheTokens) {
    Open();
    // A result code chooses a sentence of its own, while a bare HTTP status is put into the text:
    // Login with 500 gives "Login error: 500". Only the login has a separate "Timeout" text; the
    // profile and refresh rows print the -1 instead.
    const std::vector<AnswerCase> cases = {
        {Answer::Login, true, -1, 0, "Timeout"},
        {Answer::Login, false, 200, 10503, "Login Error: Invalid email address"},
        {Answer::Login, false, 500, 0, "Login error: 500"},
        {Answer::Login, false, -1, 0, "Unspecified error"},
        {Answer::Profile, false, 200, 10601, "Get Profile Error: Missing required arguments"},
        {Answer::Profile, false, 404, 0, "Couldn't get Profile. (Error code: 404)"},
        {Answer::Profile, true, -1, 0, "Couldn't get Profile. (Error code: -1)"},
        {Answer::Refresh, false, 200, 10904, "Error signing in! Try signing in manually."},
        {Answer::Refresh, true, -1, 0, "Couldn't log in. (Error code: -1)"},
        {Answer::Refresh, false, 503, 0, "Couldn't log in. (Error code: 503)"},
        {Answer::Refresh, false, 200, 10900, ""},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.shown.empty() ? "no failure, status " + std::to_string(c.status) : c.shown);
        // Without this the panel left open by the previous row would let the next row pass.
        ui()->signInErrorPanel->Hide();
        // The stored pair and the client's own token start out filled, so finding them empty
        // afterwards proves that the handler erased them.
        StoredTokens::Save("old-access", "old-refresh");
        WebComms::accessToken = "old-access";
        WebComms::loggingIn = true;
        // The capture lives for one round, so the message found in it below must come from this
        // row and not from an earlier one.
        engine::ScopedLogCapture log;
        switch (c.answer) {
            case Answer::Login:
                ui()->HandleLoginRequestResponse(c.timeout, c.status, c.code);
                break;
            case Answer::Profile:
                ui()->HandleGetProfileResponse(c.timeout, c.status, c.code);
                break;
            case Answer::Refresh:
                ui()->HandleRequestRefreshTokenResponse(c.timeout, c.status, c.code);
                break;
        }
        // The one row without a text is the refresh that succeeds (10900). It must leave the
        // stored refresh token alone, as the next start signs in with it.
        if (c.shown.empty()) {
            EXPECT_FALSE(ErrorShowing());
            EXPECT_EQ(StoredTokens::Load().refreshToken, "old-refresh");
            continue;
        }
        EXPECT_TRUE(ErrorShowing());
        EXPECT_EQ(ErrorText(), c.shown);
        EXPECT_TRUE(log.Contains(c.shown));
        // Every failure in the table drops the stored pair as well as the token in memory, so a
        // later start does not try the same tokens again.
        EXPECT_EQ(StoredTokens::Load().accessToken, "");
        EXPECT_EQ(StoredTokens::Load().refreshToken, "");
        EXPECT_EQ(WebComms::accessToken, "");
        EXPECT_FALSE(WebComms::loggingIn);
    }
}

TEST_F(OverlayTest, AProfileRequestThatTimesOutLowersTheCoverAndEndsTheSignIn) {
    // The order matters: configured before Open, the overlay shows its form, and the login tap
    // then really starts a sign-in that raises the loading cover.
    GoOnlineTowardsNothing();
    Open();
    ui()->MainButton_OnTap();
    ui()->LoginButton_OnTap();
    // Checked first, because the later expectation that the cover is down would mean nothing if it
    // had never been up.
    ASSERT_TRUE(ui()->signInLoadingPanel->canvasGroup->blocksRaycasts);
    engine::ScopedLogCapture log;
    // No frame runs between the tap and this call, so the failure of the real login request cannot
    // arrive first and lower the cover in its place.
    ui()->HandleGetProfileResponse(true, -1, 0);
    EXPECT_TRUE(log.Contains("Timeout on GetProfile()"));
    EXPECT_TRUE(ErrorShowing());
    EXPECT_FALSE(ui()->signInLoadingPanel->canvasGroup->blocksRaycasts);
    EXPECT_FALSE(WebComms::loggingIn);
}

// A server that signs in at once and then never answers the profile in time.
TEST_F(OverlayTest, AProfileThatNeverComesEndsTheSignInWithAnError) {
    engine::net::testing::LocalHttpServer server;
    // One route answers each POST with the same successful login body, so the client gets tokens
    // and goes on to ask for the profile. Just that path is delayed.
    server.routes().Post(R"(/.*)", [](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/zentrians/getprofile")
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        response.set_content(R"({"code":10500,"data":{"accessToken":"a","refreshToken":"r"}})",
                             "application/json");
    });
    server.Start();
    WebComms::Configure({"http://127.0.0.1:" + std::to_string(server.port()), "k", "", ""});
    // The limit lies between the two answers: the login comes at once, well within 0.3 seconds,
    // while the profile takes 0.7 and so runs into the timeout.
    AWSWrapper::timeOut = 0.3f;
    Open();
    ui()->MainButton_OnTap();
    ui()->LoginButton_OnTap();
    // Frames have to run for the transfers to make progress, so the test waits in real time rather
    // than for a fixed number of frames.
    ASSERT_TRUE(RunUntil([] { return ErrorShowing(); }));
    EXPECT_EQ(ErrorText(), "Couldn't get Profile. (Error code: -1)");
    EXPECT_FALSE(ui()->signInLoadingPanel->canvasGroup->blocksRaycasts) << "no cover left over the form";
    EXPECT_FALSE(WebComms::loggingIn);
    // The login itself succeeded and handed out tokens, yet without a profile the player must not
    // count as signed in.
    EXPECT_FALSE(WebComms::LoggedIn());
}

// Nothing is configured here, which is what makes the overlay swap the form for the note. The
// panel itself still opens.
TEST_F(OverlayTest, WithoutAPlatformTheSignInPanelSaysAccountsAreNotAvailableInBothLanguages) {
    Open();
    ui()->MainButton_OnTap();
    ASSERT_TRUE(Shows(ui()->signInPanel));
    EXPECT_FALSE(ui()->signInForm->activeSelf());
    ASSERT_TRUE(ui()->accountsOfflineNote->activeSelf());
    EXPECT_EQ(TextOf("AccountsOfflineNote"), "Accounts are not available on this device.");
    // Language 1 is Spanish and 0 English. No frame runs before the text is read again, so the
    // change must reach a label already on screen at once.
    engine::SingleInstance<CZTLocalizationManager>()->SetGameLanguage(1);
    EXPECT_EQ(TextOf("AccountsOfflineNote"), "Las cuentas no están disponibles en este dispositivo.");
    engine::SingleInstance<CZTLocalizationManager>()->SetGameLanguage(0);
    // Not even the enter key of a hidden form starts a sign-in that could only time out.
    ui()->LoginButton_OnTap();
    EXPECT_FALSE(ErrorShowing());
    // The hash of the login request is still empty, which shows that no request was made at all,
    // not merely that none has failed yet.
    EXPECT_TRUE(WebComms::authHash.empty());
}

// The counterpart of the test above: having an address is enough for the form to appear, even
// though nothing answers there.
TEST_F(OverlayTest, OnlineTheSignInPanelShowsTheForm) {
    GoOnlineTowardsNothing();
    Open();
    EXPECT_TRUE(ui()->signInForm->activeSelf());
    EXPECT_FALSE(ui()->accountsOfflineNote->activeSelf());
}

TEST_F(OverlayTest, OnlyAStoredPairOfTokensSignsInAtStart) {
    // Stored before Open, because the overlay looks for its tokens when it starts. Just the access
    // half of the pair is there.
    engine::CredentialStore::Set("accessToken", "lonely-access");
    // Online, so that only the missing token stops the sign-in.
    GoOnlineTowardsNothing();
    Open();
    EXPECT_TRUE(WebComms::refreshHash.empty()) << "no refresh without a refresh token";
    // The start-up routine takes some time to bring up the main button, so the game has to run on
    // before it can be checked. With no sign-in to wait for, the button must still come.
    RunSeconds(1.5);
    EXPECT_TRUE(ui()->zentrioButton->visible) << "the start-up routine shows the main button";
}

// Two separate conditions hold the prompt back, a flag for this run and being signed in, and each
// half of the test leaves just one of them in force.
TEST_F(OverlayTest, TheSignUpPromptComesOncePerRunAndNeverWhenSignedIn) {
    Open();
    ui()->NagUserToSignUp();
    EXPECT_TRUE(Shows(ui()->signInPromptPopup));
    // Hiding the prompt does not clear the flag, so the second request shows nothing.
    ui()->HideSignInPrompt();
    ui()->NagUserToSignUp();
    EXPECT_FALSE(Shows(ui()->signInPromptPopup));

    // Clearing the flag by hand makes the sign-in the sole reason left for the prompt to stay
    // away.
    ui()->sawSignInPromptThisSession = false;
    // Token and player id are set together to make the client look signed in without a server.
    WebComms::accessToken = "a";
    CurrentZentrian::zid = "z1";
    ui()->NagUserToSignUp();
    EXPECT_FALSE(Shows(ui()->signInPromptPopup));
}

TEST_F(OverlayTest, BadgesShowOldestFirstAndTheLastLeadsASignedOutPlayerToTheSignUpPrompt) {
    Open();
    // Two badges are queued without a picture or a server. The order of these calls is the order
    // in which they must be shown.
    BadgeController::AddNewBadge("First", "d1", "Primera", "d1", "");
    BadgeController::AddNewBadge("Second", "d2", "Segunda", "d2", "");
    // Set by hand as though the platform had answered, because the overlay holds badges back while
    // that answer is awaited.
    EventManagerBase::waitingForBadgeData = false;
    RunFrames(2);
    ui()->CheckForBadges();
    RunFrames(2);
    EXPECT_TRUE(Shows(ui()->badgePopup->popupPanel));
    EXPECT_EQ(TextOf("BadgeTitle"), "First");
    // Continue is what moves the queue on: it finishes the badge on show and brings up the next,
    // or closes the popup after the last.
    ui()->badgePopup->ContinueButton_OnTap();
    RunFrames(2);
    EXPECT_EQ(TextOf("BadgeTitle"), "Second");
    EXPECT_TRUE(Shows(ui()->badgePopup->popupPanel));
    ui()->badgePopup->ContinueButton_OnTap();
    RunFrames(2);
    EXPECT_FALSE(Shows(ui()->badgePopup->popupPanel));
    // Both badges have left the queue, so a later check would not show them a second time.
    EXPECT_FALSE(BadgeController::CheckForQueuedBadges());
    // The prompt can follow here because nobody is signed in and it has not been shown yet in this
    // run.
    EXPECT_TRUE(Shows(ui()->signInPromptPopup));
}

// The same button opens and closes. Panel, banner and darkener must change together, since a
// darkener left behind would go on swallowing taps meant for the game.
TEST_F(OverlayTest, TheMainButtonOpensThePanelThenClosesTheWholeOverlay) {
    Open();
    ui()->MainButton_OnTap();
    EXPECT_TRUE(Shows(ui()->signInPanel));
    EXPECT_TRUE(Shows(ui()->messageBanner->thisPanel));
    EXPECT_TRUE(ui()->overlayFade->canvasGroup->blocksRaycasts);
    ui()->MainButton_OnTap();
    EXPECT_FALSE(Shows(ui()->signInPanel));
    EXPECT_FALSE(Shows(ui()->messageBanner->thisPanel));
    EXPECT_FALSE(ui()->overlayFade->canvasGroup->blocksRaycasts);
}

// What is open before a tap on a darkener, and what is open after it.
struct DarkenerCase {
    const char* name;
    // True taps the darkener behind a window, false the one behind the whole overlay.
    bool windowDarkener;
    // What the test opens before the tap.
    bool bronzeBadge, signInPanel, certificateBox;
    // What must show once the tap is handled; the last field is the overlay's own darkener.
    bool badgeAfter, promptAfter, signInPanelAfter, certificateBoxAfter, darkAfter;
};

TEST_F(OverlayTest, DarkenerTaps) {
    // Each row reads as name, darkener tapped, three things opened, then five results. In the last
    // row the box closes over an open panel, so signInPanelAfter and darkAfter stay true.
    const std::vector<DarkenerCase> cases = {
        {"offline bronze badge: the sign-up prompt takes its place", false, true, false, false,  //
         false, true, false, false, true},
        {"open sign-in panel: everything closes", false, false, true, false,  //
         false, false, false, false, false},
        {"window darkener: the box closes, the panel stays", true, false, true, true,  //
         false, false, true, false, true},
    };
    Open();
    for (const DarkenerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one overlay, so whatever the previous one left open is closed first.
        ui()->CloseOverlay();
        // The panel is opened before the box, so that the box lies over it as in the game.
        if (c.signInPanel) ui()->MainButton_OnTap();
        if (c.bronzeBadge) ui()->ShowOfflineBronzeBadge();
        if (c.certificateBox) ui()->ShowEmailCertificateChickenbox();
        if (c.windowDarkener) {
            ui()->WindowDarkener_OnTap();
        } else {
            ui()->Darkener_OnTap();
        }
        EXPECT_EQ(Shows(ui()->badgePopup->popupPanel), c.badgeAfter);
        EXPECT_EQ(Shows(ui()->signInPromptPopup), c.promptAfter);
        EXPECT_EQ(Shows(ui()->signInPanel), c.signInPanelAfter);
        EXPECT_EQ(Shows(ui()->emailCertificateChickenbox), c.certificateBoxAfter);
        EXPECT_EQ(ui()->overlayFade->canvasGroup->blocksRaycasts, c.darkAfter);
        // The window darkener must be down after each case, also after the one that had raised a
        // box.
        EXPECT_FALSE(ui()->windowFade->canvasGroup->blocksRaycasts);
    }
}

TEST_F(OverlayTest, ALaterSceneKeepsTheOneOverlay) {
    Open();
    ZentrioUIManager* first = ui();
    // The second scene brings an overlay of its own; the frames after the load give that copy time
    // to notice the first and go.
    ASSERT_TRUE(Runtime().LoadSceneNow("Elsewhere"));
    RunFrames(2);
    EXPECT_EQ(ui(), first);
    int overlays = 0;
    // The kept overlay does not belong to the newly loaded scene, so the count of its roots by
    // that name must be 0 and not 1.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        overlays += root->name == "ZentrioOverlay";
    EXPECT_EQ(overlays, 0) << "the scene's own copy has gone";
    // The surviving overlay's button can still be found by name although it lies outside the
    // active scene's roots.
    EXPECT_NE(engine::GameObject::Find("ZentrioButton"), nullptr);
}

// Against zentrio-devserver: a password sign-in keeps the tokens; the next start signs in with them even
// after the access token has expired.
class OverlaySignInTest : public OverlayTest {
protected:
    // Runs before Open, so that the overlay finds the server's address when it starts.
    void StartServer() {
        // The file has to exist before the server is started, since the server is given its path
        // as an argument.
        engine::testing::WriteFile(accounts,
                                   R"([{"email":"ana@example.com","password":"pw","firstName":"Ana",)"
                                   R"("lastName":"Lopez","zid":"z42","zip":"90210","badges":[]}])");
        // Access tokens last one second here, so the test can outwait them; the refresh token must
        // still work after that.
        server = std::make_unique<testtools::DevServer>(std::vector<std::string>{
            "--accounts", accounts.string(), "--platform-key", kKey, "--token-ttl", "1"});
        ASSERT_TRUE(server->ok());
        WebComms::Configure({server->Url("/platform"), kKey, "", ""});
    }
    static constexpr const char* kKey = "overlay-test-key-0123456789abcdef";
    // The order of these members matters: the path is built from the folder, and the server,
    // declared last, is destroyed before the folder it reads from.
    engine::testing::TempDirectory files;
    std::filesystem::path accounts = files.path() / "accounts.json";
    std::unique_ptr<testtools::DevServer> server;
};

TEST_F(OverlaySignInTest, PasswordSignInKeepsTheTokensAndTheNextStartUsesThemAfterTheyExpire) {
    StartServer();
    Open();
    ui()->MainButton_OnTap();
    ui()->emailField->SetText("ana@example.com");
    ui()->passwordField->SetText("pw");
    ui()->LoginButton_OnTap();
    // No frame has run since the tap, so the login answer cannot have been handled yet.
    EXPECT_EQ(StoredTokens::Load().accessToken, "") << "nothing is kept before the sign-in completes";
    // The menu panel opens at the end of the chain, so name, initials and stored tokens can be
    // read from here on.
    ASSERT_TRUE(RunUntil([] { return Shows(ui()->mainMenuPanel); }));
    EXPECT_EQ(TextOf("InitialsText"), "AL");
    EXPECT_EQ(TextOf("PlayerName"), "Ana Lopez");
    EXPECT_EQ(ui()->passwordField->text(), "");
    // A copy, kept to compare with what is stored after the second start.
    const StoredTokens kept = StoredTokens::Load();
    EXPECT_EQ(kept.accessToken, WebComms::accessToken);
    EXPECT_FALSE(kept.refreshToken.empty());

    // A new run: the client forgets everything, the stored pair stays.
    engine::GameObject* overlayRoot = engine::GameObject::Find("ZentrioOverlay");
    // Destroyed at once and not at the end of a frame, so that the scene loaded below builds a new
    // overlay instead of giving way to the old one.
    engine::DestroyImmediate(overlayRoot);
    ResetStatics();
    // The reset also dropped the address and key, so they are given again before the overlay
    // starts.
    WebComms::Configure({server->Url("/platform"), kKey, "", ""});
    // Longer than the one-second life of the access token, so the stored pair can sign in through
    // a refresh alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    ASSERT_TRUE(Runtime().LoadSceneNow("Start"));
    // A single frame: enough for the overlay to start, and early enough to see the automatic
    // sign-in still under way.
    RunFrames(1);
    ASSERT_TRUE(engine::SingleInstance<ZentrioUIManager>());
    EXPECT_TRUE(ui()->autoLoginActive);
    // The initials are awaited too, because they appear once the profile has been shown and not
    // merely received.
    ASSERT_TRUE(RunUntil([] { return WebComms::LoggedIn() && TextOf("InitialsText") == "AL"; }));
    EXPECT_TRUE(ui()->zentrioButton->visible);
    EXPECT_EQ(TextOf("MainText"), "Welcome back!");
    EXPECT_FALSE(Shows(ui()->mainMenuPanel)) << "a sign-in from tokens opens no panel";
    EXPECT_EQ(StoredTokens::Load().refreshToken, kept.refreshToken);
}

}  // namespace
}  // namespace Corvane::Zentrio
