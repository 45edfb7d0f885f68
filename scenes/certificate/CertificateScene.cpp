#include "scenes/certificate/CertificateScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PositionTween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilding.h"
#include "frame/pieces/FaderPanel.h"
#include "frame/pieces/SceneNames.h"
#include "menus/screens/CertificateSystem.h"
#include "menus/screens/LevelList.h"
#include "scenes/chooser/TitleLook.h"
#include "scenes/templates/FrameTemplates.h"

namespace scenes::certificate {

namespace {
using engine::Vector2;
using namespace engine::ui;

// Side of the square buttons and height of the bottom row; the name field and the Controls element
// derive their places from it.
constexpr float kButton = 150.0f;
// The controls' row, from the bottom of the screen.
constexpr float kBottom = 36.0f;
// How far below its place a control waits while it is off the screen.
constexpr float kOffScreen = 320.0f;

// A text filling a band of the certificate picture, given in fractions of the picture.
engine::Text* OnPaper(engine::Transform& paper, const std::string& name, const std::string& text, Vector2 min,
                      Vector2 max, int largest) {
    // Fill gives a first placement that the next lines replace: the anchors become the band and a
    // zero size delta makes the label exactly as large as it. On the 1150 by 812 sheet the name
    // band from 0.2 to 0.8 is 690 units wide.
    engine::Text* label = Label(paper, name, text, Fill(), largest, engine::TextAnchor::MiddleCenter);
    RectOf(label->gameObject()).SetAnchors(min, max);
    RectOf(label->gameObject()).SetSizeDelta({0.0f, 0.0f});
    RectOf(label->gameObject()).SetAnchoredPosition({0.0f, 0.0f});
    // Long text shrinks from the largest size down to 14 to stay inside its band.
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 14;
    label->resizeTextMaxSize = largest;
    return label;
}

// Moves the object between its place (forward) and kOffScreen below it (reverse); it starts in place.
engine::PositionTween* SlideFromBelow(engine::GameObject& object) {
    // Reads the position the object has now, so the object must be placed before this is called.
    // For the controls at y 36 the slide starts at 36 - 320 = -284, and being 150 high they end at
    // -134, wholly below the screen.
    const Vector2 place = RectOf(object).anchoredPosition();
    auto* tween = object.AddComponent<engine::PositionTween>([&](engine::PositionTween& slide) {
        slide.from = {place.x, place.y - kOffScreen, 0.0f};
        slide.to = {place.x, place.y, 0.0f};
        slide.duration = 0.45f;
        slide.method = engine::TweenMethod::EaseInOut;
    });
    // Added switched off, so the object rests in its place until something enables or plays the
    // tween.
    tween->SetEnabled(false);
    return tween;
}

engine::InputField* NameInput(engine::Transform& parent) {
    engine::Image* box =
        Picture(parent, "NameInput", "UI/Certificate/NameField",
                At({0.5f, 0.0f}, {-190.0f, kBottom + (kButton - 128.0f) / 2.0f}, {640.0f, 128.0f}), true);
    box->preserveAspect = false;
    engine::Transform& inside = box->transform();
    engine::Text* typed = Label(inside, "Text", "", Fill(34.0f), 56, engine::TextAnchor::MiddleLeft);
    typed->supportRichText = false;
    typed->resizeTextForBestFit = true;
    typed->resizeTextMinSize = 20;
    typed->resizeTextMaxSize = 56;
    engine::Text* hint = Words(inside, "Placeholder", engine::i18n::N_("Type your name"), Fill(34.0f), 52,
                               engine::TextAnchor::MiddleLeft);
    hint->color = {kInk.r, kInk.g, kInk.b, 0.45f};
    hint->fontStyle = engine::FontStyle::Italic;
    return box->gameObject().AddComponent<engine::InputField>([&](engine::InputField& field) {
        field.textComponent = typed->ref<engine::Text>();
        field.placeholder = hint->ref<engine::Graphic>();
        // A generous name; the certificate shrinks and wraps it to fit.
        field.characterLimit = 60;
    });
}

// The buttons and keys of the certificate: save, share, back to the menu, and Return in the name field.
void BindControls(engine::GameObject& manager, menus::CertificateSystem& system, engine::Button& save,
                  engine::Button& share, engine::Button& menu, engine::InputField& field) {
    engine::Bind(save.onClick, &system, &menus::CertificateSystem::SaveCertificate);
    engine::Bind(share.onClick, &system, &menus::CertificateSystem::ShareCertEmail);
    engine::Bind(menu.onClick, &system, &menus::CertificateSystem::MainMenuButton_OnClick);
    // Return in the name field saves the certificate, as the save button does.
    engine::Bind(field.onSubmit, &system, &menus::CertificateSystem::SaveCertificate);
    manager.AddComponent<engine::FocusScope>(
        [fieldRef = field.gameObject().ref(),
         menuRef = menu.ref<engine::Button>()](engine::FocusScope& scope) {
            scope.modal = false;
            scope.initialFocus = [fieldRef] { return fieldRef.get(); };
            scope.onCancel = [menuRef] {
                if (menuRef) menuRef->Press();
            };
        });
}

void BuildCertificate() {
    chooser::BuildBackdrop("Backgrounds/Sunset");
    engine::GameObject* canvas = MakeCanvas("Canvas", 0);
    engine::Transform& root = canvas->transform();

    // The sheet's picture is square-cornered paper; a thin ink mat behind it frames it like a picture on
    // the wall instead of leaving a pale box on the sunset.
    engine::Image* mat = Picture(root, "CertificateMat", "Textures/White",
                                 At({0.5f, 1.0f}, {0.0f, -16.0f}, {1166.0f, 828.0f}));
    mat->preserveAspect = false;
    mat->color = kInk;
    engine::Image* paper = Picture(root, "Certificate", "Certificate/Background",
                                   At({0.5f, 1.0f}, {0.0f, -24.0f}, {1150.0f, 812.0f}));
    engine::Transform& sheet = paper->transform();
    Lettering(sheet, "Title", engine::i18n::N_("Certificate"), Band({0.24f, 0.76f}, {0.76f, 0.89f}), 86,
              kLetteringWhite);
    engine::Text* name = OnPaper(sheet, "NameLabel", "", {0.2f, 0.545f}, {0.8f, 0.7f}, 84);
    name->fontStyle = engine::FontStyle::Bold;
    name->supportRichText = false;
    engine::Text* body = OnPaper(sheet, "BodyLabel", "", {0.26f, 0.27f}, {0.68f, 0.5f}, 44);
    // A format: the certificate puts the highest level won in place of "{0}".
    engine::i18n::Localize(*body,
                           std::string(engine::i18n::N_(
                               "helped the Wumpets bring every lost soul home, all the way to level {0}!")));
    engine::Text* date = OnPaper(sheet, "DateLabel", "", {0.33f, 0.155f}, {0.67f, 0.24f}, 40);

    engine::InputField* field = NameInput(root);

    engine::GameObject* controls =
        Element(root, "Controls", At({0.5f, 0.0f}, {310.0f, kBottom}, {2.0f * kButton + 30.0f, kButton}));
    engine::Button* save = MakeButton(controls->transform(), "SaveButton", "UI/NodeMenu/Drop",
                                      At({0.0f, 0.5f}, {}, {kButton, kButton}));
    engine::Button* share = MakeButton(controls->transform(), "ShareButton", "UI/Certificate/ShareButton",
                                       At({1.0f, 0.5f}, {}, {kButton, kButton}));
    share->colors.disabledColor = {0.55f, 0.55f, 0.55f, 0.6f};
    engine::Button* menu =
        MakeButton(root, "MenuButton", "UI/Hud/Menu", At({0.0f, 0.0f}, {40.0f, kBottom}, {kButton, kButton}));

    // Says where a saved picture went; above the buttons, hidden until a save.
    engine::Image* savedStrip =
        Picture(root, "SavedBanner", "UI/Certificate/NameField",
                At({0.5f, 0.0f}, {0.0f, kBottom + kButton + 30.0f}, {1000.0f, 90.0f}));
    savedStrip->preserveAspect = false;
    savedStrip->raycastTarget = false;
    engine::Text* savedWords =
        Label(savedStrip->transform(), "SavedText", "", Fill(20.0f), 40, engine::TextAnchor::MiddleCenter);
    savedWords->supportRichText = false;
    savedWords->resizeTextForBestFit = true;
    savedWords->resizeTextMinSize = 18;
    savedWords->resizeTextMaxSize = 40;
    auto* savedGroup =
        savedStrip->gameObject().AddComponent<engine::CanvasGroup>([](engine::CanvasGroup& group) {
            group.alpha = 0.0f;
            group.blocksRaycasts = false;
        });

    menus::FaderPanel* fader = templates::BuildFaderPanel(false);

    engine::GameObject* manager = engine::GameObject::Create("CertificateSystem");
    auto* system = manager->AddComponent<menus::CertificateSystem>([&](menus::CertificateSystem& c) {
        c.fader = fader->ref<menus::FaderPanel>();
        c.nameField = field->ref<engine::InputField>();
        c.emailButton = share->ref<engine::Button>();
        // The account overlay's canvases (its account button sits on the sheet at 4:3).
        c.hiddenWhilePictured = {"ZentrioOverlay", "EmailCertificateCanvas"};
        c.cert_NameLabel = name->ref<engine::Text>();
        c.cert_bodyLabel = body->ref<engine::Text>();
        c.cert_DateLabel = date->ref<engine::Text>();
        c.cert_EmailButtonTween = SlideFromBelow(*controls)->ref<engine::PositionTween>();
        c.cert_MenuButtonTween = SlideFromBelow(menu->gameObject())->ref<engine::PositionTween>();
        c.successShareText = "Certificate: shared, level {0}";
        c.savedBanner = savedGroup->ref<engine::CanvasGroup>();
        c.savedLabel = savedWords->ref<engine::Text>();
        c.highestShown = menus::CountPuzzleLevels(menus::LoadLevelFiles());
    });
    BindControls(*manager, *system, *save, *share, *menu, *field);
}
}  // namespace

void RegisterCertificateScene() {
    engine::SceneManager::RegisterScene(std::string(scene_names::kCertificate.name),
                                        scene_names::kCertificate.buildIndex, BuildCertificate);
}

}  // namespace scenes::certificate
