/*
 * Builds the menu scene, which has two faces on one canvas: a title with a play button and a
 * scrolling grid with one button per level file. BuildChooser creates the visible objects first,
 * then a manager object whose TitleScreen switches the faces and whose LevelChooserController owns
 * the level files and their buttons. The components get references to the objects they work on, so
 * the objects must exist before the components are filled in. BindControls comes last, because it
 * connects the buttons to both finished components. The work runs only when the registered scene
 * is built.
 */
#include "scenes/chooser/ChooserScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/Translation.h"
#include "engine/os/DeploymentSettings.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilding.h"
#include "frame/pieces/FaderPanel.h"
#include "frame/pieces/ReadAloud.h"
#include "frame/pieces/SceneNames.h"
#include "menus/screens/LanguageChooser.h"
#include "menus/screens/LevelButtonLook.h"
#include "menus/screens/LevelChooserController.h"
#include "menus/screens/LevelGridFit.h"
#include "menus/screens/LevelList.h"
#include "menus/screens/TitleScreen.h"
#include "scenes/chooser/TitleLook.h"
#include "scenes/templates/FrameTemplates.h"
#include "telemetry/ui/EventManagerObject.h"

namespace scenes::chooser {

namespace {
using engine::Vector2;
using namespace engine::ui;

// Height kept free above the scrolling grid for the corner buttons; the view's size and its offset
// are both derived from this and kBottomBar.
constexpr float kTopBar = 240.0f;
// Room under the grid for the now-playing label in the bottom-left corner.
constexpr float kBottomBar = 90.0f;
// Width and height of a corner button, also used to work out how far the certificate button stands
// from the edge.
constexpr float kCornerButton = 140.0f;

// One level button: its picture, the number, the dialogue icon (hidden until the chooser shows it)
// and the look that follows the level's status.
engine::Button* MakeLevelButton(engine::Transform& grid) {
    // Starts with the available look; LevelButtonLook holds the sprites for the other statuses and
    // the image to put them on.
    engine::Button* button =
        MakeButton(grid, "LevelButton", "UI/Level/Button", At({0.0f, 1.0f}, {}, {150, 150}));
    engine::GameObject& object = button->gameObject();
    engine::Text* number =
        Label(object.transform(), "Number", "", Fill(0.0f), 72, engine::TextAnchor::MiddleCenter);
    // Raised above the middle: the picture's face sits over a lip at its foot, and digits stand low in their
    // line.
    RectOf(number->gameObject()).SetAnchors({0.12f, 0.28f}, {0.88f, 0.98f});
    // With no extra size, the label is exactly the area between its anchors. On a 150 unit button
    // that is 18 to 132 across and 42 to 147 up, and it scales along when the grid resizes the
    // button.
    RectOf(number->gameObject()).SetSizeDelta({0.0f, 0.0f});
    number->fontStyle = engine::FontStyle::Bold;
    // Best fit picks the size between 18 and 68, so numbers with more digits shrink to stay inside
    // the face.
    number->resizeTextForBestFit = true;
    number->resizeTextMinSize = 18;
    number->resizeTextMaxSize = 68;
    engine::Image* icon =
        Picture(object.transform(), "DialogLevelIcon", "UI/Level/DialogLevelIcon", Fill(0.0f));
    icon->gameObject().SetActive(false);

    // Swells the button by 8 percent and back, so a 150 unit button peaks at 162.
    auto* pulse = object.AddComponent<engine::ScaleTween>([](engine::ScaleTween& tween) {
        tween.from = {1.0f, 1.0f, 1.0f};
        tween.to = {1.08f, 1.08f, 1.0f};
        tween.duration = 0.7f;
        tween.style = engine::TweenStyle::PingPong;
        tween.method = engine::TweenMethod::EaseInOut;
    });
    // Off at first, so that a new button stays still; the look holds a reference to the tween and
    // can switch it on for the level that should stand out.
    pulse->SetEnabled(false);
    // The callback captures locals by reference, which works because it runs inside AddComponent,
    // before this function returns.
    object.AddComponent<menus::LevelButtonLook>([&](menus::LevelButtonLook& look) {
        look.availableSprite = engine::Resources::Load<engine::Sprite>("UI/Level/Button");
        look.beatenSprite = engine::Resources::Load<engine::Sprite>("UI/Level/Button_Beaten");
        look.lockedSprite = engine::Resources::Load<engine::Sprite>("UI/Level/Button_Locked");
        look.helpedSprite = engine::Resources::Load<engine::Sprite>("UI/Level/Button_Helped");
        look.image = button->GetComponent<engine::Image>()->ref<engine::Image>();
        look.number = number->ref<engine::Text>();
        look.pulse = pulse->ref<engine::ScaleTween>();
        look.dialogIcon = icon->ref<engine::Image>();
    });
    return button;
}

// The grown-up's language control: a paper strip in the title's bottom-right corner naming the shown
// language, and the list it opens with every language by its own name.
engine::GameObject* BuildLanguageChooser(engine::Transform& root) {
    engine::Button* open = MakeButton(root, "LanguageButton", "UI/Certificate/NameField",
                                      At({1.0f, 0.0f}, {-210.0f, 62.0f}, {360.0f, 92.0f}));
    open->GetComponent<engine::Image>()->preserveAspect = false;
    engine::Text* shownName =
        Label(open->transform(), "LanguageName", "", Fill(14.0f), 40, engine::TextAnchor::MiddleCenter);
    shownName->fontStyle = engine::FontStyle::Bold;
    shownName->resizeTextForBestFit = true;
    shownName->resizeTextMinSize = 18;
    shownName->resizeTextMaxSize = 40;

    // The list's rows and the window's height both follow from this vector, so another language
    // needs no layout change here.
    const std::vector<engine::i18n::LanguageChoice> languages = engine::i18n::AvailableLanguages();
    engine::GameObject* list = Element(root, "LanguageList", Fill());
    // Fills the screen behind the window and serves as both the dimming and the close button, so a
    // press beside the window closes the list. It has to be created before the window, since later
    // siblings draw on top and get the press first.
    engine::Button* close = MakeButton(list->transform(), "LanguageListClose", "Textures/White", Fill());
    engine::Image* dim = close->GetComponent<engine::Image>();
    dim->preserveAspect = false;
    dim->color = {0.0f, 0.0f, 0.0f, 0.45f};
    // The pressed tint multiplies the picture's colour, so plain white keeps the dimming unchanged
    // while it is pressed.
    close->colors.pressedColor = {1.0f, 1.0f, 1.0f, 1.0f};
    constexpr float kRow = 130.0f;
    // Room for the title and margins plus one row per language: three languages give 250 + 3 * 130
    // = 640.
    const float height = 250.0f + kRow * static_cast<float>(languages.size());
    engine::Image* window = Picture(list->transform(), "LanguageWindow", "Overlay/Window",
                                    At({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, height}), true);
    window->preserveAspect = false;
    Lettering(window->transform(), "Title", engine::i18n::N_("Language"),
              At({0.5f, 1.0f}, {0.0f, -66.0f}, {560.0f, 84.0f}), 60, kLetteringWhite);

    std::vector<menus::LanguageChooser::Choice> choices;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // Rows go down from the window's top edge: the first at -200, the second at -330. The step
        // of 130 leaves 18 units between buttons that are 112 high.
        const float y = -200.0f - kRow * static_cast<float>(i);
        engine::Button* pick =
            MakeButton(window->transform(), "Language_" + languages[i].code, "UI/Dialogue/ResponseButton",
                       At({0.5f, 1.0f}, {0.0f, y}, {560.0f, 112.0f}));
        // A language's own name, never translated: the one who reads it is looking for their language.
        engine::Text* name = Label(pick->transform(), "Name", languages[i].name, Fill(16.0f), 46,
                                   engine::TextAnchor::MiddleCenter);
        name->fontStyle = engine::FontStyle::Bold;
        name->resizeTextForBestFit = true;
        name->resizeTextMinSize = 18;
        name->resizeTextMaxSize = 46;
        // The mark belongs to the window, not to the button, and stands to its left: it spans -398
        // to -302 while the button begins at -280.
        engine::Image* mark = Picture(window->transform(), "Shown_" + languages[i].code, "UI/ConfirmBox/Yes",
                                      At({0.5f, 1.0f}, {-350.0f, y}, {96.0f, 96.0f}));
        // Keeps code, button and mark together, so the chooser need not match separate lists by
        // index.
        choices.push_back({languages[i].code, pick->ref<engine::Button>(), mark->gameObject().ref()});
    }

    // The chooser sits on its own object rather than on the list, so it stays active while the
    // list is hidden.
    engine::GameObject* control = engine::GameObject::Create("LanguageChooser");
    control->AddComponent<menus::LanguageChooser>([&](menus::LanguageChooser& chooser) {
        chooser.openButton = open->ref<engine::Button>();
        chooser.shownName = shownName->ref<engine::Text>();
        chooser.list = list->ref();
        chooser.closeButton = close->ref<engine::Button>();
        chooser.choices = std::move(choices);
    });
    // The caller needs the opening button to show and hide it with the title.
    return &open->gameObject();
}

// The buttons and keys of the menu: from the title to the grid and back, and on to the certificate.
void BindControls(engine::GameObject& manager, menus::TitleScreen& screen,
                  menus::LevelChooserController& chooser, engine::Button& play, engine::Button& back,
                  engine::Button& certificate) {
    // References instead of plain pointers, because the focus callback outlives this function and
    // must notice when a component is gone.
    const auto faces = screen.ref<menus::TitleScreen>();
    const auto control = chooser.ref<menus::LevelChooserController>();
    // Keys start on the play button, and on the grid at the newest level that can be played.
    manager.AddComponent<engine::FocusScope>([&](engine::FocusScope& scope) {
        scope.modal = false;
        // Evaluated each time focus is asked for, so the answer follows the face shown at that
        // moment.
        scope.initialFocus = [faces, control, playRef = play.gameObject().ref()]() -> engine::GameObject* {
            const menus::TitleScreen* shown = faces.get();
            // Without a living TitleScreen, or while the title shows, focus goes to the play
            // button.
            if (shown == nullptr || !shown->showingGrid()) return playRef.get();
            const menus::LevelChooserController* c = control.get();
            engine::GameObject* newest = nullptr;
            // The loop runs to the end and keeps the last match: with ten buttons of which the
            // first four are interactable, the fourth wins. This relies on levelButtons being in
            // level order. If none can be pressed, the result is null.
            if (c != nullptr)
                for (const auto& button : c->levelButtons)
                    if (button && button->IsInteractable()) newest = &button->gameObject();
            return newest;
        };
    });
    // Play and back only switch faces within this scene; the certificate button goes through the
    // controller, which leaves it.
    engine::Bind(play.onClick, &screen, &menus::TitleScreen::ShowLevelGrid);
    engine::Bind(back.onClick, &screen, &menus::TitleScreen::ShowTitle);
    engine::Bind(certificate.onClick, &chooser, &menus::LevelChooserController::LaunchCertificateScene);
}

// Siblings created later draw over earlier ones, so the order of the calls below is also the
// stacking order on the canvas.
void BuildChooser() {
    // The telemetry manager starts with the game and survives every later scene; a copy made when the menu
    // loads again destroys itself.
    telemetry::CreateEventManagerObject(engine::os::DeploymentSettings::Load());
    // Besides the backdrop this yields titleOnly, the objects that TitleScreen must hide along
    // with the play button.
    const TitleLook title = BuildTitleLook();
    engine::GameObject* canvas = MakeCanvas("Canvas", 0);
    engine::Transform& root = canvas->transform();

    engine::Button* play =
        MakeButton(root, "PlayButton", "UI/Title/PlayButton", At({0.5f, 0.5f}, {0.0f, -60.0f}, {540, 150}));
    Lettering(play->transform(), "Words", engine::i18n::N_("Play!"), Band({0.3f, 0.18f}, {0.95f, 0.82f}), 48,
              kLetteringWhite);

    // The level grid's page.
    engine::GameObject* page = Element(root, "LevelGrid", Fill());
    engine::Transform& top = page->transform();
    engine::Button* back = MakeButton(top, "BackButton", "UI/Hud/Back",
                                      At({0.0f, 1.0f}, {90.0f, -90.0f}, {kCornerButton, kCornerButton}));
    // Placed at -90 - 140 - 30 = -260 from the right edge, which leaves the corner itself free for
    // another button of the same size with a gap of 30.
    engine::Button* certificate = MakeButton(
        top, "CertificateButton", "UI/Level/CertificateButton",
        At({1.0f, 1.0f}, {-90.0f - kCornerButton - 30.0f, -90.0f}, {kCornerButton, kCornerButton}));
    certificate->colors.disabledColor = {0.55f, 0.55f, 0.55f, 0.6f};

    engine::GameObject* view = Element(top, "LevelScroll", Fill());
    RectOf(*view).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The anchors stretch the view over the whole page, and the negative size trims it by 120
    // across and 240 + 90 = 330 in height. The shift of -75 then splits that height unevenly: on a
    // page 1080 high the view is 750 high, from 90 above the bottom to 240 below the top.
    RectOf(*view).SetSizeDelta({-120.0f, -kTopBar - kBottomBar});
    RectOf(*view).SetAnchoredPosition({0.0f, -(kTopBar - kBottomBar) / 2.0f});
    // Fully transparent, but it still gives the view a surface, so a drag that starts between two
    // buttons can scroll the grid.
    view->AddComponent<engine::Image>([](engine::Image& catcher) {
        catcher.color = {1.0f, 1.0f, 1.0f, 0.0f};
    });
    // Clips the buttons that are scrolled out of the view, which would otherwise draw over the
    // bars.
    view->AddComponent<engine::RectMask2D>();
    engine::GameObject* levels = Element(view->transform(), "Levels", Fill());
    auto* grid = levels->AddComponent<engine::GridLayoutGroup>();
    auto* scroll = view->AddComponent<engine::ScrollRect>([&](engine::ScrollRect& scroller) {
        scroller.content = RectOf(*levels).ref<engine::RectTransform>();
        scroller.horizontal = false;
        scroller.movementType = engine::ScrollRect::MovementType::Clamped;
    });

    std::vector<menus::LevelFile> files = menus::LoadLevelFiles();
    std::vector<engine::Ref<engine::Button>> buttons;
    // One button per file in the same order, so an index means the same level in both vectors. No
    // files give an empty grid.
    for (std::size_t i = 0; i < files.size(); ++i)
        buttons.push_back(MakeLevelButton(levels->transform())->ref<engine::Button>());

    // Cell sizes and columns are not set here; this component gets all the parts it needs to work
    // them out from the viewport.
    view->AddComponent<menus::LevelGridFit>([&](menus::LevelGridFit& fit) {
        fit.viewport = RectOf(*view).ref<engine::RectTransform>();
        fit.content = RectOf(*levels).ref<engine::RectTransform>();
        fit.grid = grid->ref<engine::GridLayoutGroup>();
        fit.scroll = scroll->ref<engine::ScrollRect>();
    });

    // In neither of the TitleScreen's lists below, so switching faces leaves the music button
    // alone.
    templates::BuildMusicButton(root);
    engine::GameObject& readAloud = templates::BuildReadAloudToggle(root)->gameObject();
    engine::GameObject* language = BuildLanguageChooser(root);
    menus::FaderPanel* fader = templates::BuildFaderPanel(false);

    engine::GameObject* manager = engine::GameObject::Create("LevelChooser");
    // An object that belongs to one face must be added to that face's list. The page alone is
    // enough for the grid, since its children are shown and hidden with it.
    auto* screen = manager->AddComponent<menus::TitleScreen>([&](menus::TitleScreen& faces) {
        for (engine::GameObject* object : title.titleOnly) faces.titleObjects.push_back(object->ref());
        faces.titleObjects.push_back(play->gameObject().ref());
        faces.titleObjects.push_back(readAloud.ref());
        faces.titleObjects.push_back(language->ref());
        faces.gridObjects.push_back(page->ref());
        faces.playButton = play->ref<engine::Button>();
        faces.backButton = back->ref<engine::Button>();
    });
    auto* chooser =
        manager->AddComponent<menus::LevelChooserController>([&](menus::LevelChooserController& c) {
            c.fader = fader->ref<menus::FaderPanel>();
            // Both vectors are handed over here and are empty afterwards, so anything that needs
            // them, such as the loop making the buttons, must come earlier.
            c.levelFiles = std::move(files);
            c.levelButtons = std::move(buttons);
            c.certificateButton = certificate->ref<engine::Button>();
            c.playButton = play->ref<engine::Button>();
        });
    BindControls(*manager, *screen, *chooser, *play, *back, *certificate);
}
}  // namespace

// Only hands BuildChooser to the scene manager under this name and index; it must run before the
// scene is first loaded.
void RegisterChooserScene() {
    engine::SceneManager::RegisterScene(std::string(scene_names::kLevelChooser.name),
                                        scene_names::kLevelChooser.buildIndex, BuildChooser);
}

}  // namespace scenes::chooser
