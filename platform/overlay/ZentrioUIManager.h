#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "platform/ads/DynamicAdManager.h"
#include "platform/badges/Badge.h"
#include "platform/client/WebComms.h"
#include "platform/widgets/Panels.h"
#include "platform/widgets/Widgets.h"

namespace engine {
// Names suffice here because the class holds only Refs and a shared_ptr to these types; code that
// uses their members needs the full headers.
class GameObject;
class InputField;
class Text;
class Texture2D;
}  // namespace engine

namespace Corvane::Zentrio {

class CZTLocalizedText;

// Drives the account overlay drawn over the game: the main button, the banner, sign-in by password or
// from stored tokens, the signed-in menu, sign-out, the badge popups, the certificate e-mail and the
// answers of the platform client. One shared instance lives for the whole run; a later copy destroys
// its root.
class ZentrioUIManager : public engine::Component,
                         public IAccountOverlay,
                         public IBadgePopupHost,
                         public IAdHost {
public:
    // These are passed to the banner as keys, not as the words to show.
    static constexpr const char* welcomKey = "Welcome";
    static constexpr const char* helloKey = "Hello";
    static constexpr const char* signInKey = "SignIn?";
    static constexpr const char* profileQueryString = "?browser=plugin";

    // Settings.
    bool inMainScene = false;
    float delayBeforeShowingMainButton = 0.5f;
    float delayBeforeShowingBanner = 0.5f;
    float delayBeforeHidingBanner = 3.0f;
    engine::Ref<OverlayFadeController> overlayFade, windowFade;
    engine::Ref<LoadingPanel> mainOverlayLoadingPanel, signInLoadingPanel;
    engine::Ref<ErrorPanel> signInErrorPanel;
    engine::Ref<ZentrioButton> zentrioButton;
    engine::Ref<ZTMessageBanner> messageBanner;
    engine::Ref<SimplePanel> signInPanel, mainMenuPanel, signInPromptPopup, gameLockedWarningPopup,
        locationPermissionWindow, locationServicesOffWindow, emailCertificateChickenbox,
        emailCertificateNotification;
    engine::Ref<CZTLocalizedText> emailCertificateChickenboxMessage, emailCertificateNotificationMessage;
    engine::Ref<engine::GameObject> emailSuccessObject, emailFailObject;
    engine::Ref<ZTAdPopup> dynamicAdPopup;
    engine::Ref<ZTBadgePopup> badgePopup;
    engine::Ref<engine::InputField> emailField, passwordField;
    std::string bronzeBadgeTitle, bronzeBadgeDesc, bronzeBadgeTitle_sp, bronzeBadgeDesc_sp;
    std::shared_ptr<engine::Texture2D> bronzeBadgeSprite;
    engine::Ref<engine::Text> zipDebugText;
    // The sign-in panel's form, and the note that takes its place where there is no platform to sign in to.
    engine::Ref<engine::GameObject> signInForm, accountsOfflineNote;
    // The signed-in menu's name line (first and last name).
    engine::Ref<engine::Text> playerNameLabel;
    engine::Ref<DynamicAdManager> adManager;
    // Root canvases (by name) that belong with the overlay, such as its ads': not the game's screen.
    std::vector<std::string> ownCanvases;
    // The login event fires after a typed or a token sign-in, once loggingIn is cleared; the
    // logout event fires after the sign-in panel has replaced the menu.
    engine::Event<> onLoginEvent, onLogoutEvent;

    // Run-time state.
    bool sawSignInPromptThisSession = false;
    bool loginLoading = false;
    // True from a token refresh begun in Start until the next typed login; it selects the success
    // method when the profile arrives.
    bool autoLoginActive = false;
    // True while the intro runs, which tells HideMainButton that there is a routine to stop.
    bool showingMainButtonRoutine = false;
    bool shownBronzeBadge = false;
    // Carries a hide request across a later intro and makes CloseOverlay send the button away even
    // in the main scene.
    bool suppressMainButton = false;
    engine::Ref<WebViewController> webViewController;

    // What a host scene's e-mail button calls: the confirmation box when signed in, the sign-up prompt
    // when not. Nothing without an overlay.
    static void EmailCertificate();
    // A host scene's screen that the main button must not sit on (a title card, a how-to slide, the win
    // panel, the end scene): while `covering` answers true the button and a banner of its own are put
    // away, and the button comes back afterwards. Forgotten once `owner` is gone.
    static void HideMainButtonWhile(engine::Ref<engine::GameObject> owner, std::function<bool()> covering);

    void MainButton_OnTap();
    void LoginButton_OnTap();
    void SignOutButton_OnTap();
    void NagUserToSignUp();
    void ShowSignInPrompt();
    void HideSignInPrompt();
    void ShowLockedWarningPrompt();
    void HideLockedWarningPrompt();
    void SignInPrompt_SignInButton_OnTap();
    void SignInPrompt_CreateAccountButton_OnTap();
    void SignInPanel_CreateAccountButton_OnTap() {}
    void ForgotPasswordButton_OnTap() {}
    void ProfileButton_OnTap() {}
    void BadgeButton_OnTap() {}
    void ArcadeButton_OnTap() {}
    void CheckForBadges();
    void ShowBadge(std::shared_ptr<Badge> newBadge, bool offline);
    void BadgePopupContinueButton_OnTap() override;
    void ShowOfflineBronzeBadge();
    void ShowEmailCertificateChickenbox();
    void HideEmailCertificateChickenbox();
    void SetEmail();
    void SendEmailCertificateButton_OnClick();
    void SendEmailCertificateButtonAll_OnClick();
    void EmailSentSuccessfully() override;
    void EmailFailed() override;
    void ShowLocationPermissionWindow();
    void LocationPermissionAllow_OnTap() { CloseOverlay(); }
    void LocationPermissionDeny_OnTap() { CloseOverlay(); }
    void ShowLocationServicesOffWindow();
    void HideLocationServicesOffWindow();
    void Darkener_OnTap();
    void WindowDarkener_OnTap();
    void ShowMainButton();
    void HideMainButton();
    void SendAppOpenedEvent();
    void CloseOverlay();
    // Closes the zoom window and the full-screen ads (a scene where ads may not show has come).
    void CloseAdWindows();

    // In these three handlers the status counts only when there was no timeout, and responseCode
    // only under status 200.
    void HandleLoginRequestResponse(bool responseTimeout, int statusCode, int responseCode) override;
    void HandleGetProfileResponse(bool responseTimeout, int statusCode, int responseCode) override;
    void HandleRequestRefreshTokenResponse(bool responseTimeout, int statusCode, int responseCode) override;
    void OnSuccessfulLogin();
    void OnSuccessfulAutoLogin();
    void UnsuccessfulLogin(const std::string& errorMessage);
    void SetMessageBanner_LoggedIn();

    // IAdHost.
    void DarkenOverlay() override;
    void UndarkenOverlay() override;
    bool BadgePopupShowing() const override;
    bool AccountPanelShowing() const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static bool Showing(const engine::Ref<SimplePanel>& panel) { return panel && panel->showing; }
    static void ShowPanel(const engine::Ref<SimplePanel>& panel);
    static void HidePanel(const engine::Ref<SimplePanel>& panel);
    void StartInitialSceneLoad();
    void OpenSignInPanel();
    void Banner(const std::string& mainKey, const std::string& sub, bool useKeyForSub);
    std::string FullName() const;
    engine::Routine InitialSceneLoad();
    engine::Routine WaitAndShowBadge();
    engine::Routine ShowMainButtonRoutine();

    // After the routines of the frame, so a button that one of them brings on never shows over a cover.
    void KeepClearOfCovers();
    // Whether the banner, where it shows, lies over anything the game's canvases draw (leaving out what
    // fills the screen: backdrops, faders, darkeners).
    bool BannerOverGame() const;

    engine::RoutineHandle initialSceneLoad_;
    bool survivor_ = false;
    bool restoreAfterCover_ = false;
};

}  // namespace Corvane::Zentrio
