/*
 * Runs the account button, the message banner and the badge popup, and sends web links through the
 * parent gate. References are tested before use, so a missing part leaves out its own step and the
 * rest goes on. The popup passes its Continue tap on to its host, and a web address is opened only
 * from the callback given to ParentGate::Ask.
 */
#include "platform/widgets/Widgets.h"

#include "engine/anim/Animator.h"
#include "engine/core/SingleInstance.h"
#include "engine/os/Desktop.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/badges/BadgeController.h"
#include "platform/localization/CZTLocalizationManager.h"
#include "platform/widgets/ParentGate.h"

namespace Corvane::Zentrio {

void ZentrioButton::Start() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

void ZentrioButton::SetTouchable(bool touchable) {
    if (engine::Button* button = _button.get()) button->SetInteractable(touchable);
    if (engine::Image* image = _buttonImage.get()) image->raycastTarget = touchable;
}

void ZentrioButton::SetInitialsText(const std::string& text) {
    if (engine::Text* label = _initialsText.get()) label->text = text;
}

void ZentrioButton::ShowInitials() {
    if (_initialsTween) _initialsTween->Play(true);
}

void ZentrioButton::HideInitials() {
    if (_initialsTween) _initialsTween->Play(false);
}

void ZentrioButton::PlayState(const char* state) {
    // Looked up here as well as in Start, so a state played before Start can still find its
    // animator.
    if (!animator) animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.get()) a->Play(state);
}

void ZentrioButton::PlayAppearAnimation() {
    // A repeated call replays nothing but still makes the button touchable. Initials hidden by a
    // disappearance do not come back here; that takes ShowInitials.
    if (!visible) PlayState(kAppearState);
    visible = true;
    SetTouchable(true);
}

void ZentrioButton::PlayDisappearAnimation() {
    if (visible) {
        PlayState(kDisappearState);
        HideInitials();
    }
    visible = false;
    SetTouchable(false);
}

// The main text is always a key. The sub text is a key only with useKeyForSub; otherwise it goes
// into the label as written.
void ZTMessageBanner::ShowMessage(const std::string& mainTextKey, const std::string& subTextKey,
                                  bool autoHide, bool useKeyForSub) {
    if (main) main->SetKey(mainTextKey);
    if (useKeyForSub) {
        if (sub) {
            sub->suppress = false;
            sub->SetKey(subTextKey);
        }
    } else {
        if (sub) sub->suppress = true;
        if (engine::Text* label = subTextLabel.get()) label->text = subTextKey;
    }
    if (thisPanel) thisPanel->Show();
    if (onShown) {
        // Reads the labels, not the arguments, since those may be keys: labels "Hello" and "Ana"
        // give "Hello Ana".
        const engine::Text* top = mainTextLabel.get();
        const engine::Text* bottom = subTextLabel.get();
        onShown((top ? top->text : std::string()) + (top && bottom ? " " : "") +
                (bottom ? bottom->text : std::string()));
    }
    // A newer message restarts the count, so an older auto-hide cannot cut it short.
    StopCoroutine(autoHide_);
    // Without autoHide the message stays until Hide or a later auto-hiding message, as any earlier
    // count has just been stopped.
    if (autoHide) autoHide_ = StartCoroutine(HideAfterShowTime());
}

engine::Routine ZTMessageBanner::HideAfterShowTime() {
    co_await engine::WaitSeconds{showTime};
    if (thisPanel) thisPanel->Hide();
}

void ZTMessageBanner::Hide() {
    if (thisPanel) thisPanel->Hide();
}

void ZTBadgePopup::ShowBadge(std::shared_ptr<Badge> newBadge, bool offline) {
    currentBadge = std::move(newBadge);
    if (engine::Image* image = badgeImage.get()) {
        const bool pictured = currentBadge != nullptr && currentBadge->image != nullptr;
        image->sprite = pictured ? engine::Sprite::FromTexture(currentBadge->image) : nullptr;
        // An image without a sprite draws a plain white square; no picture shows nothing.
        image->SetEnabled(pictured);
    }
    const CZTLocalizationManager* localization = engine::SingleInstance<CZTLocalizationManager>();
    const bool spanish = localization != nullptr && localization->GameLanguage() == Language::SPANISH;
    // A null badge leaves both labels with their earlier text, and the popup still opens.
    if (currentBadge != nullptr) {
        if (engine::Text* title = badgeTitleLabel.get())
            title->text = spanish ? currentBadge->title_sp : currentBadge->title;
        if (engine::Text* desc = badgeDescLabel.get())
            desc->text = spanish ? currentBadge->desc_sp : currentBadge->desc;
    }
    lastBadgeWasOfflineMode = offline;
    if (popupPanel) popupPanel->Show();
}

void ZTBadgePopup::ContinueButton_OnTap() {
    // A badge shown as offline is not confirmed. Confirming comes before the host is told, since a
    // host that showed the next badge from its handler would replace currentBadge.
    if (!lastBadgeWasOfflineMode) {
        BadgeController::ConfirmedViewedBadge(currentBadge);
        currentBadge = nullptr;
    }
    if (auto* host = dynamic_cast<IBadgePopupHost*>(ZTManager.get())) host->BadgePopupContinueButton_OnTap();
}

void ZTBadgePopup::Hide() {
    if (popupPanel) popupPanel->Hide();
}

bool OpenURL::Launch() {
    raw = true;
    return OpenAfterParentGate(URL);
}

// True means the question was put, not that the page opened: the answer comes later, which is also
// why the lambda holds its own copy of url.
bool OpenAfterParentGate(const std::string& url) {
    if (!engine::os::IsWebAddress(url)) {
        engine::os::OpenUrl(url);  // refuses it, with its log line
        return false;
    }
    return ParentGate::Ask([url] { engine::os::OpenUrl(url); });
}

}  // namespace Corvane::Zentrio
