/*
 * Builds the overlay that lies over the game's scenes: account, badge, ad, certificate and
 * location windows, a banner, the main button and a parent gate, all on one canvas.
 * RegisterOverlay stores BuildOverlay as a template and listens for scene loads; OnSceneLoaded
 * then instantiates the template, places the main button and adds the small extra canvases some
 * scenes want. The builders share a Parts and leave refs to what they make in the
 * ZentrioUIManager, which also handles most of the presses. The order of the builders is the
 * drawing order, since later siblings draw over earlier ones.
 */
#include "scenes/overlay/OverlayScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextShadow.h"
#include "engine/ui/UiBuilding.h"
#include "frame/pieces/ReadAloud.h"
#include "frame/pieces/SceneNames.h"
#include "platform/ads/DynamicAdManager.h"
#include "platform/localization/CZTLocalizationManager.h"
#include "platform/localization/CZTLocalizedText.h"
#include "platform/overlay/PanelTouches.h"
#include "platform/overlay/ZentrioUIManager.h"
#include "platform/widgets/ParentGate.h"
#include "support/tween/TweenAlpha_ZT.h"
#include "support/tween/TweenPosition_ZT.h"
#include "support/tween/TweenScale_ZT.h"

namespace scenes::overlay {

namespace {

using namespace Corvane::Zentrio;
using namespace engine::ui;
using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;

// Above every scene canvas and the scene fader, so the overlay is never hidden by a fade.
constexpr int kOverlayOrder = 150;
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Seconds a window or cover takes to fade; Darkener sets its own, slightly longer time.
constexpr float kFade = 0.25f;
constexpr float kCornerButton = 150.0f;
// Shared by the button and its loading cover so that they coincide. From its left edge at 250 the
// button reaches 370, which is what the banner's width has to respect.
constexpr float kMainButton = 120.0f;
// The main button's place (its top-left corner, from the screen's): in the top band, right of the menus' and
// the level's back button and left of the level's title plate and of a dialogue's bubble even at 4:3, and
// above the hint window. The certificate fills the top of a 4:3 screen: there it keeps to the left edge.
constexpr Vector2 kMainButtonPlace{250.0f, -15.0f};
constexpr Vector2 kMainButtonPlaceBesideCertificate{12.0f, -15.0f};

// Makes the object fill exactly the given fractions of its parent, whatever place it was created
// with. It clears size and offset, so a caller that wants an offset must set it afterwards, as
// Lettering does for its shadow.
void Stretch(GameObject& object, Vector2 min, Vector2 max) {
    engine::RectTransform& rect = RectOf(object);
    rect.SetAnchors(min, max);
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

// A label whose text comes from the overlay's localization table; it shrinks to fit its box.
engine::Text* Localized(Transform& parent, const std::string& name, const std::string& key,
                        const Place& place, int fontSize, TextAnchor alignment, engine::Color color = kInk,
                        bool bold = false) {
    // The label starts empty and carries only its key; the localization manager, added at the end
    // of BuildOverlay, finds it through the CZTLocalizedText. The smallest size is fixed at 18, so
    // fontSize should not be below that.
    engine::Text* label = Label(parent, name, "", place, fontSize, alignment);
    label->color = color;
    label->supportRichText = false;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 18;
    label->resizeTextMaxSize = fontSize;
    if (bold) label->fontStyle = engine::FontStyle::Bold;
    label->gameObject().AddComponent<CZTLocalizedText>([&](CZTLocalizedText& text) { text.key = key; });
    return label;
}

// White bold words over a dark copy of themselves, as the art's own lettering is drawn.
engine::Text* Lettering(Transform& parent, const std::string& name, const std::string& key, Vector2 min,
                        Vector2 max, int fontSize) {
    // Made before the label so that it draws underneath. It has no key of its own: the TextShadow
    // below copies the label's text, so a change of language or key reaches both.
    engine::Text* shadow = Label(parent, name + "Shadow", "", Fill(), fontSize, TextAnchor::MiddleCenter);
    shadow->fontStyle = engine::FontStyle::Bold;
    shadow->supportRichText = false;
    shadow->resizeTextForBestFit = true;
    shadow->resizeTextMinSize = 18;
    shadow->resizeTextMaxSize = fontSize;
    Stretch(shadow->gameObject(), min, max);
    // After Stretch, which would have reset this offset to zero.
    RectOf(shadow->gameObject()).SetAnchoredPosition({3.0f, -4.0f});
    engine::Text* label =
        Localized(parent, name, key, Fill(), fontSize, TextAnchor::MiddleCenter, kWhite, true);
    Stretch(label->gameObject(), min, max);
    shadow->gameObject().AddComponent<engine::TextShadow>(
        [&](engine::TextShadow& copy) { copy.source = label->ref<engine::Text>(); });
    return label;
}

// The header ribbon's words of a window drawn with a blank ribbon.
void Title(Transform& window, const std::string& key, float windowHeight) {
    // Turns distances from the window's top into fractions of its height, so the words keep the
    // same 115-unit band, from 35 to 150 below the top, in a window of any height. At 820 that is
    // 0.817 to 0.957, at 560 it is 0.732 to 0.938. Pass the height the window was really made
    // with, or the words leave the ribbon.
    const float top = 1.0f - 150.0f / windowHeight;
    Lettering(window, "Title", key, {0.16f, top}, {0.84f, 1.0f - 35.0f / windowHeight}, 60);
}

// A pill button with its words right of the round icon.
engine::Button* Pill(Transform& parent, const std::string& name, std::string_view sprite,
                     const std::string& key, const Place& place) {
    engine::Button* button = MakeButton(parent, name, sprite, place);
    // The round icon is as wide as the pill is high, so its share of the width is height over
    // width. A 540 x 145 pill gives 0.269, and the words start at 0.289, about 156 units in, just
    // clear of the icon.
    const float iconShare = place.size.y / place.size.x;
    Lettering(button->transform(), "Label", key, {iconShare + 0.02f, 0.14f}, {0.95f, 0.86f}, 50);
    return button;
}

// A window that fades in and out with its canvas group; hidden and untouchable until shown.
SimplePanel* Window(Transform& parent, const std::string& name, std::string_view sprite, const Place& place) {
    // The picture takes touches, so a tap on an open window's empty parts does not reach what lies
    // behind it.
    engine::Image* image = Picture(parent, name, sprite, place, true);
    GameObject& object = image->gameObject();
    // An invisible window still lies over the screen; without this start state it would swallow
    // touches meant for the game.
    object.AddComponent<engine::CanvasGroup>([](engine::CanvasGroup& group) {
        group.alpha = 0.0f;
        group.blocksRaycasts = false;
        group.interactable = false;
    });
    auto* fade = object.AddComponent<support::TweenAlpha_ZT>([](support::TweenAlpha_ZT& tween) {
        tween.from = 0.0f;
        tween.to = 1.0f;
        tween.duration = kFade;
    });
    // Off, so that the fade does not start by itself when the overlay wakes; the panel gets it as
    // its showTween and runs it.
    fade->SetEnabled(false);
    auto* panel = object.AddComponent<SimplePanel>(
        [&](SimplePanel& shown) { shown.showTween = fade->ref<support::UITweener_ZT>(); });
    object.AddComponent<PanelTouches>([&](PanelTouches& gate) {
        gate.panel = panel->ref<SimplePanel>();
        gate.canvasGroup = object.GetComponent<engine::CanvasGroup>()->ref<engine::CanvasGroup>();
    });
    // Above the game's own panels: keys stay in the window while it shows; Escape / B presses its way out.
    object.AddComponent<engine::FocusScope>([shown = panel->ref<SimplePanel>()](engine::FocusScope& scope) {
        scope.priority = 10;
        // The scope holds a ref and tests it first, so a panel that has been destroyed simply
        // counts as closed.
        scope.isOpen = [shown] { return shown && shown->showing; };
    });
    return panel;
}

// Escape / B in the window presses this control.
void CancelWith(Transform& window, engine::Button* control) {
    auto* scope = window.gameObject().GetComponent<engine::FocusScope>();
    // Does nothing for a window without a focus scope or for a null control, so builders may call
    // it without checking.
    if (scope == nullptr || control == nullptr) return;
    // A window has one way out: each call replaces the one before. BuildCertificateWindows relies
    // on this. The ref is tested at the press, since the control may be gone by then.
    scope->onCancel = [pressed = control->ref<engine::Button>()] {
        if (pressed) pressed->Press();
    };
}

// A loading cover breathes gently, so a wait never looks like a stopped game.
void Breathe(GameObject& object) {
    // Grows by 6 percent in 0.6 seconds and shrinks back, over and over. The tween changes only
    // the scale, so it does not disturb the fade that Cover puts on the same object.
    object.AddComponent<engine::ScaleTween>([](engine::ScaleTween& pulse) {
        pulse.from = {1.0f, 1.0f, 1.0f};
        pulse.to = {1.06f, 1.06f, 1.0f};
        pulse.duration = 0.6f;
        pulse.style = engine::TweenStyle::PingPong;
        pulse.method = engine::TweenMethod::EaseInOut;
    });
}

// A cover that blocks touches only while shown (the loading and error covers manage that themselves).
support::TweenAlpha_ZT* Cover(GameObject& object) {
    // Unlike Window this adds no panel, touch gate or focus scope, only the group and its fade.
    // The tween is returned for callers that adjust it or pass it on, as Darkener does.
    object.AddComponent<engine::CanvasGroup>([](engine::CanvasGroup& group) {
        group.alpha = 0.0f;
        group.blocksRaycasts = false;
    });
    auto* fade = object.AddComponent<support::TweenAlpha_ZT>([](support::TweenAlpha_ZT& tween) {
        tween.from = 0.0f;
        tween.to = 1.0f;
        tween.duration = kFade;
    });
    fade->SetEnabled(false);
    return fade;
}

// A sheet over the whole screen that dims what was built before it and leaves what is built after
// it bright. A press on it is a button press, which BuildOverlay binds to the manager.
OverlayFadeController* Darkener(Transform& parent, const std::string& name) {
    // Image and group both start without touches, so the sheet does not block the game while
    // nothing is dimmed.
    engine::Image* dark = Picture(parent, name, "Overlay/Darkener", Fill(), false);
    // The sheet has to reach every edge; keeping the sprite's aspect would leave bare strips on
    // other screen shapes.
    dark->preserveAspect = false;
    GameObject& object = dark->gameObject();
    support::TweenAlpha_ZT* fade = Cover(object);
    // Replaces the duration Cover has just set.
    fade->duration = 0.3f;
    auto* group = object.GetComponent<engine::CanvasGroup>();
    group->interactable = false;
    object.AddComponent<engine::Button>();
    return object.AddComponent<OverlayFadeController>([&](OverlayFadeController& controller) {
        controller.fadeTween = fade->ref<support::TweenAlpha_ZT>();
        controller.canvasGroup = group->ref<engine::CanvasGroup>();
        controller.darkImage = dark->ref<engine::Image>();
    });
}

// The cross in a window's top right corner, which also becomes the target of Escape / B. Only the
// look and the key are set here; the caller must bind onClick. If the window already had a cancel
// control, the cross takes its place.
engine::Button* CloseButton(Transform& window) {
    engine::Button* close = MakeButton(window, window.gameObject().name + "Close", "Overlay/CloseButton",
                                       At({1.0f, 1.0f}, {-6.0f, -6.0f}, {110, 110}));
    CancelWith(window, close);
    return close;
}

std::shared_ptr<engine::Texture2D> Texture(std::string_view path) {
    return engine::Resources::Load<engine::Texture2D>(path);
}

// An input field on a paper strip: the typed text left-aligned inside.
engine::InputField* Field(Transform& parent, const std::string& name, float y,
                          engine::InputField::ContentType type) {
    // y is where the strip's top edge lies, measured from the parent's top, so it is negative:
    // -265 with a height of 116 covers 265 to 381 below the top.
    engine::Image* box =
        Picture(parent, name, "Overlay/Field", At({0.5f, 1.0f}, {0.0f, y}, {620, 116}), true);
    box->preserveAspect = false;
    // The text is kept 30 units inside the strip on every side and shrinks from 46 to 20 before it
    // runs out of room.
    engine::Text* typed = Label(box->transform(), "Text", "", Fill(30.0f), 46, TextAnchor::MiddleLeft);
    typed->supportRichText = false;
    typed->resizeTextForBestFit = true;
    typed->resizeTextMinSize = 20;
    typed->resizeTextMaxSize = 46;
    return box->gameObject().AddComponent<engine::InputField>([&](engine::InputField& field) {
        field.textComponent = typed->ref<engine::Text>();
        field.contentType = type;
        // A general limit; a caller with a shorter answer lowers it afterwards, as the parent gate
        // does.
        field.characterLimit = 120;
    });
}

// What every window builder needs: the manager to bind presses to and leave refs in, and the
// canvas transform to build under. Both are plain pointers to objects BuildOverlay has already
// made, and neither may be null.
struct Parts {
    ZentrioUIManager* overlay;
    Transform* root;
};

void BuildSignInPanel(const Parts& p) {
    ZentrioUIManager& o = *p.overlay;
    SimplePanel* panel =
        Window(*p.root, "SignInPanel", "Overlay/AccountPanel", At({0.5f, 0.5f}, {0.0f, -110.0f}, {760, 820}));
    Transform& window = panel->transform();
    Title(window, "SignIn", 820.0f);
    engine::Bind(CloseButton(window)->onClick, &o, &ZentrioUIManager::CloseOverlay);
    // The form fills the window, so its parts sit where they would on the window itself; without a
    // platform it gives way to a plain note.
    GameObject* form = Element(window, "SignInForm", Fill());
    // From here on t is the form and window is the panel. Title, cross and offline note belong to
    // the window, so hiding the form takes away only the fields, the button and the loading cover,
    // and the window can still be closed.
    Transform& t = form->transform();
    engine::Text* offline =
        Localized(window, "AccountsOfflineNote", "AccountsOffline",
                  At({0.5f, 0.5f}, {0.0f, -20.0f}, {620, 300}), 50, TextAnchor::MiddleCenter);
    // The manager gets both the form and the note, since one has to give way to the other.
    o.signInForm = form->ref();
    o.accountsOfflineNote = offline->gameObject().ref();
    Localized(t, "EmailLabel", "EmailLabel", At({0.5f, 1.0f}, {0.0f, -185.0f}, {600, 60}), 40,
              TextAnchor::MiddleLeft);
    engine::InputField* email =
        Field(t, "EmailInput", -265.0f, engine::InputField::ContentType::EmailAddress);
    Localized(t, "PasswordLabel", "PasswordLabel", At({0.5f, 1.0f}, {0.0f, -390.0f}, {600, 60}), 40,
              TextAnchor::MiddleLeft);
    engine::InputField* password =
        Field(t, "PasswordInput", -470.0f, engine::InputField::ContentType::Password);
    engine::Button* login =
        Pill(t, "LoginButton", "Overlay/GoButton", "SignIn", At({0.5f, 0.0f}, {0.0f, 55.0f}, {540, 145}));
    engine::Bind(login->onClick, &o, &ZentrioUIManager::LoginButton_OnTap);
    // Return in the password field takes the same path as the button, so both ways of signing in
    // behave alike.
    engine::Bind(password->onSubmit, &o, &ZentrioUIManager::LoginButton_OnTap);
    // Keys start on the e-mail field (Tab goes on to the password, Return there signs in).
    if (auto* scope = panel->GetComponent<engine::FocusScope>())
        scope->initialFocus = [field = email->gameObject().ref()] { return field.get(); };

    // The form's last child, so it draws over the fields and the button; once shown, it catches
    // touches that would change the form or press the button again during a sign-in.
    engine::Image* loading =
        Picture(t, "SignInLoadingPanel", "Overlay/LoadingCover", At({0.5f, 0.5f}, {}, {600, 600}), true);
    Cover(loading->gameObject());
    Breathe(loading->gameObject());
    Localized(loading->transform(), "Words", "SigningIn", At({0.5f, 0.0f}, {0.0f, 70.0f}, {500, 90}), 50,
              TextAnchor::MiddleCenter, kInk, true);
    o.signInPanel = panel->ref<SimplePanel>();
    // Cover has already put the canvas group and the fade on this object when the LoadingPanel
    // joins them.
    o.signInLoadingPanel = loading->gameObject().AddComponent<LoadingPanel>()->ref<LoadingPanel>();
    o.emailField = email->ref<engine::InputField>();
    o.passwordField = password->ref<engine::InputField>();
}

void BuildMainMenuPanel(const Parts& p) {
    ZentrioUIManager& o = *p.overlay;
    SimplePanel* panel = Window(*p.root, "MainMenuPanel", "Overlay/Window", At({0.5f, 0.5f}, {}, {900, 560}));
    Transform& t = panel->transform();
    Title(t, "Account", 560.0f);
    engine::Bind(CloseButton(t)->onClick, &o, &ZentrioUIManager::CloseOverlay);
    Localized(t, "SignedInAs", "SignedInAs", At({0.5f, 1.0f}, {0.0f, -175.0f}, {760, 60}), 40,
              TextAnchor::MiddleCenter);
    // A plain label without a key, because a player's name is not in the localization table; the
    // manager fills it through playerNameLabel.
    engine::Text* name = Label(t, "PlayerName", "", At({0.5f, 1.0f}, {0.0f, -255.0f}, {780, 90}), 64,
                               TextAnchor::MiddleCenter);
    name->fontStyle = engine::FontStyle::Bold;
    // A name may contain anything, so characters that look like markup are shown as they are
    // instead of being read as formatting.
    name->supportRichText = false;
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 24;
    name->resizeTextMaxSize = 64;
    engine::Button* signOut = Pill(t, "SignOutButton", "Overlay/LeaveButton", "SignOut",
                                   At({0.5f, 0.0f}, {0.0f, 50.0f}, {500, 135}));
    engine::Bind(signOut->onClick, &o, &ZentrioUIManager::SignOutButton_OnTap);
    o.mainMenuPanel = panel->ref<SimplePanel>();
    o.playerNameLabel = name->ref<engine::Text>();
}

// A window with a title, a message and one or two buttons along its foot.
struct Choice {
    // The name of the button's object.
    const char* name;
    const char* sprite;
    // The localization key of the button's words, not the words themselves.
    const char* key;
    // The manager's method that a press calls; it takes no arguments, so one table of choices can
    // serve every message window.
    void (ZentrioUIManager::*operation)();
};
// Takes localization keys for title and message. Give it one or two choices: a third would land on
// the second's place, and with none the window has neither a button nor a control for Escape / B.
SimplePanel* MessageWindow(const Parts& p, const std::string& name, const std::string& title,
                           const std::string& message, const std::vector<Choice>& choices,
                           engine::Text** messageLabel = nullptr) {
    SimplePanel* panel = Window(*p.root, name, "Overlay/Window", At({0.5f, 0.5f}, {}, {900, 560}));
    Transform& t = panel->transform();
    Title(t, title, 560.0f);
    engine::Text* words = Localized(t, "Message", message, At({0.5f, 0.5f}, {0.0f, 20.0f}, {780, 200}), 46,
                                    TextAnchor::MiddleCenter);
    // Optional: only callers that change the message later ask for its label.
    if (messageLabel != nullptr) *messageLabel = words;
    // Two buttons of 400 centred at -215 and 215 cover -415 to -15 and 15 to 415, leaving a gap of
    // 30 and fitting the 900-wide window. A single button sits in the middle and may be wider.
    const float width = choices.size() > 1 ? 400.0f : 480.0f;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const float x = choices.size() > 1 ? (i == 0 ? -215.0f : 215.0f) : 0.0f;
        engine::Button* button = Pill(t, choices[i].name, choices[i].sprite, choices[i].key,
                                      At({0.5f, 0.0f}, {x, 50.0f}, {width, 120}));
        engine::Bind(button->onClick, p.overlay, choices[i].operation);
        // The last choice is the one that dismisses (not now, OK, deny).
        if (i + 1 == choices.size()) CancelWith(t, button);
    }
    return panel;
}

// Both prompts lead to the same sign-in handler and differ in their words and in what dismisses
// them. The dismissing choice is listed last, because MessageWindow ties Escape / B to the last
// one.
void BuildPrompts(const Parts& p) {
    ZentrioUIManager& o = *p.overlay;
    o.signInPromptPopup =
        MessageWindow(
            p, "SignInPromptPopup", "SignIn", "SignUpPrompt",
            {{"PromptSignInButton", "Overlay/GoButton", "SignIn",
              &ZentrioUIManager::SignInPrompt_SignInButton_OnTap},
             {"PromptNotNowButton", "Overlay/CancelButton", "NotNow", &ZentrioUIManager::HideSignInPrompt}})
            ->ref<SimplePanel>();
    o.gameLockedWarningPopup =
        MessageWindow(
            p, "GameLockedWarningPopup", "Hello", "GameLocked",
            {{"LockedSignInButton", "Overlay/GoButton", "SignIn",
              &ZentrioUIManager::SignInPrompt_SignInButton_OnTap},
             {"LockedOkButton", "Overlay/CancelButton", "OK", &ZentrioUIManager::HideLockedWarningPrompt}})
            ->ref<SimplePanel>();
}

void BuildBadgePopup(const Parts& p) {
    ZentrioUIManager& o = *p.overlay;
    SimplePanel* panel =
        Window(*p.root, "BadgePopup", "Overlay/BadgeWindow", At({0.5f, 0.5f}, {0.0f, -110.0f}, {760, 820}));
    Transform& t = panel->transform();
    Title(t, "BadgeEarned", 820.0f);
    Picture(t, "MedalSlot", "Overlay/MedalSlot", At({0.5f, 0.5f}, {0.0f, 95.0f}, {360, 360}));
    // Same centre as the slot and made after it, so the 220-unit badge lies on the 360-unit slot
    // with a rim of 70 showing around it. Bronze is the picture it starts with.
    engine::Image* badge =
        Picture(t, "BadgeImage", "Badges/Bronze", At({0.5f, 0.5f}, {0.0f, 95.0f}, {220, 220}));
    engine::Text* title = Label(t, "BadgeTitle", "", At({0.5f, 0.5f}, {0.0f, -120.0f}, {660, 76}), 56,
                                TextAnchor::MiddleCenter);
    title->fontStyle = engine::FontStyle::Bold;
    title->resizeTextForBestFit = true;
    title->resizeTextMaxSize = 56;
    title->supportRichText = false;
    engine::Text* desc =
        Label(t, "BadgeDesc", "", At({0.5f, 0.5f}, {0.0f, -200.0f}, {660, 84}), 38, TextAnchor::MiddleCenter);
    desc->resizeTextForBestFit = true;
    desc->resizeTextMaxSize = 38;
    desc->supportRichText = false;
    engine::Button* next = Pill(t, "BadgeContinueButton", "Overlay/GoButton", "Continue",
                                At({0.5f, 0.0f}, {0.0f, 45.0f}, {480, 130}));
    // This window has no cross, so Continue is the one control Escape / B can press.
    CancelWith(t, next);
    auto* popup = panel->gameObject().AddComponent<ZTBadgePopup>([&](ZTBadgePopup& window) {
        // The popup's own view of its parts: the popup holds refs to the picture and both labels,
        // which are plain labels without keys, since badge texts are not looked up in the table.
        window.ZTManager = o.ref<engine::Component>();
        window.popupPanel = panel->ref<SimplePanel>();
        window.badgeImage = badge->ref<engine::Image>();
        window.badgeTitleLabel = title->ref<engine::Text>();
        window.badgeDescLabel = desc->ref<engine::Text>();
    });
    // Bound to the popup, not to the manager, unlike the buttons of the message windows.
    engine::Bind(next->onClick, popup, &ZTBadgePopup::ContinueButton_OnTap);
    o.badgePopup = popup->ref<ZTBadgePopup>();
    // The badge's words are given here in full in English and, in the _sp fields, in Spanish. A
    // change to one needs the same change to the other.
    o.bronzeBadgeTitle = "Great start!";
    o.bronzeBadgeDesc = "You finished your first level!";
    o.bronzeBadgeTitle_sp = "¡Buen comienzo!";
    o.bronzeBadgeDesc_sp = "¡Terminaste tu primer nivel!";
    o.bronzeBadgeSprite = Texture("Badges/Bronze");
}

// The zoom window and the full-screen ad: a picture, the ad's words and a visit button.
SimplePanel* AdWindow(const Parts& p, const std::string& name, engine::RawImage** picture,
                      engine::Text** words, engine::Button** visit) {
    // Hands back the picture, words and visit button through pointers that must not be null. It
    // binds only the cross; the visit button does nothing until the caller binds it, because the
    // two ad windows open their link through different components.
    SimplePanel* panel =
        Window(*p.root, name, "Overlay/AdWindow", At({0.5f, 0.5f}, {0.0f, -110.0f}, {820, 820}));
    Transform& t = panel->transform();
    Title(t, "Sponsor", 820.0f);
    GameObject* image = Element(t, "Picture", At({0.5f, 0.5f}, {0.0f, 40.0f}, {400, 400}));
    *picture =
        image->AddComponent<engine::RawImage>([](engine::RawImage& raw) { raw.raycastTarget = false; });
    *words = Label(t, "Words", "", At({0.5f, 0.0f}, {0.0f, 178.0f}, {740, 64}), 40, TextAnchor::MiddleCenter);
    (*words)->resizeTextForBestFit = true;
    (*words)->resizeTextMaxSize = 40;
    (*words)->supportRichText = false;
    *visit = Pill(t, name + "VisitButton", "Overlay/GoButton", "Visit",
                  At({0.5f, 0.0f}, {0.0f, 45.0f}, {460, 130}));
    // Both windows share this handler, so the manager needs no separate close for each.
    engine::Bind(CloseButton(t)->onClick, p.overlay, &ZentrioUIManager::CloseAdWindows);
    return panel;
}

void BuildAds(const Parts& p, DynamicAdManager& ads) {
    ZentrioUIManager& o = *p.overlay;
    // Filled twice, first for the zoom window and then for the full-screen ad. Everything that
    // belongs to the first must be wired before the second AdWindow call, which overwrites all
    // three pointers.
    engine::RawImage* picture = nullptr;
    engine::Text* words = nullptr;
    engine::Button* visit = nullptr;

    SimplePanel* zoomPanel = AdWindow(p, "AdPopup", &picture, &words, &visit);
    auto* zoom = zoomPanel->gameObject().AddComponent<ZTAdPopup>([&](ZTAdPopup& window) {
        window.popupPanel = zoomPanel->ref<SimplePanel>();
        window.zoomImage = picture->ref<engine::RawImage>();
        window.descLabel = words->ref<engine::Text>();
        // The link opener sits on the window's own object, so it lives as long as the window does.
        window.openURL = zoomPanel->gameObject().AddComponent<OpenURL>()->ref<OpenURL>();
    });
    engine::Bind(visit->onClick, zoom, &ZTAdPopup::VisitLink_OnClick);

    SimplePanel* fullPanel = AdWindow(p, "FullscreenAd", &picture, &words, &visit);
    auto* full = fullPanel->gameObject().AddComponent<DynamicPopupAd>([&](DynamicPopupAd& ad) {
        ad.AdID = kFullscreenSlot;
        // The built-in picture for this slot, given as the ad's default.
        ad.defaultMainImage = Texture("Ads/DefaultSecondary");
        ad.image = picture->ref<engine::RawImage>();
        ad.openUrl = fullPanel->gameObject().AddComponent<OpenURL>()->ref<OpenURL>();
    });
    engine::Bind(visit->onClick, full, &DynamicPopupAd::Visit_OnClick);

    // The ad manager and the overlay manager refer to the same zoom window, so either can reach
    // it.
    ads.adWindow = zoom->ref<ZTAdPopup>();
    // Only the window is known; its slot is asked for when something first shows it.
    ads.fullscreenWindows.push_back(full->ref<DynamicPopupAd>());
    o.dynamicAdPopup = zoom->ref<ZTAdPopup>();
}

void BuildErrorCover(const Parts& p) {
    // Built from a picture and Cover instead of Window, so it has no SimplePanel; ErrorPanel shows
    // and hides it. It takes touches over its whole area, which the button added below depends on.
    engine::Image* cover = Picture(*p.root, "SignInErrorPanel", "Overlay/ErrorWindow",
                                   At({0.5f, 0.5f}, {0.0f, -110.0f}, {760, 560}), true);
    Transform& t = cover->transform();
    Title(t, "SignInError", 560.0f);
    Cover(cover->gameObject());
    // No key here: the text depends on the error, so it is set through errorLabel.
    engine::Text* message = Label(t, "ErrorMessage", "", At({0.5f, 0.0f}, {0.0f, 45.0f}, {660, 150}), 42,
                                  TextAnchor::MiddleCenter);
    message->resizeTextForBestFit = true;
    message->resizeTextMaxSize = 42;
    message->supportRichText = false;
    auto* error = cover->gameObject().AddComponent<ErrorPanel>(
        [&](ErrorPanel& panel) { panel.errorLabel = message->ref<engine::Text>(); });
    // A tap anywhere on the cover, or on its cross, puts it away.
    engine::Bind(cover->gameObject().AddComponent<engine::Button>()->onClick, error, &ErrorPanel::Hide);
    engine::Button* close = CloseButton(t);
    engine::Bind(close->onClick, error, &ErrorPanel::Hide);
    p.overlay->signInErrorPanel = error->ref<ErrorPanel>();
}

// The first window asks where to send the certificate, the second tells how it went. Both are
// built after the window darkener, so they stand bright above it.
void BuildCertificateWindows(const Parts& p) {
    ZentrioUIManager& o = *p.overlay;
    engine::Text* ask = nullptr;
    SimplePanel* box = MessageWindow(p, "EmailCertificateChickenbox", "Certificate", "Email1",
                                     {{"EmailCertificateSendButton", "Overlay/MailButton", "Send",
                                       &ZentrioUIManager::SendEmailCertificateButton_OnClick},
                                      {"EmailCertificateSendAllButton", "Overlay/MailButton", "SendAllShort",
                                       &ZentrioUIManager::SendEmailCertificateButtonAll_OnClick}},
                                     &ask);
    // Must stay after MessageWindow, which has just tied Escape / B to the last choice, here the
    // one that sends to all. CloseButton replaces that, so the key closes the window instead of
    // sending mail.
    engine::Bind(CloseButton(box->transform())->onClick, &o,
                 &ZentrioUIManager::HideEmailCertificateChickenbox);
    o.emailCertificateChickenbox = box->ref<SimplePanel>();
    // The manager keeps the localized text and not the label, so it can change the message by key
    // and the words still follow the language.
    o.emailCertificateChickenboxMessage = ask->GetComponent<CZTLocalizedText>()->ref<CZTLocalizedText>();

    engine::Text* told = nullptr;
    // OK calls the same method as a tap on the window darkener, so the notice has a single way of
    // closing.
    SimplePanel* notice = MessageWindow(
        p, "EmailCertificateNotification", "Certificate", "Email2",
        {{"EmailNoticeOkButton", "Overlay/GoButton", "OK", &ZentrioUIManager::WindowDarkener_OnTap}}, &told);
    // Moves the message aside for the picture: 600 wide around 110, it covers -190 to 410, while
    // the art, 180 wide around -300, ends at -210.
    RectOf(told->gameObject()).SetAnchoredPosition({110.0f, 20.0f});
    RectOf(told->gameObject()).SetSizeDelta({600.0f, 200.0f});
    Transform& t = notice->transform();
    engine::Image* sent =
        Picture(t, "SentArt", "Overlay/NoticeSuccess", At({0.5f, 0.5f}, {-300.0f, 20.0f}, {180, 180}));
    engine::Image* failed =
        Picture(t, "FailedArt", "Overlay/NoticeFailure", At({0.5f, 0.5f}, {-300.0f, 20.0f}, {180, 180}));
    // Both pictures share one place, so just one may be active at a time; the window starts with
    // the success art.
    failed->gameObject().SetActive(false);
    o.emailCertificateNotification = notice->ref<SimplePanel>();
    o.emailCertificateNotificationMessage = told->GetComponent<CZTLocalizedText>()->ref<CZTLocalizedText>();
    o.emailSuccessObject = sent->gameObject().ref();
    o.emailFailObject = failed->gameObject().ref();
}

void BuildLocationWindows(const Parts& p) {
    ZentrioUIManager& o = *p.overlay;
    // Deny comes last, so leaving the window with Escape / B counts as a refusal and never as
    // consent.
    o.locationPermissionWindow = MessageWindow(p, "LocationPermissionWindow", "Hello", "LocationPermission",
                                               {{"LocationAllowButton", "Overlay/GoButton", "Allow",
                                                 &ZentrioUIManager::LocationPermissionAllow_OnTap},
                                                {"LocationDenyButton", "Overlay/CancelButton", "Deny",
                                                 &ZentrioUIManager::LocationPermissionDeny_OnTap}})
                                     ->ref<SimplePanel>();
    // With a single choice, OK is both the centred button and the control for Escape / B.
    o.locationServicesOffWindow = MessageWindow(p, "LocationServicesOffWindow", "Hello", "LocationOff",
                                                {{"LocationOffOkButton", "Overlay/GoButton", "OK",
                                                  &ZentrioUIManager::HideLocationServicesOffWindow}})
                                      ->ref<SimplePanel>();
}

void BuildBanner(const Parts& p) {
    // Narrow enough to stay clear of the main button at 4:3; the overlay puts it away whenever, with no
    // panel of its own open, it would lie over anything the game shows.
    constexpr Vector2 kShown{0.0f, -24.0f};
    // Out of sight above the screen: the banner hangs from its top edge and is 136 high, so with
    // an offset of 240 its lower edge is still 104 above the screen's top. A taller banner needs a
    // larger offset.
    constexpr Vector2 kAway{0.0f, 240.0f};
    // On a canvas 1440 units wide, 680 centred starts at 380, and the main button ends at 370.
    // Widening the banner by more than 20 would make them overlap there.
    engine::Image* wood =
        Picture(*p.root, "MessageBanner", "Overlay/Banner", At({0.5f, 1.0f}, kAway, {680, 136}));
    Transform& t = wood->transform();
    auto* slide =
        wood->gameObject().AddComponent<support::TweenPosition_ZT>([&](support::TweenPosition_ZT& tween) {
            tween.from = {kAway.x, kAway.y, 0.0f};
            tween.to = {kShown.x, kShown.y, 0.0f};
            tween.duration = 0.4f;
            tween.method = engine::TweenMethod::EaseOut;
        });
    // The banner was created at its away place, so it stays there until the panel runs the tween.
    slide->SetEnabled(false);
    auto* panel = wood->gameObject().AddComponent<SimplePanel>(
        [&](SimplePanel& shown) { shown.showTween = slide->ref<support::UITweener_ZT>(); });
    // The two starting keys only give the lines something to localize; the banner holds refs to
    // both localized texts to set others.
    engine::Text* mainLine =
        Lettering(t, "MainText", ZentrioUIManager::helloKey, {0.06f, 0.5f}, {0.94f, 0.9f}, 58);
    engine::Text* subLine =
        Lettering(t, "SubText", ZentrioUIManager::signInKey, {0.06f, 0.12f}, {0.94f, 0.5f}, 44);
    // The shadows follow their lines: each line's text is copied into its shadow every frame.
    auto* banner = wood->gameObject().AddComponent<ZTMessageBanner>([&](ZTMessageBanner& b) {
        // Each line is passed twice: as the label that holds the finished words, and as the
        // localized text that holds the key.
        b.thisPanel = panel->ref<SimplePanel>();
        b.mainTextLabel = mainLine->ref<engine::Text>();
        b.subTextLabel = subLine->ref<engine::Text>();
        b.main = mainLine->GetComponent<CZTLocalizedText>()->ref<CZTLocalizedText>();
        b.sub = subLine->GetComponent<CZTLocalizedText>()->ref<CZTLocalizedText>();
        b.showTime = 3.0f;
        // Passes the shown words on to the read-aloud helper, so the banner itself need not know
        // about speech.
        b.onShown = [](const std::string& words) { menus::ReadAloud::Shown(words); };
    });
    p.overlay->messageBanner = banner->ref<ZTMessageBanner>();
}

void BuildMainButton(const Parts& p) {
    ZentrioUIManager& o = *p.overlay;
    engine::Button* button = MakeButton(*p.root, "ZentrioButton", "Overlay/MainButton",
                                        At({0.0f, 1.0f}, kMainButtonPlace, {kMainButton, kMainButton}));
    GameObject& object = button->gameObject();
    // Starts at no size, which hides it until the appear state scales it up.
    object.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    // Disc and letters share one parent, so the single fade that Cover adds to it shows and hides
    // them together, over the button's normal picture.
    GameObject* initials = Element(object.transform(), "Initials", Fill());
    Picture(initials->transform(), "Disc", "Overlay/InitialsDisc", Fill());
    engine::Text* letters =
        Label(initials->transform(), "InitialsText", "", Fill(22.0f), 64, TextAnchor::MiddleCenter);
    letters->color = kWhite;
    letters->fontStyle = engine::FontStyle::Bold;
    letters->resizeTextForBestFit = true;
    letters->resizeTextMaxSize = 64;
    letters->supportRichText = false;
    support::TweenAlpha_ZT* fade = Cover(*initials);
    // Runs on unscaled time, so the button still appears and leaves while the game's own time is
    // slowed or stopped.
    auto* animator =
        object.AddComponent<engine::Animator>([](engine::Animator& a) { a.useUnscaledTime = true; });
    // The state it rests in first: it has no callback, so nothing moves until another state is
    // played.
    animator->AddState("Hidden");
    // The state lasts 0.35 seconds, exactly as long as the scale tween it starts. Change both
    // together, or the state ends before or after the movement does.
    animator->AddCallbackState(
        ZentrioButton::kAppearState,
        [](engine::Animator& a) {
            // It pops from half size, so it is a touch target from the first frame it is touchable.
            a.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
            if (auto* pop = support::TweenScale_ZT::Begin(a.gameObject(), 0.35f, {1.0f, 1.0f, 1.0f}))
                pop->method = engine::TweenMethod::EaseOut;
        },
        0.35f, false);
    animator->AddCallbackState(
        ZentrioButton::kDisappearState,
        [](engine::Animator& a) {
            // Shrinks from whatever scale the button has now, so leaving halfway through an
            // appearance does not jump. Here too the tween and the state have the same length,
            // 0.25 seconds.
            if (auto* shrink = support::TweenScale_ZT::Begin(a.gameObject(), 0.25f, {0.0f, 0.0f, 1.0f}))
                shrink->method = engine::TweenMethod::EaseIn;
        },
        0.25f, false);
    auto* main = object.AddComponent<ZentrioButton>([&](ZentrioButton& b) {
        b._button = button->ref<engine::Button>();
        b._buttonImage = button->GetComponent<engine::Image>()->ref<engine::Image>();
        b._initialsText = letters->ref<engine::Text>();
        b._initialsTween = fade->ref<support::TweenAlpha_ZT>();
        b.animator = animator->ref<engine::Animator>();
    });
    // Matches the zero scale above: a hidden button must not react to a press or a key.
    main->SetTouchable(false);
    engine::Bind(button->onClick, &o, &ZentrioUIManager::MainButton_OnTap);
    o.zentrioButton = main->ref<ZentrioButton>();

    // Same place and size as the button and made after it, so it lies exactly on top and takes its
    // touches while shown. OnSceneLoaded moves the two together to keep it so.
    engine::Image* loading = Picture(*p.root, "MainOverlayLoadingPanel", "Overlay/LoadingCover",
                                     At({0.0f, 1.0f}, kMainButtonPlace, {kMainButton, kMainButton}), true);
    Cover(loading->gameObject());
    Breathe(loading->gameObject());
    o.mainOverlayLoadingPanel = loading->gameObject().AddComponent<LoadingPanel>()->ref<LoadingPanel>();
}

// Over everything else of the overlay: a dimmed screen that takes every touch, and a card with the sum.
void BuildParentGate(const Parts& p) {
    // The window's own picture is the dimming sheet, so the panel that fades in the card also
    // fades in the dark and blocks the screen behind.
    SimplePanel* panel = Window(*p.root, "ParentGate", "Overlay/Darkener", Fill());
    panel->GetComponent<engine::Image>()->preserveAspect = false;
    // The card takes touches of its own. Its children are placed against its 1000 x 780 size, not
    // against the screen that the panel fills.
    engine::Image* card = Picture(panel->transform(), "ParentGateCard", "Overlay/Window",
                                  At({0.5f, 0.5f}, {}, {1000, 780}), true);
    card->preserveAspect = false;
    Transform& t = card->transform();
    Title(t, "GateTitle", 780.0f);
    engine::Text* question = Label(t, "GateQuestion", "", At({0.5f, 1.0f}, {0.0f, -255.0f}, {860, 170}), 50,
                                   TextAnchor::MiddleCenter);
    question->supportRichText = false;
    question->resizeTextForBestFit = true;
    question->resizeTextMinSize = 24;
    question->resizeTextMaxSize = 50;
    engine::InputField* answer = Field(t, "GateAnswer", -425.0f, engine::InputField::ContentType::Standard);
    // Replaces the limit of 120 that Field sets; an answer here has at most three characters.
    answer->characterLimit = 3;
    engine::Text* wrong = Localized(t, "GateWrong", "GateWrong", At({0.5f, 0.0f}, {0.0f, 215.0f}, {860, 60}),
                                    40, TextAnchor::MiddleCenter);
    // OK stands on the right and Cancel on the left. Centred at 215 and -215 and 400 wide, they
    // keep a gap of 30, as the message windows' pairs do.
    engine::Button* ok =
        Pill(t, "GateOkButton", "Overlay/GoButton", "OK", At({0.5f, 0.0f}, {215.0f, 70.0f}, {400, 120}));
    engine::Button* cancel = Pill(t, "GateCancelButton", "Overlay/CancelButton", "Cancel",
                                  At({0.5f, 0.0f}, {-215.0f, 70.0f}, {400, 120}));
    auto* gate = panel->gameObject().AddComponent<ParentGate>([&](ParentGate& g) {
        g.panel = panel->ref<SimplePanel>();
        g.questionLabel = question->ref<engine::Text>();
        g.wrongLabel = wrong->ref<engine::Text>();
        g.answerField = answer->ref<engine::InputField>();
    });
    engine::Bind(ok->onClick, gate, &ParentGate::Answer_OnClick);
    engine::Bind(cancel->onClick, gate, &ParentGate::Cancel_OnClick);
    // Return in the field answers just as the OK button does.
    engine::Bind(answer->onSubmit, gate, &ParentGate::Answer_OnClick);
}

// Given to the ad manager as a function, so the answer follows the scene that is active when it is
// asked, not the one in which the overlay was built.
bool AdsMayShow() {
    return engine::SceneManager::GetActiveScene().name() != scene_names::kPlayLevel.name;
}

void OnSceneLoaded(engine::Scene& scene) {
    // Checked on every load, since the event system may have belonged to the scene that was left;
    // without one no control would get a touch or a key.
    if (engine::EventSystem::current() == nullptr)
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // Runs on every load, but a further copy gets no windows: BuildOverlay stops early when
    // another manager is already the single instance. The lines below therefore look the manager
    // up instead of using what was instantiated.
    engine::Resources::Instantiate(kOverlayTemplate);
    if (ZentrioUIManager* overlay = engine::SingleInstance<ZentrioUIManager>()) {
        // An ad window opened just before the level started must not stay over play. AdsMayShow
        // names the same scene.
        if (scene.name() == scene_names::kPlayLevel.name) overlay->CloseAdWindows();
    }
    if (ZentrioUIManager* overlay = engine::SingleInstance<ZentrioUIManager>()) {
        // Worked out anew on each load, so the button returns to its usual place after the
        // certificate scene.
        const Vector2 place = scene.buildIndex() == scene_names::kCertificate.buildIndex
                                  ? kMainButtonPlaceBesideCertificate
                                  : kMainButtonPlace;
        // The button and its loading cover move together so they stay aligned. Either ref may be
        // empty, and is then skipped.
        for (engine::Component* part :
             {static_cast<engine::Component*>(overlay->zentrioButton.get()),
              static_cast<engine::Component*>(overlay->mainOverlayLoadingPanel.get())})
            if (part != nullptr) RectOf(part->gameObject()).SetAnchoredPosition(place);
    }
    // The search by name keeps a repeated load from stacking a second tray canvas on one that is
    // still there.
    if (scene.buildIndex() == scene_names::kLevelChooser.buildIndex &&
        GameObject::Find("TrayAdCanvas") == nullptr) {
        // Under the scene fader (order 100), so fades cover the trays too.
        BuildTrayAds(MakeCanvas("TrayAdCanvas", 50)->transform());
    }
    // Looked up by name in the same way. Order 10 keeps this button under the trays' layer and far
    // below the overlay.
    if (scene.buildIndex() == scene_names::kCertificate.buildIndex &&
        GameObject::Find("EmailCertificateCanvas") == nullptr)
        BuildEmailCertificateButton(MakeCanvas("EmailCertificateCanvas", 10)->transform());
}

}  // namespace

// Makes the whole overlay and returns its root, as the template asks. The manager must come first,
// because every builder binds to it, and the localization manager last.
GameObject* BuildOverlay() {
    GameObject* root = MakeCanvas("ZentrioOverlay", kOverlayOrder);
    auto* overlay = root->AddComponent<ZentrioUIManager>();
    // Adding the component decides which manager is the single one. If an earlier overlay holds
    // that role, the new root goes back bare, with no windows or bindings.
    if (engine::SingleInstance<ZentrioUIManager>() != overlay) return root;

    // Taken from the scene that is active while the overlay is built; nothing in this function
    // updates it later.
    overlay->inMainScene =
        engine::SceneManager::GetActiveScene().buildIndex() == scene_names::kLevelChooser.buildIndex;
    root->AddComponent<WebViewController>();
    const Parts p{overlay, &root->transform()};
    // The first child, so it dims the game but none of the overlay's windows.
    overlay->overlayFade = Darkener(root->transform(), "Darkener")->ref<OverlayFadeController>();
    engine::Bind(overlay->overlayFade->GetComponent<engine::Button>()->onClick, overlay,
                 &ZentrioUIManager::Darkener_OnTap);
    BuildSignInPanel(p);
    BuildMainMenuPanel(p);
    BuildPrompts(p);
    BuildBadgePopup(p);
    // Made before BuildAds, which puts the ad windows into it. The host is passed as a plain
    // component.
    auto* ads = root->AddComponent<DynamicAdManager>([&](DynamicAdManager& manager) {
        manager.host = overlay->ref<engine::Component>();
        manager.adsAllowedHere = AdsMayShow;
    });
    BuildAds(p, *ads);
    BuildErrorCover(p);
    // The second sheet lies over the account, badge and ad windows and under everything built from
    // here on, so a certificate or location window can open on top of an open panel and dim it
    // too.
    overlay->windowFade = Darkener(root->transform(), "WindowDarkener")->ref<OverlayFadeController>();
    engine::Bind(overlay->windowFade->GetComponent<engine::Button>()->onClick, overlay,
                 &ZentrioUIManager::WindowDarkener_OnTap);
    BuildCertificateWindows(p);
    BuildLocationWindows(p);
    BuildBanner(p);
    BuildMainButton(p);
    BuildParentGate(p);
    overlay->adManager = ads->ref<DynamicAdManager>();
    // These names must match the canvases OnSceneLoaded makes, letter for letter.
    overlay->ownCanvases = {"TrayAdCanvas", "EmailCertificateCanvas"};
    // Last, so that it finds every localized text of the overlay.
    root->AddComponent<CZTLocalizationManager>(
        [&](CZTLocalizationManager& manager) { manager.canvas = root->ref(); });
    return root;
}

std::vector<ZentrioLayerAd*> BuildTrayAds(Transform& canvas) {
    // The tray waits at the right edge with only its tab showing, and slides out to the left.
    constexpr Vector2 kTray{620.0f, 160.0f};
    constexpr float kTab = 96.0f;
    // The holder stays fixed in the bottom right corner, 10 units up; only the wooden panel inside
    // it slides.
    GameObject* holder =
        Element(canvas, "TrayAd", {{1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 10.0f}, kTray});
    engine::Image* wood = Picture(holder->transform(), "TrayPanel", "Ads/Tray", At({1.0f, 0.0f}, {}, kTray));
    wood->preserveAspect = false;
    // How far the panel is pushed to the right when closed: 620 - 96 - 30 = 494, which leaves 126
    // units in view. The tab covers 14 to 110 of those, so it shows whole with a little wood
    // behind it.
    const Vector2 closed{kTray.x - kTab - 30.0f, 0.0f};
    RectOf(wood->gameObject()).SetAnchoredPosition(closed);
    auto* slide =
        wood->gameObject().AddComponent<support::TweenPosition_ZT>([&](support::TweenPosition_ZT& tween) {
            tween.from = {closed.x, closed.y, 0.0f};
            // Open, the panel stops 12 units short of the holder's right edge.
            tween.to = {-12.0f, 0.0f, 0.0f};
            tween.duration = 0.45f;
            tween.method = engine::TweenMethod::EaseInOut;
        });
    slide->SetEnabled(false);
    Transform& t = wood->transform();
    // The picture covers 174 to 586 of the panel's width, clear of the tab, and so is entirely off
    // the screen while the tray is closed.
    GameObject* picture = Element(t, "TrayPicture", At({1.0f, 0.5f}, {-34.0f, 0.0f}, {412, 103}));
    auto* raw = picture->AddComponent<engine::RawImage>();
    auto* pictureButton = picture->AddComponent<engine::Button>();
    engine::Button* tab =
        MakeButton(t, "TrayButton", "Ads/TrayArrow", At({0.0f, 0.5f}, {14.0f, 0.0f}, {kTab, kTab}));
    engine::Image* bell = Picture(tab->transform(), "TrayBell", "Ads/NotificationIcon",
                                  At({0.0f, 1.0f}, {-16.0f, 16.0f}, {56, 56}));
    // Makes the bell on the tab blink by fading it. It starts disabled, and the tray gets the
    // tween itself as its notificationIcon.
    auto* blink = bell->gameObject().AddComponent<support::TweenAlpha_ZT>([](support::TweenAlpha_ZT& tween) {
        tween.from = 0.0f;
        tween.to = 1.0f;
        tween.duration = 0.3f;
    });
    blink->SetEnabled(false);
    // The panel sits on the holder but drives the slide on the wood, so showing and hiding the
    // tray means sliding it.
    auto* panel = holder->AddComponent<SimplePanel>(
        [&](SimplePanel& shown) { shown.showTween = slide->ref<support::UITweener_ZT>(); });
    auto* tray = holder->AddComponent<ZentrioLayerAd>([&](ZentrioLayerAd& ad) {
        ad.AdID = kTraySlot;
        ad.panel = panel->ref<SimplePanel>();
        ad.image = raw->ref<engine::RawImage>();
        ad.arrowImage = tab->GetComponent<engine::Image>()->ref<engine::Image>();
        ad.notificationIcon = blink->ref<support::TweenAlpha_ZT>();
        ad.defaultSecondaryImage = Texture("Ads/DefaultSecondary");
    });
    // The tab works the tray and the picture follows the ad; they are separate buttons so that
    // opening the tray never opens the ad.
    engine::Bind(tab->onClick, tray, &ZentrioLayerAd::TrayButton_OnTap);
    engine::Bind(pictureButton->onClick, tray, &ZentrioLayerAd::OnInteract);
    std::vector<ZentrioLayerAd*> trays{tray};
    // The ad manager lives on the overlay, not on this canvas, so it is looked up. Without one the
    // tray is still built and returned, but nothing registers it for ads.
    if (DynamicAdManager* manager = engine::SingleInstance<DynamicAdManager>()) {
        std::vector<engine::Ref<ZentrioLayerAd>> refs;
        // The manager gets refs instead of the plain pointers, because the tray belongs to another
        // canvas and may go before the manager does.
        for (ZentrioLayerAd* ad : trays) refs.push_back(ad->ref<ZentrioLayerAd>());
        manager->AddMainMenuAds(refs, kTrayDelay);
    }
    return trays;
}

GameObject* BuildEmailCertificateButton(Transform& canvas) {
    engine::Button* button = MakeButton(canvas, "EmailCertificateButton", "Overlay/EmailButton",
                                        At({1.0f, 0.0f}, {-40.0f, 36.0f}, {kCornerButton, kCornerButton}));
    // The method is static, so the button holds no pointer to an overlay. The button is named as
    // the listener's owner.
    button->onClick.AddListener(button, [] { ZentrioUIManager::EmailCertificate(); });
    return &button->gameObject();
}

void KeepMainButtonOff(engine::Graphic& cover) {
    // The condition is kept and asked later, perhaps after the cover is gone, so it captures a ref
    // and not the reference it was given.
    const engine::Ref<engine::Graphic> blocker = cover.ref<engine::Graphic>();
    ZentrioUIManager::HideMainButtonWhile(cover.gameObject().ref(), [blocker] {
        const engine::Graphic* shown = blocker.get();
        // A cover counts only while it is active and takes touches: one that is faded out but
        // still in the scene does not keep the button away, and a destroyed one gives false.
        return shown != nullptr && shown->isActiveAndEnabled() && shown->raycastTarget;
    });
}

void KeepMainButtonOff(engine::GameObject& scene) {
    // The condition is always true, so the hiding is tied to the object passed along with it and
    // not to any state of the scene.
    ZentrioUIManager::HideMainButtonWhile(scene.ref(), [] { return true; });
}

void RegisterOverlay() {
    // The template comes first because the listener instantiates it. Call this once, before the
    // first scene loads: an earlier load would get no overlay, and a second call would add the
    // listener again.
    engine::Resources::RegisterTemplate(kOverlayTemplate, BuildOverlay);
    engine::SceneManager::sceneLoaded().AddListener(OnSceneLoaded);
}

}  // namespace scenes::overlay
