/*
 * Builds the controls of the staged help and connects them to the component that runs it. The
 * stage dots, spinner and "try again" bubble are children of the button, so they appear and vanish
 * with it, while the marks get a separate layer of their own. All of these are made first, then
 * handed to one HintStages component on the level controller's object, and the button's click is
 * bound last because it needs that component.
 */
#include "scenes/playlevel/HintStagesUi.h"

#include <string>

#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Translation.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilding.h"
#include "level/play/GameManager.h"
#include "level/play/HintStages.h"
#include "level/play/Hints.h"

namespace scenes::playlevel {

using engine::i18n::N_;
using engine::ui::At;

level::HintStages* BuildHintStages(engine::Transform& hud, engine::Transform& below,
                                   level::GameManager& manager, level::TutorialController& tutorial) {
    // Under the hint button, a little smaller, so the two read as one pair and the title keeps its room on
    // narrow screens. The reminder banner beside it is gone once the hint has been opened, before this
    // button is offered.
    engine::Button* button = engine::ui::MakeButton(hud, "ShowMeButton", "UI/Hud/ShowMe",
                                                    At({1.0f, 1.0f}, {-270.0f, -245.0f}, {120.0f, 120.0f}));
    engine::Transform& b = button->transform();
    // The spinner is a picture filled around its centre; its rectangle is passed on below as
    // `thinking`.
    engine::Image* spinner =
        engine::ui::Picture(b, "ShowMeThinking", "UI/HoldRing", engine::ui::Fill(-14.0f));
    spinner->fillMethod = engine::Image::FillMethod::Radial360;
    spinner->type = engine::Image::Type::Filled;
    // An arc of 0.3 x 360 = 108 degrees instead of a closed ring, so that a turn of it can be
    // seen.
    spinner->fillAmount = 0.3f;
    spinner->gameObject().SetActive(false);
    std::vector<engine::Ref<engine::Image>> dots;
    // The dots are centred under the button at x = -34, 0 and 34. At 32 units wide they stand 2
    // apart, and their names count from 1.
    for (int i = 0; i < 3; ++i)
        dots.push_back(engine::ui::Picture(
            b, "ShowMeStage" + std::to_string(i + 1), "UI/Hint/Dot",
            At({0.5f, 0.0f}, {(static_cast<float>(i) - 1.0f) * 34.0f, -30.0f}, {32.0f, 32.0f})));
    engine::Image* bubble = engine::ui::Picture(b, "ShowMeTryAgain", "Overlay/Banner",
                                                At({1.0f, 0.0f}, {0.0f, -110.0f}, {300.0f, 90.0f}));
    // Lets the banner stretch to the full 300 x 90 instead of keeping its picture's proportions.
    bubble->preserveAspect = false;
    engine::Text* words = engine::ui::Label(bubble->transform(), "ShowMeTryAgainText", "Try again!",
                                            engine::ui::Fill(14.0f), 40, engine::TextAnchor::MiddleCenter);
    // The English words are also the key for the translation, so the marked string and the label's
    // first text should be changed together.
    engine::i18n::Localize(*words, std::string(N_("Try again!")));
    words->color = {1.0f, 0.97f, 0.88f, 1.0f};
    words->fontStyle = engine::FontStyle::Bold;
    bubble->gameObject().SetActive(false);
    // Hiding the button hides its children too. When it is shown again the dots come with it, but
    // the spinner and bubble stay hidden through their own flags until they are switched on.
    button->gameObject().SetActive(false);

    engine::GameObject* marks = engine::ui::Element(below, "HintMarks", engine::ui::Fill());
    // The component gets references to finished objects, so new parts of the interface must be
    // built above this call.
    auto* stages = manager.gameObject().AddComponent<level::HintStages>([&](level::HintStages& s) {
        s.gameManager = &manager;
        s.tutorialController = &tutorial;
        s.showMeButton = button;
        s.stageDots = dots;
        s.thinking = &engine::ui::RectOf(spinner->gameObject());
        s.tryAgain = &bubble->gameObject();
        s.marksLayer = &engine::ui::RectOf(*marks);
        s.ringSprite = engine::Resources::Load<engine::Sprite>("UI/Hint/Ring");
        s.dotSprite = engine::Resources::Load<engine::Sprite>("UI/Hint/Dot");
        s.handSprite = engine::Resources::Load<engine::Sprite>("UI/Hint/GhostHand");
        s.stopsBeforeShowMe = 2;
        s.handCells = 3;
        s.searchSeconds = 2.0f;
    });
    engine::Bind(button->onClick, stages, &level::HintStages::ShowMe_OnClick);
    return stages;
}

}  // namespace scenes::playlevel
