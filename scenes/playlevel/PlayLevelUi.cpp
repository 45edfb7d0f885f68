/*
 * Builds the level's interface under a given canvas: the HUD, the hint panel, the slide viewers,
 * the card for a missing level and the picture effects of a run. Each builder creates its
 * elements, sets their starting state, mostly hidden, and returns handles by which the scene
 * connects them to the controllers. The hint panel and the viewers share MakePanel, which pairs an
 * animator with a ShowHide component, so other code shows them by playing a named state. Tweens
 * made by Pop and Fade wait at their first value until something starts them.
 */
#include "scenes/playlevel/PlayLevelUi.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Translation.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/UiBuilding.h"
#include "frame/anim/TextureAnimator.h"
#include "level/play/Hints.h"
#include "level/play/PictureCaptions.h"
#include "scenes/overlay/OverlayScene.h"
#include "scenes/playlevel/ShowHide.h"
#include "scenes/templates/FrameTemplates.h"

namespace scenes::playlevel {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::i18n::N_;
using engine::ui::At;
using engine::ui::Fill;

const Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
const Color kCream{1.0f, 0.96f, 0.85f, 1.0f};

// A panel that fades with its animator's show and hide states; its content is inactive while hidden.
struct Panel {
    GameObject* root;
    Transform* content;
    engine::Animator* animator;
};
// The root stays active and only its content is switched off, so the animator and ShowHide on the
// root can still bring the panel back. The group starts at alpha 0 with input off to agree with
// the hidden content. Callers add their elements to `content`; anything put on the root would not
// be switched off with it.
Panel MakePanel(Transform& canvas, const std::string& name, const char* showState = "Show",
                const char* hideState = "Hide") {
    GameObject* root = engine::ui::Element(canvas, name, Fill());
    auto* group = root->AddComponent<engine::CanvasGroup>([](engine::CanvasGroup& g) {
        g.alpha = 0.0f;
        g.interactable = false;
        g.blocksRaycasts = false;
    });
    GameObject* content = engine::ui::Element(root->transform(), "Content", Fill());
    content->SetActive(false);
    auto* fade = root->AddComponent<ShowHide>([&](ShowHide& panel) {
        panel.group = group;
        panel.content = content;
    });
    auto* animator = root->AddComponent<engine::Animator>();
    ShowHide::AddStates(*animator, *fade, showState, hideState);
    return {root, &content->transform(), animator};
}

engine::Image* Backdrop(Transform& parent, const std::string& name, const Color& color, bool catchesTouches) {
    engine::Image* image = engine::ui::Picture(parent, name, "Textures/White", Fill(), catchesTouches);
    image->preserveAspect = false;
    image->color = color;
    return image;
}

engine::Text* Caption(Transform& parent, const std::string& name, const std::string& text,
                      const engine::ui::Place& place, int fontSize, const Color& color = engine::ui::kInk,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    engine::Text* label = engine::ui::Label(parent, name, "", place, fontSize, alignment);
    label->color = color;
    label->fontStyle = engine::FontStyle::Bold;
    // The text shrinks to fit, down to half the given size: a caption of 50 may go to 25, and an
    // odd size rounds down, 25 to 12.
    label->resizeTextForBestFit = true;
    label->resizeTextMaxSize = fontSize;
    label->resizeTextMinSize = fontSize / 2;
    // A caption given here is English to be shown in the player's language; one left empty is filled by code.
    if (!text.empty()) engine::i18n::Localize(*label, text);
    return label;
}

engine::ScaleTween* Pop(GameObject& object, float duration) {
    auto* pop = object.AddComponent<engine::ScaleTween>([&](engine::ScaleTween& tween) {
        tween.from = Vector3(0.0f, 0.0f, 1.0f);
        tween.to = Vector3(1.0f, 1.0f, 1.0f);
        tween.duration = duration;
        tween.method = engine::TweenMethod::EaseOut;
    });
    // Disabled and reset, the object stays at scale 0 in x and y, and so out of sight, until the
    // tween is started. Leaving the tween enabled would play the growth at once, before the panel
    // is shown.
    pop->SetEnabled(false);
    pop->ResetToBeginning();
    return pop;
}

engine::AlphaTween* Fade(GameObject& object, float from, float to, float duration) {
    auto* fade = object.AddComponent<engine::AlphaTween>([&](engine::AlphaTween& tween) {
        tween.from = from;
        tween.to = to;
        tween.duration = duration;
    });
    // Held at `from` in the same way, so an overlay that fades in from 0 stays invisible until its
    // tween is played.
    fade->SetEnabled(false);
    fade->SetCurrentValueToStart();
    return fade;
}
}  // namespace

Hud BuildHud(Transform& canvas) {
    Hud hud;
    GameObject* root = engine::ui::Element(canvas, "HUD", Fill());
    hud.root = root;
    hud.group = root->AddComponent<engine::CanvasGroup>();
    // No content object is set here, unlike in MakePanel: the HUD fades through its group while
    // its objects keep their own active states.
    auto* fade = root->AddComponent<ShowHide>([&](ShowHide& panel) {
        panel.group = hud.group;
        panel.duration = 0.35f;
    });
    auto* animator = root->AddComponent<engine::Animator>();
    ShowHide::AddStates(*animator, *fade);
    hud.animator = animator;
    Transform& t = root->transform();

    hud.back = engine::ui::MakeButton(t, "BackButton", "UI/Hud/Back",
                                      At({0.0f, 1.0f}, {90.0f, -90.0f}, {140.0f, 140.0f}));
    engine::Image* plate = engine::ui::Picture(t, "TitlePlate", "Overlay/Banner",
                                               At({0.5f, 1.0f}, {0.0f, -50.0f}, {640.0f, 140.0f}));
    plate->preserveAspect = false;
    hud.titlePlate = &plate->gameObject();
    // The words stay between the sign's nails, shrinking for a long name.
    engine::ui::Place betweenNails = Fill(24.0f);
    // On a stretched element a negative size is an inset, here 58 units at each side. On the 640
    // wide plate that leaves 640 - 116 = 524 for the name. Only the width is overridden; the
    // height keeps the inset of 24 given to Fill.
    betweenNails.size.x = -2.0f * 58.0f;
    hud.title = Caption(plate->transform(), "LevelTitle", "", betweenNails, 50, kCream);
    hud.hint = engine::ui::MakeButton(t, "HintButton", "UI/Hud/Hint",
                                      At({1.0f, 1.0f}, {-260.0f, -90.0f}, {140.0f, 140.0f}));
    hud.play = engine::ui::MakeButton(t, "PlayButton", "UI/Hud/Play",
                                      At({1.0f, 0.0f}, {-40.0f, 40.0f}, {220.0f, 220.0f}));
    // Same anchor, offset and size as the play button, so the two swap in place. Exactly one of
    // them should be active; the HUD starts with play.
    hud.stop = engine::ui::MakeButton(t, "StopButton", "UI/Hud/Stop",
                                      At({1.0f, 0.0f}, {-40.0f, 40.0f}, {220.0f, 220.0f}));
    hud.stop->gameObject().SetActive(false);
    hud.step = engine::ui::MakeButton(t, "StepButton", "UI/Hud/Step",
                                      At({1.0f, 0.0f}, {-290.0f, 70.0f}, {160.0f, 160.0f}));
    hud.speed = engine::ui::MakeButton(t, "SpeedButton", "UI/Hud/Speed1",
                                       At({1.0f, 0.0f}, {-70.0f, 290.0f}, {160.0f, 160.0f}));
    // This is the button's own image, handed to the controller so it can swap the speed pictures.
    // It begins with the same Speed1 picture the controller holds as its normal speed sprite.
    hud.speedIcon = hud.speed->gameObject().GetComponent<engine::Image>();
    // Over the stop picture, not taking its taps: the same press stops and lets the child try again.
    engine::Image* retry = engine::ui::Picture(hud.stop->transform(), "RetryInvite", "UI/Hud/Retry", Fill());
    // The pulse swings between full size and 12 % larger, 0.6 s each way. As a child of the stop
    // button, the invitation can only be seen while that button is active.
    retry->gameObject().AddComponent<engine::ScaleTween>([](engine::ScaleTween& pulse) {
        pulse.from = Vector3(1.0f, 1.0f, 1.0f);
        pulse.to = Vector3(1.12f, 1.12f, 1.0f);
        pulse.duration = 0.6f;
        pulse.style = engine::TweenStyle::PingPong;
        pulse.method = engine::TweenMethod::EaseInOut;
    });
    retry->gameObject().SetActive(false);
    hud.retryInvite = &retry->gameObject();

    engine::Image* reminder = engine::ui::Picture(t, "HintReminder", "Overlay/Banner",
                                                  At({1.0f, 1.0f}, {-60.0f, -250.0f}, {520.0f, 104.0f}));
    reminder->preserveAspect = false;
    Caption(reminder->transform(), "HintReminderText", std::string(N_("Stuck? Try a hint!")), Fill(22.0f), 40,
            kCream);
    hud.hintReminder = &reminder->gameObject();
    reminder->gameObject().SetActive(false);
    return hud;
}

// The caption band along the foot of a slide or hint picture (the pictures leave it empty for the words):
// dark words on the slide's pale sky, in one or two lines. `inset` keeps them off the picture's rounded
// sides where the picture is narrower than its holder.
level::PictureCaption* AddCaption(GameObject& picture, int fontSize, float inset, float height) {
    // The band is given in fractions of the picture. For a slide 1100 by 770 with inset 0.05 and
    // height 0.19, the words get 0.9 × 1100 = 990 across and 0.17 × 770, about 131, in height.
    engine::Text* words = engine::ui::Words(picture.transform(), "Caption", {},
                                            engine::ui::Band({inset, 0.02f}, {1.0f - inset, height}),
                                            fontSize, engine::TextAnchor::MiddleCenter);
    // Text may shrink to half its size but not below 12: a size of 26 can go down to 13, and the
    // floor takes over for sizes under 24.
    words->resizeTextMinSize = std::max(12, fontSize / 2);
    words->fontStyle = engine::FontStyle::Bold;
    return picture.AddComponent<level::PictureCaption>(
        [&](level::PictureCaption& caption) { caption.label = words->ref<engine::Text>(); });
}

level::TutorialPanel* BuildHintPanel(Transform& canvas, engine::Ref<engine::Button>& closeButton) {
    Panel panel = MakePanel(canvas, "HintPanel", "TutorialShow", "TutorialHide");
    panel.animator->AddState("TutorialHover", 1.0f, true);
    // This backdrop catches touches, so taps beside the board don't reach the level while the hint
    // is open.
    Backdrop(*panel.content, "Dim", {0.0f, 0.0f, 0.0f, 0.35f}, true);
    // The board's banner takes its top 30 %; the text and the pictures share the rest.
    engine::Image* board = engine::ui::Picture(*panel.content, "Board", "UI/Hint/Panel",
                                               At({0.5f, 0.5f}, {}, {1260.0f, 784.0f}));
    board->preserveAspect = false;
    Transform& b = board->transform();
    engine::ui::Lettering(b, "HintTitle", N_("Hint"), engine::ui::Band({0.2f, 0.74f}, {0.8f, 0.9f}), 80,
                          engine::ui::kLetteringWhite);
    engine::Text* text = Caption(b, "HintText", "", At({0.5f, 1.0f}, {0.0f, -250.0f}, {1080.0f, 190.0f}), 50);
    GameObject* first =
        engine::ui::Element(b, "HintImage1", At({0.5f, 0.0f}, {-260.0f, 50.0f}, {470.0f, 300.0f}));
    GameObject* second =
        engine::ui::Element(b, "HintImage2", At({0.5f, 0.0f}, {260.0f, 50.0f}, {470.0f, 300.0f}));
    // One picture stands in the middle, two side by side.
    GameObject* pictures =
        engine::ui::Element(b, "HintPictures", At({0.5f, 0.0f}, {0.0f, 75.0f}, {1000.0f, 280.0f}));
    // The grid places and sizes its children, so the positions and the 470 by 300 given to the two
    // holders above no longer count once they are moved in. Two cells and the gap take 460 + 40 +
    // 460 = 960 of the row's 1000; with one holder inactive, the other is centred.
    pictures->AddComponent<engine::GridLayoutGroup>([](engine::GridLayoutGroup& row) {
        row.cellSize = {460.0f, 280.0f};
        row.spacing = {40.0f, 0.0f};
        row.childAlignment = engine::TextAnchor::MiddleCenter;
        row.constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
        row.constraintCount = 1;
    });
    first->transform().SetParent(&pictures->transform(), false);
    second->transform().SetParent(&pictures->transform(), false);
    // Makes a holder show a picture with a caption and returns the image for TutorialPanel to
    // fill. It adds components on each call, so it must run once per holder.
    auto picture = [](GameObject& holder) {
        engine::Image* shown = holder.AddComponent<engine::Image>([](engine::Image& image) {
            image.preserveAspect = true;
            image.raycastTarget = false;
        });
        AddCaption(holder, 26, 0.1f, 0.25f);
        return shown;
    };
    closeButton = engine::ui::MakeButton(b, "HintCloseButton", "UI/Hint/Close",
                                         At({1.0f, 1.0f}, {30.0f, 30.0f}, {130.0f, 130.0f}));
    auto* hintPanel = panel.root->AddComponent<level::TutorialPanel>([&](level::TutorialPanel& hint) {
        hint.uiText = text;
        hint.extraImage = picture(*first);
        hint.extraImage2 = picture(*second);
        hint.imageContainer1 = first;
        hint.imageContainer2 = second;
        // The tween sits on the row, not on the single pictures, so one or two of them grow as a
        // unit.
        hint.imageTween = Pop(*pictures, 0.3f);
        hint.animator = panel.animator;
    });
    // Beside the words, at the board's left edge, far from the close button.
    const engine::Ref<level::TutorialPanel> spoken = hintPanel;
    templates::BuildSpeakerButton(b, "HintSpeaker", At({0.0f, 1.0f}, {-40.0f, -260.0f}, {130.0f, 130.0f}),
                                  [spoken] { return spoken ? spoken->SpokenText() : std::string(); });
    return hintPanel;
}

level::HowToPlayUI* BuildHowToViewer(Transform& canvas, const std::string& name, int slides,
                                     bool splitIntroduction) {
    Panel panel = MakePanel(canvas, name);
    engine::Image* blocker = Backdrop(*panel.content, "Blocker", kDim, false);
    scenes::overlay::KeepMainButtonOff(*blocker);
    // The fade ends at kDim's own alpha, 0.55, so the blocker finishes in the colour it was made
    // with. Creating the fade sets it to 0 until the panel's Show state plays it.
    engine::AlphaTween* blockerFade = Fade(blocker->gameObject(), 0.0f, kDim.a, 0.3f);
    engine::Image* frame = engine::ui::Picture(*panel.content, "Frame", "UI/HowTo/Frame",
                                               At({0.5f, 0.5f}, {0.0f, 20.0f}, {1300.0f, 940.0f}));
    frame->preserveAspect = false;
    std::vector<engine::Ref<engine::ScaleTween>> tweens;
    // Slides lie on top of each other in the same place, each at scale 0, and `tweens` keeps them
    // in reading order. The viewer steps through that list, so its order is the order of the
    // slides.
    for (int i = 0; i < slides; ++i) {
        GameObject* slide = engine::ui::Element(frame->transform(), "Slide" + std::to_string(i + 1),
                                                At({0.5f, 0.5f}, {0.0f, 10.0f}, {1100.0f, 770.0f}));
        auto* image = slide->AddComponent<engine::Image>([](engine::Image& shown) {
            shown.preserveAspect = true;
            shown.raycastTarget = false;
        });
        level::PictureCaption* caption = AddCaption(*slide, 50, 0.05f, 0.19f);
        if (splitIntroduction) {
            auto frames = engine::Resources::LoadAll<engine::Sprite>("HowTo/SplitIntro");
            // Read before the frames are moved into the animator below. With no frames the sprite
            // stays unset and the caption is asked for a null picture. Plain viewers skip this
            // block, and their slides get no picture here.
            if (!frames.empty()) image->sprite = frames.front();
            caption->ShowFor(image->sprite.get());
            slide->AddComponent<world::TextureAnimator>([&](world::TextureAnimator& animator) {
                animator.spriteFrames = std::move(frames);
                animator.fps = 2.0f;
                animator.isPlaying = true;
            });
        }
        tweens.push_back(Pop(*slide, 0.35f));
    }
    engine::Button* next = engine::ui::MakeButton(frame->transform(), "HowToNextButton", "UI/Hud/Next",
                                                  At({1.0f, 0.0f}, {40.0f, -40.0f}, {190.0f, 190.0f}));
    auto* viewer = panel.root->AddComponent<level::HowToPlayUI>([&](level::HowToPlayUI& ui) {
        // The list is moved out, so `tweens` must not be used after this.
        ui.howToSlides = std::move(tweens);
        ui.blockerTween = blockerFade;
        ui.animator = panel.animator;
    });
    const engine::Ref<level::HowToPlayUI> target = viewer;
    engine::Bind(next->onClick, viewer, &level::HowToPlayUI::NextButton);
    templates::BuildSpeakerButton(frame->transform(), "HowToSpeaker",
                                  At({0.0f, 0.0f}, {-40.0f, -40.0f}, {160.0f, 160.0f}),
                                  [target] { return target ? target->CurrentCaption() : std::string(); });
    // Showing a viewer takes two steps, the panel's own ShowHide and the darkening of the blocker,
    // and this callback does both under the state name MakePanel uses by default. It captures refs
    // because it plays long after this function has returned.
    panel.animator->AddCallbackState(
        "Show", [blockerFade = engine::Ref<engine::AlphaTween>(blockerFade),
                 fade = engine::Ref<ShowHide>(panel.root->GetComponent<ShowHide>())](engine::Animator&) {
            if (fade) fade->Show(true);
            if (blockerFade) blockerFade->PlayForward();
        });
    return viewer;
}

GameObject* BuildMissingLevelCard(Transform& canvas) {
    engine::Image* card = engine::ui::Picture(canvas, "MissingLevelCard", "Overlay/Panel",
                                              At({0.5f, 0.5f}, {0.0f, -30.0f}, {1040.0f, 600.0f}));
    card->preserveAspect = false;
    Transform& c = card->transform();
    // Anchored to the middle of the card's top edge and raised by 70, the plate overhangs the card
    // like a sign.
    engine::Image* plate = engine::ui::Picture(c, "MissingPlate", "Overlay/Banner",
                                               At({0.5f, 1.0f}, {0.0f, 70.0f}, {900.0f, 180.0f}));
    plate->preserveAspect = false;
    Caption(plate->transform(), "MissingTitle", std::string(N_("This level is missing")), Fill(34.0f), 64,
            kCream);
    engine::ui::Picture(c, "LostSoul", "Lost/Lost_Front",
                        At({0.0f, 0.5f}, {60.0f, -40.0f}, {300.0f, 300.0f}));
    Caption(c, "MissingHint",
            std::string(N_("It wandered off! Press the back button to pick another level.")),
            At({1.0f, 0.5f}, {-60.0f, -40.0f}, {580.0f, 300.0f}), 46);
    // The card is built with every level and stays off; the controller receives it as
    // `missingLevelCard` and decides when to show it.
    card->gameObject().SetActive(false);
    return &card->gameObject();
}

RunEffects BuildRunEffects(Transform& canvas) {
    RunEffects effects;
    engine::Image* grain = engine::ui::Picture(canvas, "FilmGrain", "Effects/FilmGrain/00", Fill());
    grain->preserveAspect = false;
    grain->gameObject().AddComponent<world::TextureAnimator>([](world::TextureAnimator& animator) {
        // The picture set above is frame 00; this loads the whole folder to loop at 12 frames a
        // second. The loop runs from the start, but the fade below holds the grain at alpha 0 and
        // lets it reach no more than 0.12.
        animator.spriteFrames = engine::Resources::LoadAll<engine::Sprite>("Effects/FilmGrain");
        animator.fps = 12.0f;
        animator.isPlaying = true;
    });
    effects.filmGrain = Fade(grain->gameObject(), 0.0f, 0.12f, 0.5f);
    engine::Image* multiply = engine::ui::Picture(canvas, "Multiply", "Effects/Multiply", Fill());
    multiply->preserveAspect = false;
    // Added after the grain, so it is drawn over it. The two fades are handed out separately but
    // share a duration of 0.5 s, which keeps them in step when they are started together.
    effects.multiply = Fade(multiply->gameObject(), 0.0f, 0.2f, 0.5f);
    engine::Image* burst = engine::ui::Picture(canvas, "RunStart", "Effects/RunStart/00",
                                               At({1.0f, 0.0f}, {20.0f, 0.0f}, {320.0f, 320.0f}));
    effects.startRun =
        burst->gameObject().AddComponent<world::TextureAnimator>([](world::TextureAnimator& animator) {
            // Unlike the grain, the burst isn't told to play here, and its object starts inactive.
            // Whoever uses `startRun` has to activate the object as well as start the animation.
            animator.spriteFrames = engine::Resources::LoadAll<engine::Sprite>("Effects/RunStart");
            animator.fps = 24.0f;
        });
    burst->gameObject().SetActive(false);
    return effects;
}

}  // namespace scenes::playlevel
