#include "scenes/chooser/ChooserScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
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
#include "menus/frame/FaderPanel.h"
#include "menus/frame/ReadAloud.h"
#include "menus/screens/LevelButtonLook.h"
#include "menus/screens/LevelChooserController.h"
#include "menus/screens/LevelGridFit.h"
#include "menus/screens/LevelList.h"
#include "menus/screens/TitleScreen.h"
#include "scenes/chooser/MenuUi.h"
#include "scenes/chooser/TitleLook.h"
#include "scenes/templates/FrameTemplates.h"
#include "telemetry/ui/EventManagerObject.h"

namespace scenes::chooser {

namespace {
using engine::Vector2;
using namespace menu_ui;

constexpr float kTopBar = 240.0f;
// Room under the grid for the now-playing label in the bottom-left corner.
constexpr float kBottomBar = 90.0f;
constexpr float kCornerButton = 140.0f;

// One level button: its picture, the number, the dialogue icon (hidden until the chooser shows it)
// and the look that follows the level's status.
engine::Button* MakeLevelButton(engine::Transform& grid) {
    engine::Button* button =
        MakeButton(grid, "LevelButton", "UI/Level/Button", At({0.0f, 1.0f}, {}, {150, 150}));
    engine::GameObject& object = button->gameObject();
    engine::Text* number =
        Label(object.transform(), "Number", "", Fill(0.0f), 72, engine::TextAnchor::MiddleCenter);
    // Raised above the middle: the picture's face sits over a lip at its foot, and digits stand low in their
    // line.
    RectOf(number->gameObject()).SetAnchors({0.12f, 0.28f}, {0.88f, 0.98f});
    RectOf(number->gameObject()).SetSizeDelta({0.0f, 0.0f});
    number->fontStyle = engine::FontStyle::Bold;
    number->resizeTextForBestFit = true;
    number->resizeTextMinSize = 18;
    number->resizeTextMaxSize = 68;
    engine::Image* icon =
        Picture(object.transform(), "DialogLevelIcon", "UI/Level/DialogLevelIcon", Fill(0.0f));
    icon->gameObject().SetActive(false);

    auto* pulse = object.AddComponent<engine::ScaleTween>([](engine::ScaleTween& tween) {
        tween.from = {1.0f, 1.0f, 1.0f};
        tween.to = {1.08f, 1.08f, 1.0f};
        tween.duration = 0.7f;
        tween.style = engine::TweenStyle::PingPong;
        tween.method = engine::TweenMethod::EaseInOut;
    });
    pulse->SetEnabled(false);
    object.AddComponent<menus::LevelButtonLook>([&](menus::LevelButtonLook& look) {
        look.availableSprite = engine::Resources::Load<engine::Sprite>("UI/Level/Button");
        look.beatenSprite = engine::Resources::Load<engine::Sprite>("UI/Level/Button_Beaten");
        look.lockedSprite = engine::Resources::Load<engine::Sprite>("UI/Level/Button_Locked");
        look.image = button->GetComponent<engine::Image>()->ref<engine::Image>();
        look.number = number->ref<engine::Text>();
        look.pulse = pulse->ref<engine::ScaleTween>();
        look.dialogIcon = icon->ref<engine::Image>();
    });
    return button;
}

void BuildChooser() {
    // The telemetry manager starts with the game and survives every later scene; a copy made when the menu
    // loads again destroys itself.
    telemetry::CreateEventManagerObject(engine::os::DeploymentSettings::Load());
    const TitleLook title = BuildTitleLook();
    engine::GameObject* canvas = MakeCanvas("Canvas", 0);
    engine::Transform& root = canvas->transform();

    engine::Button* play =
        MakeButton(root, "PlayButton", "UI/Title/PlayButton", At({0.5f, 0.5f}, {0.0f, -60.0f}, {540, 150}));

    // The level grid's page.
    engine::GameObject* page = Element(root, "LevelGrid", Fill());
    engine::Transform& top = page->transform();
    engine::Button* back = MakeButton(top, "BackButton", "UI/Hud/Back",
                                      At({0.0f, 1.0f}, {90.0f, -90.0f}, {kCornerButton, kCornerButton}));
    engine::Button* certificate = MakeButton(
        top, "CertificateButton", "UI/Level/CertificateButton",
        At({1.0f, 1.0f}, {-90.0f - kCornerButton - 30.0f, -90.0f}, {kCornerButton, kCornerButton}));
    certificate->colors.disabledColor = {0.55f, 0.55f, 0.55f, 0.6f};

    engine::GameObject* view = Element(top, "LevelScroll", Fill());
    RectOf(*view).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    RectOf(*view).SetSizeDelta({-120.0f, -kTopBar - kBottomBar});
    RectOf(*view).SetAnchoredPosition({0.0f, -(kTopBar - kBottomBar) / 2.0f});
    view->AddComponent<engine::Image>([](engine::Image& catcher) {
        catcher.color = {1.0f, 1.0f, 1.0f, 0.0f};
    });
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
    for (std::size_t i = 0; i < files.size(); ++i)
        buttons.push_back(MakeLevelButton(levels->transform())->ref<engine::Button>());

    view->AddComponent<menus::LevelGridFit>([&](menus::LevelGridFit& fit) {
        fit.viewport = RectOf(*view).ref<engine::RectTransform>();
        fit.content = RectOf(*levels).ref<engine::RectTransform>();
        fit.grid = grid->ref<engine::GridLayoutGroup>();
        fit.scroll = scroll->ref<engine::ScrollRect>();
    });

    templates::BuildMusicButton(root);
    engine::GameObject& readAloud = templates::BuildReadAloudToggle(root)->gameObject();
    menus::FaderPanel* fader = templates::BuildFaderPanel(false);

    engine::GameObject* manager = engine::GameObject::Create("LevelChooser");
    auto* screen = manager->AddComponent<menus::TitleScreen>([&](menus::TitleScreen& faces) {
        for (engine::GameObject* object : title.titleOnly) faces.titleObjects.push_back(object->ref());
        faces.titleObjects.push_back(play->gameObject().ref());
        faces.titleObjects.push_back(readAloud.ref());
        faces.gridObjects.push_back(page->ref());
        faces.playButton = play->ref<engine::Button>();
        faces.backButton = back->ref<engine::Button>();
    });
    auto* chooser =
        manager->AddComponent<menus::LevelChooserController>([&](menus::LevelChooserController& c) {
            c.fader = fader->ref<menus::FaderPanel>();
            c.levelFiles = std::move(files);
            c.levelButtons = std::move(buttons);
            c.certificateButton = certificate->ref<engine::Button>();
            c.playButton = play->ref<engine::Button>();
        });
    const auto faces = screen->ref<menus::TitleScreen>();
    const auto control = chooser->ref<menus::LevelChooserController>();
    // Keys start on the play button, and on the grid at the newest level that can be played.
    manager->AddComponent<engine::FocusScope>([&](engine::FocusScope& scope) {
        scope.modal = false;
        scope.initialFocus = [faces, control, playRef = play->gameObject().ref()]() -> engine::GameObject* {
            const menus::TitleScreen* shown = faces.get();
            if (shown == nullptr || !shown->showingGrid()) return playRef.get();
            const menus::LevelChooserController* c = control.get();
            engine::GameObject* newest = nullptr;
            if (c != nullptr)
                for (const auto& button : c->levelButtons)
                    if (button && button->IsInteractable()) newest = &button->gameObject();
            return newest;
        };
    });
    play->onClick.AddListener([faces] {
        if (auto* shown = faces.get()) shown->ShowLevelGrid();
    });
    back->onClick.AddListener([faces] {
        if (auto* shown = faces.get()) shown->ShowTitle();
    });
    certificate->onClick.AddListener([control] {
        if (auto* c = control.get()) c->LaunchCertificateScene();
    });
}
}  // namespace

void RegisterChooserScene() {
    engine::SceneManager::RegisterScene("LevelChooser", 0, BuildChooser);
}

}  // namespace scenes::chooser
