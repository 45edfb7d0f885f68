/*
 * Runs the account overlay: main button, sign-in and menu panels, banner, badge popup, ads and
 * certificate windows. Start either signs in with stored tokens or goes straight to
 * InitialSceneLoad, the timed opening that brings in the button and banner; after an automatic
 * sign-in or a failed one, the response handlers start that opening instead. LateUpdate takes
 * button and banner away while something covers them. Widgets are held as Refs that may be empty,
 * so most steps check first. The flags suppressMainButton, restoreAfterCover_ and
 * showingMainButtonRoutine settle whether the button may show, and their order of change matters.
 */
#include "platform/overlay/ZentrioUIManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/badges/BadgeController.h"
#include "platform/client/EventManagerBase.h"
#include "platform/client/StoredTokens.h"
#include "platform/gateway/APIErrorMessages.h"
#include "platform/localization/CZTLocalizedText.h"
#include "platform/user/CurrentZentrian.h"
#include "platform/widgets/ParentGate.h"
#include "support/tween/TweenPosition_ZT.h"

namespace Corvane::Zentrio {

using engine::Log;

namespace {
constexpr const char* kEmailKey = "ZT_Email";

// One registered reason to hide the main button. It counts for as long as its owner exists.
struct Cover {
    engine::Ref<engine::GameObject> owner;
    std::function<bool()> covering;
};
// Built on first use and shared by all managers, so a cover can be registered before any overlay
// exists.
std::vector<Cover>& Covers() {
    static std::vector<Cover> covers;
    return covers;
}
}  // namespace

void ZentrioUIManager::HideMainButtonWhile(engine::Ref<engine::GameObject> owner,
                                           std::function<bool()> covering) {
    // There is no call to unregister: KeepClearOfCovers drops the entry once the owner is gone.
    Covers().push_back({std::move(owner), std::move(covering)});
}

// Compares the banner's resting rectangle, in screen pixels, with the visible elements of the
// other root canvases. Without a banner rectangle or a canvas of its own it answers false, and the
// banner stays.
bool ZentrioUIManager::BannerOverGame() const {
    const ZTMessageBanner* banner = messageBanner.get();
    auto* rect = banner != nullptr ? dynamic_cast<engine::RectTransform*>(&banner->transform()) : nullptr;
    engine::Canvas* mine = engine::RootCanvasOf(transform());
    if (rect == nullptr || mine == nullptr) return false;
    const int width = engine::Screen::width(), height = engine::Screen::height();
    engine::LayoutCanvases(width, height);
    // Where it comes to rest, not where its slide has got to.
    engine::Rect place = engine::ScreenBounds(*rect, *mine);
    if (const auto* slide =
            dynamic_cast<const support::TweenPosition_ZT*>(banner->thisPanel->showTween.get())) {
        const engine::Vector2 at = rect->anchoredPosition();
        // The distance left to slide is in canvas units and becomes pixels through scaleFactor. A
        // banner at y 200 sliding to -20 at scale 2 moves its rectangle by -440.
        place.x += (slide->to.x - at.x) * mine->scaleFactor;
        place.y += (slide->to.y - at.y) * mine->scaleFactor;
    }
    const float screen = static_cast<float>(width) * static_cast<float>(height);
    for (engine::Canvas* canvas : engine::RootCanvases()) {
        const std::string& canvasName = canvas->gameObject().name;
        if (canvas == mine ||
            std::find(ownCanvases.begin(), ownCanvases.end(), canvasName) != ownCanvases.end())
            continue;
        for (const engine::CanvasElement& element : engine::CollectElements(*canvas)) {
            // Group and graphic alpha multiply: 0.1 in both gives 0.01 and is skipped as
            // invisible, while 0.5 in both gives 0.25 and counts.
            if (element.groupAlpha * element.graphic->color.a <= 0.02f) continue;
            if (const auto* text = dynamic_cast<const engine::Text*>(element.graphic);
                text && text->text.empty())
                continue;
            const engine::Rect bounds = engine::ScreenBounds(*element.rect, *canvas);
            // Elements that nearly fill the screen do not count, or a backdrop would make every
            // banner an overlap. On a 1000 by 2000 screen the limit is 1,700,000 pixels, so one of
            // 1000 by 1800 is passed over and one of 1000 by 400 is tested.
            if (bounds.width * bounds.height >= 0.85f * screen) continue;
            // The comparisons are strict, so rectangles that merely share an edge do not overlap.
            if (place.x < bounds.x + bounds.width && bounds.x < place.x + place.width &&
                place.y < bounds.y + bounds.height && bounds.y < place.y + place.height)
                return true;
        }
    }
    return false;
}

void ZentrioUIManager::LateUpdate() {
    if (!survivor_) return;
    KeepClearOfCovers();
}

void ZentrioUIManager::KeepClearOfCovers() {
    // Entries of vanished owners go first, so that no covering function is called after the object
    // it may refer to is gone.
    std::erase_if(Covers(), [](const Cover& cover) { return !cover.owner; });
    bool covered = false;
    for (const Cover& cover : Covers()) covered = covered || (cover.covering && cover.covering());
    ZentrioButton* button = zentrioButton.get();
    if (button == nullptr) return;
    if (covered) {
        // Only a button that was visible is noted for restoring; one hidden for another reason
        // must not come back when the cover lifts.
        if (button->visible) {
            restoreAfterCover_ = true;
            button->PlayDisappearAnimation();
        }
        // A banner over the game while no panel of the overlay is open would cover the same screen.
        if (!AccountPanelShowing()) {
            if (ZTMessageBanner* banner = messageBanner.get();
                banner != nullptr && Showing(banner->thisPanel))
                banner->Hide();
        }
        return;
    }
    // Without a panel of its own open the banner is a passing word, and may not cover the game.
    if (ZTMessageBanner* banner = messageBanner.get();
        banner != nullptr && Showing(banner->thisPanel) && !AccountPanelShowing() && BannerOverGame())
        banner->Hide();
    if (!restoreAfterCover_) return;
    // The note is used up even when the button is suppressed, so ending the suppression later does
    // not bring the button back from here.
    restoreAfterCover_ = false;
    if (suppressMainButton) return;
    button->PlayAppearAnimation();
    if (WebComms::LoggedIn()) {
        button->SetInitialsText(CurrentZentrian::GetInitials());
        button->ShowInitials();
    }
}

void ZentrioUIManager::ShowPanel(const engine::Ref<SimplePanel>& panel) {
    if (SimplePanel* p = panel.get()) p->Show();
}

void ZentrioUIManager::HidePanel(const engine::Ref<SimplePanel>& panel) {
    if (SimplePanel* p = panel.get()) p->Hide();
}

void ZentrioUIManager::Awake() {
    // A duplicate leaves with survivor_ still false, which makes its Start, Update, LateUpdate and
    // OnDestroy return at once.
    if (!engine::KeepSingleInstance(*this)) return;
    survivor_ = true;
    webViewController = GetComponent<WebViewController>();
    WebComms::SetOverlay(this);
    if (DynamicAdManager* ads = adManager.get()) ads->host = ref<engine::Component>();
}

void ZentrioUIManager::OnDestroy() {
    // A duplicate going away must not clear the overlay pointer that the surviving manager gave to
    // WebComms.
    if (!survivor_) return;
    WebComms::SetOverlay(nullptr);
}

void ZentrioUIManager::Start() {
    if (!survivor_) return;
    WebComms::Init();
    GenerateUUID::Init();
    if (ZentrioButton* button = zentrioButton.get()) button->SetTouchable(false);

    bool signingIn = false;
    // Offline nothing could sign in, so the credential store is not even asked.
    if (inMainScene && WebComms::IsOnline()) {
        const StoredTokens tokens = StoredTokens::Load();
        autoLoginActive = false;
        // Both tokens are needed. While the request runs the opening is held back and the loading
        // cover stays up; OnSuccessfulAutoLogin or UnsuccessfulLogin starts the opening, which
        // then hides the cover.
        if (!tokens.accessToken.empty() && !tokens.refreshToken.empty() && !WebComms::LoggedIn()) {
            if (LoadingPanel* cover = mainOverlayLoadingPanel.get()) cover->Show();
            WebComms::accessToken = tokens.accessToken;
            WebComms::refreshToken = tokens.refreshToken;
            WebComms::RequestRefreshToken();
            autoLoginActive = true;
            signingIn = true;
        }
    }
    if (!signingIn) StartInitialSceneLoad();
    const bool online = WebComms::IsOnline();
    if (engine::GameObject* form = signInForm.get()) form->SetActive(online);
    if (engine::GameObject* note = accountsOfflineNote.get()) note->SetActive(!online);

    if (engine::InputField* field = emailField.get())
        field->SetTextWithoutNotify(engine::PlayerPrefs::GetString(kEmailKey, ""));

    BadgeController::CreateInstance();
    if (WebComms::LoggedIn()) EventManagerBase::ReadyToShowBadges();
    if (DynamicAdManager* ads = adManager.get()) ads->ShowMainMenuAds(2.0f);
}

void ZentrioUIManager::Update() {
    if (!survivor_) return;
    if (EventManagerBase::GetShouldShowBadges()) CheckForBadges();
    if (engine::Text* zip = zipDebugText.get()) zip->text = CurrentZentrian::GetZipCode();
}

void ZentrioUIManager::StartInitialSceneLoad() {
    // A failed sign-in can ask for the opening while one is still running. Stopping the old run
    // keeps two from working the same button and banner, and the delays begin anew.
    StopCoroutine(initialSceneLoad_);
    initialSceneLoad_ = StartCoroutine(InitialSceneLoad());
}

// The delays add up: with 1, 2 and 5 seconds the button appears at 1, the banner at 3, and the
// banner is hidden at 8 unless the sign-in or menu panel is open by then.
engine::Routine ZentrioUIManager::InitialSceneLoad() {
    showingMainButtonRoutine = true;
    co_await engine::WaitSeconds{delayBeforeShowingMainButton};
    if (LoadingPanel* cover = mainOverlayLoadingPanel.get()) cover->Hide();
    if (ZentrioButton* button = zentrioButton.get()) button->PlayAppearAnimation();
    co_await engine::WaitSeconds{delayBeforeShowingBanner};
    if (WebComms::LoggedIn()) {
        SetMessageBanner_LoggedIn();
    } else {
        Banner(helloKey, signInKey, true);
    }
    co_await engine::WaitSeconds{delayBeforeHidingBanner};
    if (!Showing(signInPanel) && !Showing(mainMenuPanel)) {
        if (ZTMessageBanner* banner = messageBanner.get()) banner->Hide();
    }
    // Cleared before HideMainButton below, which would otherwise stop this very coroutine.
    showingMainButtonRoutine = false;
    if (suppressMainButton) {
        HideMainButton();
        // HideMainButton sets the flag again, so the reset has to follow it. A request to hide
        // made before the opening is thereby served once and then forgotten.
        suppressMainButton = false;
    }
}

void ZentrioUIManager::Banner(const std::string& mainKey, const std::string& sub, bool useKeyForSub) {
    if (ZTMessageBanner* banner = messageBanner.get()) banner->ShowMessage(mainKey, sub, false, useKeyForSub);
}

std::string ZentrioUIManager::FullName() const {
    return CurrentZentrian::firstName + " " + CurrentZentrian::lastName;
}

void ZentrioUIManager::MainButton_OnTap() {
    HideSignInPrompt();
    HideLockedWarningPrompt();
    const bool signedIn = WebComms::LoggedIn();
    if (SimplePanel* panel = (signedIn ? mainMenuPanel : signInPanel).get()) panel->Toggle();
    // Read after the toggle: a tap that closed the panel ends in CloseOverlay, one that opened it
    // goes on to the banner.
    if (!Showing(signInPanel) && !Showing(mainMenuPanel)) {
        CloseOverlay();
        return;
    }
    if (signedIn) {
        Banner(welcomKey, FullName(), false);
    } else {
        Banner(helloKey, signInKey, true);
    }
    // Hiding the two prompts at the top lifted this fade, so it is darkened again last.
    DarkenOverlay();
}

void ZentrioUIManager::CloseOverlay() {
    HidePanel(signInPromptPopup);
    HidePanel(gameLockedWarningPopup);
    if (ZTBadgePopup* popup = badgePopup.get()) popup->Hide();
    HidePanel(signInPanel);
    HidePanel(mainMenuPanel);
    if (ZTMessageBanner* banner = messageBanner.get()) banner->Hide();
    if (ZTAdPopup* zoom = dynamicAdPopup.get()) zoom->Hide();
    HidePanel(locationPermissionWindow);
    HidePanel(locationServicesOffWindow);
    HidePanel(emailCertificateChickenbox);
    HidePanel(emailCertificateNotification);
    // In the main scene the button outlives the overlay unless it is suppressed; in other scenes
    // it leaves together with the overlay.
    if (!inMainScene || suppressMainButton) {
        if (ZentrioButton* button = zentrioButton.get()) button->PlayDisappearAnimation();
    }
    if (DynamicAdManager* ads = adManager.get()) ads->CloseFullscreenAds();
    UndarkenOverlay();
    if (OverlayFadeController* fade = windowFade.get()) fade->Undarken();
}

void ZentrioUIManager::CloseAdWindows() {
    const bool zoomOpen = dynamicAdPopup && Showing(dynamicAdPopup->popupPanel);
    DynamicAdManager* ads = adManager.get();
    // With no ad open this must change nothing, or the fade would be lifted from under another
    // window.
    if (!zoomOpen && (ads == nullptr || !ads->FullScreenAdIsActive())) return;
    if (ZTAdPopup* zoom = dynamicAdPopup.get()) zoom->Hide();
    if (ads != nullptr) ads->CloseFullscreenAds();
    // The badge popup and the account panels use the same fade, so it stays while one of them is
    // showing.
    if (!BadgePopupShowing() && !AccountPanelShowing()) UndarkenOverlay();
}

// Closes what lies over windowFade and lifts that fade. Unlike CloseOverlay it leaves the sign-in
// and menu panels, the banner and overlayFade as they are.
void ZentrioUIManager::WindowDarkener_OnTap() {
    HidePanel(signInPromptPopup);
    HidePanel(gameLockedWarningPopup);
    if (ZTBadgePopup* popup = badgePopup.get()) popup->Hide();
    HidePanel(emailCertificateChickenbox);
    HidePanel(emailCertificateNotification);
    if (DynamicAdManager* ads = adManager.get()) ads->CloseFullscreenAds();
    HidePanel(locationPermissionWindow);
    HidePanel(locationServicesOffWindow);
    if (OverlayFadeController* fade = windowFade.get()) fade->Undarken();
}

void ZentrioUIManager::LoginButton_OnTap() {
    // Offline the form is not shown; a sign-in could only fail.
    if (!WebComms::IsOnline()) return;
    loginLoading = true;
    // Marks this sign-in as made by hand, so HandleGetProfileResponse ends in OnSuccessfulLogin,
    // which opens the menu and saves the tokens.
    autoLoginActive = false;
    if (LoadingPanel* cover = signInLoadingPanel.get()) cover->Show();
    const std::string email = emailField ? emailField->text() : std::string();
    const std::string password = passwordField ? passwordField->text() : std::string();
    WebComms::BasicLogin(email, password);
    // Stored at the attempt, whatever its outcome, and put back into the form by the next Start.
    engine::PlayerPrefs::SetString(kEmailKey, email);
}

// A good answer is only half of the sign-in: it asks for the profile, and HandleGetProfileResponse
// finishes. Everything else becomes a message for UnsuccessfulLogin: status 503 reads "Login
// error: 503", status 200 with another response code gets that code's text, and status -1 reads
// "Unspecified error".
void ZentrioUIManager::HandleLoginRequestResponse(bool responseTimeout, int statusCode, int responseCode) {
    loginLoading = false;
    std::string message;
    if (responseTimeout) {
        message = "Timeout";
    } else if (statusCode == 200 && responseCode == 10500) {
        WebComms::GetProfile();
        return;
    } else if (statusCode == 200) {
        message = "Login Error: " + APIErrorMessages::GetErrorMessage(responseCode);
    } else if (statusCode != -1) {
        message = "Login error: " + std::to_string(statusCode);
    } else {
        message = "Unspecified error";
    }
    UnsuccessfulLogin(message);
    EventManagerBase::BadgeEventFailed();
}

void ZentrioUIManager::HandleGetProfileResponse(bool responseTimeout, int statusCode, int responseCode) {
    if (responseTimeout) {
        // Without this the "Signing in…" cover would stay over the form and the overlay would go on
        // thinking it is signing in.
        Log::Info("Timeout on GetProfile()");
        UnsuccessfulLogin("Couldn't get Profile. (Error code: -1)");
        return;
    }
    if (statusCode != 200) {
        UnsuccessfulLogin("Couldn't get Profile. (Error code: " + std::to_string(statusCode) + ")");
    } else if (responseCode != 10600) {
        UnsuccessfulLogin("Get Profile Error: " + APIErrorMessages::GetErrorMessage(responseCode));
    } else if (autoLoginActive) {
        OnSuccessfulAutoLogin();
    } else {
        OnSuccessfulLogin();
    }
}

void ZentrioUIManager::HandleRequestRefreshTokenResponse(bool responseTimeout, int statusCode,
                                                         int responseCode) {
    if (responseTimeout) {
        Log::Info("Timeout on RequestRefreshToken()");
    } else if (statusCode == 200) {
        // Success changes nothing here; loggingIn is left set for the later steps of the sign-in
        // to clear.
        if (responseCode == 10900) return;
        UnsuccessfulLogin("Error signing in! Try signing in manually.");
        return;
    }
    // Timeouts and statuses other than 200 meet here; a timeout is shown as code -1, a status of
    // 503 as 503.
    UnsuccessfulLogin("Couldn't log in. (Error code: " + std::to_string(responseTimeout ? -1 : statusCode) +
                      ")");
}

// Common end of failed logins, profile requests and token refreshes. It drops the stored tokens as
// well as the session, after a timeout too, so the next start does not try them again.
void ZentrioUIManager::UnsuccessfulLogin(const std::string& errorMessage) {
    Log::Info(errorMessage);
    StoredTokens::Clear();
    WebComms::ClearLogin();
    if (LoadingPanel* cover = signInLoadingPanel.get()) cover->Hide();
    if (ErrorPanel* error = signInErrorPanel.get()) error->Show(errorMessage);
    // After a failed automatic sign-in the opening has not run yet, and without it the main button
    // would not appear.
    StartInitialSceneLoad();
    WebComms::loggingIn = false;
}

void ZentrioUIManager::OnSuccessfulLogin() {
    SetMessageBanner_LoggedIn();
    if (LoadingPanel* cover = signInLoadingPanel.get()) cover->Hide();
    HidePanel(signInPanel);
    ShowPanel(mainMenuPanel);
    // Only the credential store keeps them; where it cannot, they live for this run only.
    StoredTokens::Save(WebComms::accessToken, WebComms::refreshToken);
    if (LoadingPanel* cover = mainOverlayLoadingPanel.get()) cover->Hide();
    if (engine::InputField* field = passwordField.get()) field->SetTextWithoutNotify("");
    EventManagerBase::ReadyToShowBadges();
    // Cleared before the event, because ShowMainButton refuses while it is set and a listener may
    // call it.
    WebComms::loggingIn = false;
    onLoginEvent.Invoke();
}

// Unlike a sign-in by hand this opens no panel and saves no tokens. The welcome comes later from
// InitialSceneLoad, which finds the user logged in when it reaches the banner.
void ZentrioUIManager::OnSuccessfulAutoLogin() {
    StartInitialSceneLoad();
    EventManagerBase::ReadyToShowBadges();
    WebComms::loggingIn = false;
    onLoginEvent.Invoke();
}

void ZentrioUIManager::SetMessageBanner_LoggedIn() {
    Banner(welcomKey, FullName(), false);
    if (engine::Text* label = playerNameLabel.get()) label->text = FullName();
    if (ZentrioButton* button = zentrioButton.get()) {
        button->SetInitialsText(CurrentZentrian::GetInitials());
        button->ShowInitials();
        if (!inMainScene) button->PlayAppearAnimation();
    }
}

void ZentrioUIManager::SignOutButton_OnTap() {
    // Start wants both tokens, so losing the access token is enough to prevent an automatic
    // sign-in next time.
    StoredTokens::ClearAccessToken();
    WebComms::BasicLogout();
    Banner(helloKey, signInKey, true);
    if (ZentrioButton* button = zentrioButton.get()) button->HideInitials();
    HidePanel(mainMenuPanel);
    ShowPanel(signInPanel);
    onLogoutEvent.Invoke();
}

void ZentrioUIManager::ShowSignInPrompt() {
    // With the flag cleared, the next tap on the darkness closes the overlay instead of bringing
    // this prompt up again.
    shownBronzeBadge = false;
    DarkenOverlay();
    ShowPanel(signInPromptPopup);
}

void ZentrioUIManager::HideSignInPrompt() {
    UndarkenOverlay();
    HidePanel(signInPromptPopup);
}

// The one showing per session is spent only when the prompt really appears; a call while logged in
// does not use it up.
void ZentrioUIManager::NagUserToSignUp() {
    if (WebComms::LoggedIn() || sawSignInPromptThisSession) return;
    ShowSignInPrompt();
    sawSignInPromptThisSession = true;
}

void ZentrioUIManager::ShowLockedWarningPrompt() {
    DarkenOverlay();
    ShowPanel(gameLockedWarningPopup);
}

void ZentrioUIManager::HideLockedWarningPrompt() {
    UndarkenOverlay();
    HidePanel(gameLockedWarningPopup);
}

void ZentrioUIManager::OpenSignInPanel() {
    // The prompts are hidden directly, not through HideSignInPrompt, so the fade stays dark behind
    // the panel that follows.
    HidePanel(signInPromptPopup);
    HidePanel(gameLockedWarningPopup);
    ShowPanel(signInPanel);
    if (ZentrioButton* button = zentrioButton.get()) button->PlayAppearAnimation();
}

void ZentrioUIManager::SignInPrompt_CreateAccountButton_OnTap() {
    // The gate may answer after the overlay is gone, so the callback holds a Ref and checks it
    // rather than keeping a bare pointer.
    const engine::Ref<ZentrioUIManager> self = this;
    ParentGate::Ask([self] {
        if (ZentrioUIManager* overlay = self.get()) overlay->OpenSignInPanel();
    });
}

void ZentrioUIManager::SignInPrompt_SignInButton_OnTap() {
    const engine::Ref<ZentrioUIManager> self = this;
    ParentGate::Ask([self] {
        if (ZentrioUIManager* overlay = self.get()) {
            overlay->OpenSignInPanel();
            overlay->Banner(helloKey, signInKey, true);
        }
    });
}

void ZentrioUIManager::CheckForBadges() {
    Log::Info("checking for badges");
    StartCoroutine(WaitAndShowBadge());
}

// Looks again each frame until neither the badges nor their data are being waited for. If there is
// no latest badge, nothing is shown.
engine::Routine ZentrioUIManager::WaitAndShowBadge() {
    while (BadgeController::loadingBadges || EventManagerBase::waitingForBadgeData)
        co_await engine::WaitNextFrame{};
    if (std::shared_ptr<Badge> badge = BadgeController::GetLatestBadge()) ShowBadge(std::move(badge), false);
}

void ZentrioUIManager::ShowBadge(std::shared_ptr<Badge> newBadge, bool offline) {
    DarkenOverlay();
    if (ZTBadgePopup* popup = badgePopup.get()) popup->ShowBadge(std::move(newBadge), offline);
}

// Goes on to the next queued badge, else to the sign-in prompt for a player who is not logged in.
// In both cases the fade stays for the coming window; otherwise it is lifted unless an account
// panel still needs it.
void ZentrioUIManager::BadgePopupContinueButton_OnTap() {
    if (ZTBadgePopup* popup = badgePopup.get()) popup->Hide();
    if (BadgeController::CheckForQueuedBadges()) {
        CheckForBadges();
    } else if (!WebComms::LoggedIn()) {
        ShowSignInPrompt();
    } else if (!AccountPanelShowing()) {
        UndarkenOverlay();
    }
}

void ZentrioUIManager::ShowOfflineBronzeBadge() {
    ShowBadge(std::make_shared<Badge>(bronzeBadgeTitle, bronzeBadgeDesc, bronzeBadgeTitle_sp,
                                      bronzeBadgeDesc_sp, bronzeBadgeSprite),
              true);
    shownBronzeBadge = true;
}

// After the offline bronze badge the first tap swaps the badge for the sign-in prompt, and the
// second closes the overlay. In all other cases one tap closes everything.
void ZentrioUIManager::Darkener_OnTap() {
    if (shownBronzeBadge) {
        if (ZTBadgePopup* popup = badgePopup.get()) popup->Hide();
        ShowSignInPrompt();
        shownBronzeBadge = false;
    } else {
        CloseOverlay();
    }
}

void ZentrioUIManager::EmailCertificate() {
    // Looks up the shared overlay itself, so callers need no reference to it; without an overlay
    // the call does nothing.
    ZentrioUIManager* overlay = engine::SingleInstance<ZentrioUIManager>();
    if (overlay == nullptr) return;
    if (WebComms::LoggedIn()) {
        overlay->ShowEmailCertificateChickenbox();
    } else {
        overlay->ShowSignInPrompt();
    }
}

void ZentrioUIManager::ShowEmailCertificateChickenbox() {
    if (OverlayFadeController* fade = windowFade.get()) fade->Darken();
    // Setting the key again rewrites the message, which puts the current address in place of the
    // one from an earlier showing.
    SetEmail();
    ShowPanel(emailCertificateChickenbox);
}

void ZentrioUIManager::HideEmailCertificateChickenbox() {
    if (OverlayFadeController* fade = windowFade.get()) fade->Undarken();
    HidePanel(emailCertificateChickenbox);
}

void ZentrioUIManager::SetEmail() {
    if (CZTLocalizedText* message = emailCertificateChickenboxMessage.get()) message->SetKey("Email1");
}

void ZentrioUIManager::SendEmailCertificateButton_OnClick() {
    const engine::Ref<ZentrioUIManager> self = this;
    ParentGate::Ask([self] {
        // The account data is read when the gate lets the request through, not at the tap, and the
        // mail is requested even if the overlay has gone by then.
        WebComms::SendCertificateEmail(CurrentZentrian::emailAddr, CurrentZentrian::firstName,
                                       CurrentZentrian::zid);
        // Only the question is hidden; windowFade stays dark for the notice that
        // EmailSentSuccessfully or EmailFailed shows.
        if (ZentrioUIManager* overlay = self.get()) HidePanel(overlay->emailCertificateChickenbox);
    });
}

void ZentrioUIManager::SendEmailCertificateButtonAll_OnClick() {
    const engine::Ref<ZentrioUIManager> self = this;
    ParentGate::Ask([self] {
        WebComms::SendCertificateEmailAll(CurrentZentrian::emailAddr, CurrentZentrian::firstName,
                                          CurrentZentrian::zid);
        if (ZentrioUIManager* overlay = self.get()) HidePanel(overlay->emailCertificateChickenbox);
    });
}

void ZentrioUIManager::EmailSentSuccessfully() {
    // Success and failure share one notice, so both pictures are set each time; otherwise the one
    // from an earlier result could remain.
    if (engine::GameObject* art = emailSuccessObject.get()) art->SetActive(true);
    if (engine::GameObject* art = emailFailObject.get()) art->SetActive(false);
    if (CZTLocalizedText* message = emailCertificateNotificationMessage.get()) message->SetKey("Email2");
    ShowPanel(emailCertificateNotification);
    HidePanel(emailCertificateChickenbox);
}

void ZentrioUIManager::EmailFailed() {
    if (engine::GameObject* art = emailSuccessObject.get()) art->SetActive(false);
    if (engine::GameObject* art = emailFailObject.get()) art->SetActive(true);
    // The notice must not go on saying the certificate is on its way.
    if (CZTLocalizedText* message = emailCertificateNotificationMessage.get()) message->SetKey("EmailFailed");
    ShowPanel(emailCertificateNotification);
    HidePanel(emailCertificateChickenbox);
}

void ZentrioUIManager::ShowLocationPermissionWindow() {
    if (OverlayFadeController* fade = windowFade.get()) fade->Darken();
    ShowPanel(locationPermissionWindow);
}

void ZentrioUIManager::ShowLocationServicesOffWindow() {
    if (OverlayFadeController* fade = windowFade.get()) fade->Darken();
    ShowPanel(locationServicesOffWindow);
}

void ZentrioUIManager::HideLocationServicesOffWindow() {
    HidePanel(locationServicesOffWindow);
    // Closes the rest of the overlay too, and that is what lifts windowFade again.
    CloseOverlay();
}

void ZentrioUIManager::ShowMainButton() {
    if (WebComms::loggingIn) return;
    StartCoroutine(ShowMainButtonRoutine());
}

engine::Routine ZentrioUIManager::ShowMainButtonRoutine() {
    if (ZentrioButton* button = zentrioButton.get()) button->PlayAppearAnimation();
    co_await engine::WaitRealSeconds{1.0f};
    if (WebComms::LoggedIn()) {
        if (ZentrioButton* button = zentrioButton.get()) {
            button->SetInitialsText(CurrentZentrian::GetInitials());
            button->ShowInitials();
        }
    }
    // Lifted only after the wait, so an overlay closed within that second still takes the button
    // away with it.
    suppressMainButton = false;
}

void ZentrioUIManager::HideMainButton() {
    Log::Info("HideMainButton()");
    if (showingMainButtonRoutine) {
        // Left running, the opening would bring the button and banner back after this call.
        StopCoroutine(initialSceneLoad_);
        showingMainButtonRoutine = false;
    }
    // The opening just stopped may not have reached the step that hides this cover, so it is done
    // here.
    if (LoadingPanel* cover = mainOverlayLoadingPanel.get()) cover->Hide();
    if (ZentrioButton* button = zentrioButton.get()) button->PlayDisappearAnimation();
    if (ZTMessageBanner* banner = messageBanner.get()) banner->Hide();
    suppressMainButton = true;
}

void ZentrioUIManager::SendAppOpenedEvent() {
    EventManagerBase::SendDataEvent("appOpened", {{"opened", "true"}});
}

// Works on overlayFade alone. The certificate and location windows darken windowFade, and lifting
// one fade leaves the other as it is.
void ZentrioUIManager::DarkenOverlay() {
    if (OverlayFadeController* fade = overlayFade.get()) fade->Darken();
}

void ZentrioUIManager::UndarkenOverlay() {
    if (OverlayFadeController* fade = overlayFade.get()) fade->Undarken();
}

bool ZentrioUIManager::BadgePopupShowing() const {
    return badgePopup && Showing(badgePopup->popupPanel);
}

bool ZentrioUIManager::AccountPanelShowing() const {
    return Showing(signInPanel) || Showing(mainMenuPanel);
}

}  // namespace Corvane::Zentrio
