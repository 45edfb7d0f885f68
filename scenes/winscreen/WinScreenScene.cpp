#include "scenes/winscreen/WinScreenScene.h"

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Translation.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/UiBuilding.h"
#include "frame/pieces/SceneNames.h"
#include "menus/screens/LevelChooserController.h"
#include "menus/screens/TweenSize.h"
#include "menus/screens/WinSceneController.h"
#include "scenes/chooser/TitleLook.h"
#include "scenes/overlay/OverlayScene.h"

namespace scenes::winscreen {

namespace {
using engine::Vector2;
using namespace engine::ui;

// The circle's size when it covers the whole screen, in canvas units: its see-through hole (0.78 of the
// picture) then reaches past the corners of the widest screen.
constexpr float kOpenCircle = 3400.0f;
// Across from the middle of the screen, the gaps between the backdrop's first and second Wumpet and
// between its second and third.
constexpr float kLeftGap = -394.0f;
constexpr float kMiddleGap = 48.0f;

// Fades the object in from transparent; it starts hidden.
engine::AlphaTween* FadesIn(engine::GameObject& object, float duration) {
    object.AddComponent<engine::CanvasGroup>([](engine::CanvasGroup& group) { group.alpha = 0.0f; });
    auto* tween = object.AddComponent<engine::AlphaTween>([&](engine::AlphaTween& fade) {
        fade.from = 0.0f;
        fade.to = 1.0f;
        fade.duration = duration;
        fade.ignoreTimeScale = false;
    });
    tween->SetEnabled(false);
    return tween;
}

// Black bars against the four edges of the circle's picture, which follow it as it changes size, so a small
// circle still hides the screen.
void Surround(engine::GameObject& circle) {
    struct Side {
        Vector2 min, max, pivot, size;
    };
    const float far = 2.0f * kOpenCircle;
    for (const Side& side :
         {Side{{0, 0}, {0, 1}, {1, 0.5f}, {far, 2 * far}}, Side{{1, 0}, {1, 1}, {0, 0.5f}, {far, 2 * far}},
          Side{{0, 1}, {1, 1}, {0.5f, 0}, {0, far}}, Side{{0, 0}, {1, 0}, {0.5f, 1}, {0, far}}}) {
        engine::Image* black = Picture(circle.transform(), "Black", "Textures/Black",
                                       {side.min, side.max, side.pivot, {}, side.size});
        black->preserveAspect = false;
    }
}

// A paper strip behind words that stand over the busy backdrop.
engine::Transform& Paper(engine::Transform& parent, const std::string& name, Vector2 position, Vector2 size) {
    engine::Image* strip =
        Picture(parent, name, "UI/Certificate/NameField", At({0.5f, 0.5f}, position, size));
    strip->preserveAspect = false;
    return strip->transform();
}

// The buttons and keys of the end scene: back to the menu, or on to the certificate.
void BindControls(engine::GameObject& manager, menus::WinSceneController& controller, engine::Button& menu,
                  engine::Button& certificate) {
    engine::Bind(menu.onClick, &controller, &menus::WinSceneController::ReturnToMenu);
    engine::Bind(certificate.onClick, &controller, &menus::WinSceneController::GoToCertificate);
    // Keys start on the way back to the menu, which Escape / B also takes.
    manager.AddComponent<engine::FocusScope>(
        [menuRef = menu.ref<engine::Button>()](engine::FocusScope& scope) {
            scope.modal = false;
            scope.initialFocus = [menuRef]() -> engine::GameObject* {
                return menuRef ? &menuRef->gameObject() : nullptr;
            };
            scope.onCancel = [menuRef] {
                if (menuRef) menuRef->Press();
            };
        });
}

void BuildWinScreen() {
    chooser::BuildBackdrop("EndScene/Background");
    engine::GameObject* canvas = MakeCanvas("Canvas", 0);
    // The closing scene is the game's own from edge to edge.
    scenes::overlay::KeepMainButtonOff(*canvas);
    engine::Transform& root = canvas->transform();

    engine::Image* theEnd =
        Picture(root, "TheEnd", "EndScene/TheEnd", At({0.5f, 0.5f}, {0, 250}, {1000, 400}));
    theEnd->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    Lettering(theEnd->transform(), "Words", engine::i18n::N_("The End"), Band({0.03f, 0.1f}, {0.97f, 0.9f}),
              184, kLetteringYellow);
    auto* endTween = theEnd->gameObject().AddComponent<engine::ScaleTween>([](engine::ScaleTween& grow) {
        grow.from = {0.0f, 0.0f, 1.0f};
        grow.to = {1.0f, 1.0f, 1.0f};
        grow.duration = 0.8f;
        grow.method = engine::TweenMethod::BounceOut;
        grow.ignoreTimeScale = false;
    });
    endTween->SetEnabled(false);

    engine::Image* greatJob =
        Picture(root, "GreatJob", "EndScene/GreatJob", At({0.5f, 0.5f}, {0, 55}, {600, 240}));
    Lettering(greatJob->transform(), "Words", engine::i18n::N_("Great job!"),
              Band({0.03f, 0.1f}, {0.97f, 0.9f}), 110, kLetteringGreen);
    engine::Transform& pointPaper = Paper(root, "ThePoint", {0, -110}, {1400, 250});
    Words(
        pointPaper, "Text",
        engine::i18n::N_("You showed the Wumpets every step of the way home.\nThat is what programmers do!"),
        At({0.5f, 0.5f}, {0, 10}, {1300, 170}), 40, engine::TextAnchor::MiddleCenter);

    // The buttons stand in the gaps between the Wumpets of the backdrop (which is drawn 1080 high on every
    // screen), not on their faces.
    engine::Button* certificate = MakeButton(root, "CertificateButton", "UI/Level/CertificateButton",
                                             At({0.5f, 0.5f}, {kMiddleGap, -340}, {150, 150}));
    certificate->SetInteractable(engine::PlayerPrefs::GetInt(menus::LevelChooserController::kHighestLevel) >
                                 menus::LevelChooserController::kCertificateAfter);
    engine::Transform& certificateText = Paper(root, "CertificateText", {kMiddleGap, -450}, {290, 64});
    Words(certificateText, "Text", engine::i18n::N_("Your certificate"), Fill(8.0f), 30,
          engine::TextAnchor::MiddleCenter);
    engine::Button* menu =
        MakeButton(root, "MenuButton", "UI/Hud/Menu", At({0.5f, 0.5f}, {kLeftGap, -340}, {150, 150}));

    engine::Image* circle =
        Picture(root, "InvertedCircle", "EndScene/InvertedCircle", At({0.5f, 0.5f}, {}, {0, 0}));
    circle->preserveAspect = false;
    Surround(circle->gameObject());
    auto* circleTween = circle->gameObject().AddComponent<menus::TweenSize>([](menus::TweenSize& size) {
        size.from = {0.0f, 0.0f};
        size.to = {kOpenCircle, kOpenCircle};
        size.duration = 1.6f;
    });

    engine::GameObject* manager = engine::GameObject::Create("WinSceneController");
    auto* controller = manager->AddComponent<menus::WinSceneController>([&](menus::WinSceneController& c) {
        c.invertedCircleTween = circleTween->ref<menus::TweenSize>();
        c.theEndTween = endTween->ref<engine::ScaleTween>();
        c.greatJorbTween = FadesIn(greatJob->gameObject(), 0.6f)->ref<engine::AlphaTween>();
        c.thePointTtween = FadesIn(pointPaper.gameObject(), 0.6f)->ref<engine::AlphaTween>();
        c.learnMoreTween = FadesIn(certificate->gameObject(), 0.5f)->ref<engine::AlphaTween>();
        c.learnMoreTextTween = FadesIn(certificateText.gameObject(), 0.5f)->ref<engine::AlphaTween>();
        c.menuTween = FadesIn(menu->gameObject(), 0.5f)->ref<engine::AlphaTween>();
    });
    BindControls(*manager, *controller, *menu, *certificate);
}
}  // namespace

void RegisterWinScreenScene() {
    engine::SceneManager::RegisterScene(std::string(scene_names::kWinScreen.name),
                                        scene_names::kWinScreen.buildIndex, BuildWinScreen);
}

}  // namespace scenes::winscreen
