#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/badges/Badge.h"
#include "platform/localization/CZTLocalizedText.h"
#include "platform/widgets/Panels.h"
#include "support/tween/TweenAlpha_ZT.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace Corvane::Zentrio {

// The overlay's main button with the user's initials; invisible and untouchable until it appears.
class ZentrioButton : public engine::Component {
public:
    static constexpr const char* kAppearState = "LoginButtonAppear";
    static constexpr const char* kDisappearState = "LoginButtonDisappear";

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<engine::Text> _initialsText;
    engine::Ref<support::TweenAlpha_ZT> _initialsTween;
    // The animator that plays the appear and disappear states; this object's when not set.
    engine::Ref<engine::Animator> animator;
    bool visible = false;

    void SetTouchable(bool touchable);
    void SetInitialsText(const std::string& text);
    void ShowInitials();
    void HideInitials();
    void PlayAppearAnimation();
    void PlayDisappearAnimation();

    void Start() override;

private:
    void PlayState(const char* state);
};

// A two-line banner: the main line always from a key, the sub line from a key or as literal text.
class ZTMessageBanner : public engine::Component {
public:
    engine::Ref<SimplePanel> thisPanel;
    engine::Ref<engine::Text> mainTextLabel;
    engine::Ref<engine::Text> subTextLabel;
    engine::Ref<CZTLocalizedText> main;
    engine::Ref<CZTLocalizedText> sub;
    // Seconds of game time an auto-hiding message stays.
    float showTime = 3.0f;
    // Told the banner's words each time a message is shown (the scene builder binds reading them aloud).
    std::function<void(const std::string&)> onShown;

    void ShowMessage(const std::string& mainTextKey, const std::string& subTextKey, bool autoHide,
                     bool useKeyForSub);
    void Hide();

private:
    engine::Routine HideAfterShowTime();
    engine::RoutineHandle autoHide_;
};

// What the badge popup tells the overlay when the player continues.
class IBadgePopupHost {
public:
    virtual ~IBadgePopupHost() = default;
    virtual void BadgePopupContinueButton_OnTap() = 0;
};

// The badge window.
class ZTBadgePopup : public engine::Component {
public:
    // The overlay; it implements IBadgePopupHost.
    engine::Ref<engine::Component> ZTManager;
    engine::Ref<SimplePanel> popupPanel;
    engine::Ref<engine::Image> badgeImage;
    engine::Ref<engine::Text> badgeTitleLabel;
    engine::Ref<engine::Text> badgeDescLabel;
    std::shared_ptr<Badge> currentBadge;
    bool lastBadgeWasOfflineMode = false;

    void ShowBadge(std::shared_ptr<Badge> newBadge, bool offline);
    // Confirms the badge as seen, unless it was shown offline, then tells the overlay.
    void ContinueButton_OnTap();
    void Hide();
};

// Opens the address in the system browser once a grown-up has passed the parent gate. Anything but an
// http(s) address is refused with a log line. Answers whether the gate was asked.
bool OpenAfterParentGate(const std::string& url);

// Opens its URL in the system browser, through the parent gate. pageTitle and zipCodeRedirect are carried
// for callers and do not change the address.
class OpenURL : public engine::Component {
public:
    std::string URL;
    std::string pageTitle;
    bool zipCodeRedirect = false;
    bool raw = false;

    // Answers whether the parent gate was asked (see OpenAfterParentGate).
    bool Launch();
};

}  // namespace Corvane::Zentrio
