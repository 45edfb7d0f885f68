/*
 * Builds the pieces that frame the game: the music and sound objects, the black fader, the win
 * panel, the spoken dialogue and the sound switches in the corner. Small private helpers make an
 * object or attach a tween that is switched off and already standing at its start value. The
 * public builders lay these out and hand them to a component or callback that plays them later.
 * The music and sound objects are templates instead, so RegisterFrameTemplates has to run before
 * EnsureSoundPlayer can create one.
 */
#include "scenes/templates/FrameTemplates.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Translation.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PositionTween.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/UiBuilding.h"
#include "frame/pieces/AffirmationUI.h"
#include "frame/pieces/AudioManager.h"
#include "frame/pieces/FaderPanel.h"
#include "frame/pieces/MusicButton.h"
#include "frame/pieces/MusicCoordinator.h"
#include "frame/pieces/Playlist.h"
#include "frame/pieces/ReadAloud.h"
#include "frame/pieces/WinPanel.h"
#include "platform/widgets/Widgets.h"
#include "scenes/overlay/OverlayScene.h"

namespace scenes::templates {

namespace {
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::ui::At;
using engine::ui::Fill;
using engine::ui::Place;

const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Attaches a tween that is disabled, so adding it moves nothing; the caller sets the two ends and
// has to put the object at its start with SetValue.
template <class T>
T* AddUiTween(GameObject& object, float duration, engine::TweenMethod method = engine::TweenMethod::EaseOut) {
    auto* tween = object.AddComponent<T>();
    tween->duration = duration;
    tween->method = method;
    tween->SetEnabled(false);
    return tween;
}

// Pops in from nothing: hidden until played forward.
engine::ScaleTween* AddPop(GameObject& object, float duration = 0.3f) {
    auto* pop = AddUiTween<engine::ScaleTween>(object, duration, engine::TweenMethod::BounceOut);
    pop->from = {0.0f, 0.0f, 1.0f};
    pop->to = {1.0f, 1.0f, 1.0f};
    // Applied at once because the disabled tween would otherwise leave the object at full size
    // until it is first played.
    pop->SetValue(pop->from);
    return pop;
}

// Moves between two anchored positions and places the object at the hidden one straight away. The
// easing set here can be replaced on the returned tween, as the win panel's sign does.
engine::PositionTween* AddSlide(GameObject& object, Vector2 hidden, Vector2 shown, float duration) {
    auto* slide = AddUiTween<engine::PositionTween>(object, duration, engine::TweenMethod::EaseInOut);
    slide->from = {hidden.x, hidden.y, 0.0f};
    slide->to = {shown.x, shown.y, 0.0f};
    slide->SetValue(slide->from);
    return slide;
}

// Sets the object to the starting alpha immediately; a caller that needs it to open at another
// value calls SetValue again, as the fader does.
engine::AlphaTween* AddFade(GameObject& object, float from, float to, float duration) {
    auto* fade = AddUiTween<engine::AlphaTween>(object, duration, engine::TweenMethod::Linear);
    fade->from = from;
    fade->to = to;
    fade->SetValue(from);
    return fade;
}

// Makes an empty bold text whose words are filled in later. Since their length is not known here,
// the text may shrink to half the given size to fit its box: a size of 44 can go down to 22.
engine::Text* Caption(engine::Transform& parent, const std::string& name, const Place& place, int size,
                      engine::Color color = engine::ui::kInk) {
    engine::Text* text = engine::ui::Label(parent, name, "", place, size, engine::TextAnchor::MiddleCenter);
    text->color = color;
    text->fontStyle = engine::FontStyle::Bold;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = size / 2;
    text->resizeTextMaxSize = size;
    return text;
}

// A plain coloured sheet that fills its parent and lets touches through. Callers that need
// something smaller, or that must catch touches, change the returned image.
engine::Image* Shade(engine::Transform& parent, const std::string& name, engine::Color color) {
    engine::GameObject* object = engine::ui::Element(parent, name, Fill());
    return object->AddComponent<engine::Image>([&](engine::Image& image) {
        image.sprite = engine::Resources::Load<engine::Sprite>("Textures/White");
        image.color = color;
        image.raycastTarget = false;
    });
}

GameObject* MakeMusicBox() {
    GameObject* root = GameObject::Create("MusicBox");
    root->AddComponent<engine::AudioSource>();
    root->AddComponent<menus::MusicCoordinator>([](menus::MusicCoordinator& player) {
        // When the playlist file does not load, the coordinator keeps the playlists it was
        // constructed with.
        if (auto file = engine::Resources::Load<engine::TextAsset>("Audio/Music/Playlists"))
            player.playlists = menus::ReadPlaylists(file->text);
        // The game opens on the menu; from there the music moves through the playlists by itself.
        player.startupType = menus::MC_StartType::SPECIFIC;
        player.specificStartupKey = "Menu";
    });
    return root;
}

GameObject* MakeSoundPlayer() {
    GameObject* root = GameObject::Create("SoundPlayer");
    root->AddComponent<engine::AudioSource>();
    root->AddComponent<menus::AudioManager>([](menus::AudioManager& player) { player.sfxVolume = 1.0f; });
    return root;
}
}  // namespace

void RegisterFrameTemplates() {
    engine::Resources::RegisterTemplate(kMusicBox, MakeMusicBox);
    engine::Resources::RegisterTemplate(kSoundPlayer, MakeSoundPlayer);
}

// Returns the one sound player, creating it on first need. The second Instance() call relies on
// the new AudioManager having made itself the instance during Instantiate, and yields null if it
// has not.
menus::AudioManager* EnsureSoundPlayer() {
    if (menus::AudioManager* existing = menus::AudioManager::Instance()) return existing;
    engine::Resources::Instantiate(kSoundPlayer);
    return menus::AudioManager::Instance();
}

// Builds a full-screen black sheet on a canvas of its own that catches touches. The component is
// added last, when the image and the fade it refers to exist.
menus::FaderPanel* BuildFaderPanel(bool titleCard) {
    GameObject* canvas = engine::ui::MakeCanvas("FaderCanvas", 100);
    GameObject* object = engine::ui::Element(canvas->transform(), "FaderPanel", Fill());
    auto* image = object->AddComponent<engine::RawImage>([](engine::RawImage& black) {
        black.color = {0.0f, 0.0f, 0.0f, 1.0f};
        black.raycastTarget = true;
    });
    auto* fade = AddFade(*object, 0.0f, 1.0f, 0.5f);
    // AddFade has just made the sheet transparent; this puts it back to opaque, so the screen
    // starts covered and can be revealed by playing the fade in reverse.
    fade->SetValue(1.0f);
    scenes::overlay::KeepMainButtonOff(*image);
    return object->AddComponent<menus::FaderPanel>([&](menus::FaderPanel& fader) {
        fader.faderImage = image;
        fader.tweenAlpha = fade;
        // Without a title card the level texts and their tweens stay unset in the fader.
        if (!titleCard) return;
        engine::Transform& card = object->transform();
        fader.levelNumberText =
            Caption(card, "LevelNumber", At({0.5f, 0.5f}, {0, 105}, {1400, 160}), 140, kWhite);
        engine::Image* line = Shade(card, "LevelLine", {1.0f, 0.83f, 0.3f, 1.0f});
        // Shade stretches over its parent, where a size would be added to the parent's own.
        // Pinning both anchors to the centre makes 820 x 12 the real size, a thin rule between the
        // number above (from y 25 to 185) and the name below (from -165 to -35).
        engine::ui::RectOf(line->gameObject()).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        engine::ui::RectOf(line->gameObject()).SetSizeDelta({820, 12});
        engine::ui::RectOf(line->gameObject()).SetAnchoredPosition({0, 0});
        fader.levelNameText =
            Caption(card, "LevelName", At({0.5f, 0.5f}, {0, -100}, {1600, 130}), 100, kWhite);
        // Each part has its own fade starting at zero, so number, line and name are invisible at
        // first and can appear one after the other.
        fader.levelNumberTween = AddFade(fader.levelNumberText->gameObject(), 0.0f, 1.0f, 0.4f);
        fader.levelLineTween = AddFade(line->gameObject(), 0.0f, 1.0f, 0.4f);
        fader.levelNameTween = AddFade(fader.levelNameText->gameObject(), 0.0f, 1.0f, 0.4f);
    });
}

// Builds the panel in its hidden state: the backdrop is transparent, the sign is above the screen,
// the controls are scaled to nothing and the skills are inactive. The animator's "Show" state
// starts the first three; the skills are handed to the WinPanel.
WinPanelParts BuildWinPanel(engine::Transform& canvas) {
    WinPanelParts parts;
    engine::Image* background = Shade(canvas, "WinPanel", {0.16f, 0.08f, 0.03f, 0.0f});
    scenes::overlay::KeepMainButtonOff(*background);
    GameObject& object = background->gameObject();
    // The sheet's colour already has zero alpha; the fade takes it to 0.6, so the level stays
    // visible behind the panel.
    auto* dim = AddFade(object, 0.0f, 0.6f, 0.4f);
    object.AddComponent<engine::AudioSource>()->clip =
        engine::Resources::Load<engine::AudioClip>("Audio/Sfx/Fanfare");

    engine::Transform& panel = object.transform();
    // Sign, three rows of skills and the controls stacked without overlap in the 1080-high canvas, so the
    // five skills of a level fit at 4:3 too.
    GameObject* sign = engine::ui::Element(panel, "Sign", At({0.5f, 0.5f}, {0, 1000}, {840, 437}));
    sign->AddComponent<engine::Image>()->sprite = engine::Resources::Load<engine::Sprite>("UI/Win/Sign");
    engine::ui::Lettering(sign->transform(), "SignWords", engine::i18n::N_("Well done!"),
                          engine::ui::Band({0.14f, 0.3f}, {0.86f, 0.58f}), 110, engine::ui::kLetteringYellow);
    auto* signSlide = AddSlide(*sign, {0, 1000}, {0, 250}, 0.7f);
    signSlide->method = engine::TweenMethod::BounceOut;

    GameObject* grid = engine::ui::Element(panel, "SkillGrid", At({0.5f, 0.5f}, {0, -160}, {920, 320}));
    // Two columns take 2 x 440 + 24 = 904 of the 920 width, and three rows take 3 x 96 + 2 x 12 =
    // 312 of the 320 height, so five skills fit with one cell to spare.
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>([](engine::GridLayoutGroup& cells) {
        cells.cellSize = {440, 96};
        cells.spacing = {24, 12};
        cells.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        cells.constraintCount = 2;
        cells.childAlignment = engine::TextAnchor::UpperCenter;
    });
    // Makes one skill pill under the panel, not under the grid, already scaled to nothing and
    // inactive. Its size matches the grid's cells, so a change to one needs the same change to the
    // other.
    auto skill = [&](const char* name, const char* picture, std::string_view words) {
        engine::Image* shown = engine::ui::Picture(panel, name, picture, At({0.5f, 0.5f}, {0, 0}, {440, 96}));
        // Right of the round icon, as the pill's art leaves room for.
        engine::ui::Lettering(shown->transform(), "Words", words,
                              engine::ui::Band({0.25f, 0.16f}, {0.95f, 0.84f}), 34,
                              engine::ui::kLetteringWhite);
        AddPop(shown->gameObject(), 0.35f);
        shown->gameObject().SetActive(false);
        return &shown->gameObject();
    };

    GameObject* controls = engine::ui::Element(panel, "Controls", At({0.5f, 0.0f}, {0, 36}, {760, 150}));
    auto* controlsPop = AddPop(*controls, 0.4f);
    // Show starts all the tweens together, so the delay lets the sign come first: it lands after
    // 0.7 seconds, while the controls begin at 0.5 and finish at 0.9.
    controlsPop->delay = 0.5f;
    auto button = [&](const char* name, const char* picture, float x) {
        return engine::ui::MakeButton(controls->transform(), name, picture,
                                      At({0.5f, 0.5f}, {x, 0}, {150, 150}));
    };
    parts.menuButton = button("MenuButton", "UI/Hud/Menu", -250);
    parts.replayButton = button("ReplayButton", "UI/Hud/Replay", 0);
    parts.nextButton = button("NextButton", "UI/Hud/Next", 250);

    auto* animator = object.AddComponent<engine::Animator>();
    // Keeps the panel's animator running at normal speed even when game time is slowed, sped up or
    // stopped.
    animator->useUnscaledTime = true;
    // Does nothing because the builders have already put everything at its hidden value. It is
    // added first, which makes it the state the animator starts in.
    animator->AddCallbackState("Hidden", [](engine::Animator&) {});
    // The callback outlives this function, so it holds Refs, which are tested for null before each
    // tween is played.
    const engine::Ref<engine::PositionTween> slideRef = signSlide;
    const engine::Ref<engine::AlphaTween> dimRef = dim;
    const engine::Ref<engine::ScaleTween> controlsRef = controlsPop;
    animator->AddCallbackState("Show", [slideRef, dimRef, controlsRef](engine::Animator&) {
        for (engine::Tween* tween :
             {static_cast<engine::Tween*>(slideRef.get()), static_cast<engine::Tween*>(dimRef.get()),
              static_cast<engine::Tween*>(controlsRef.get())})
            if (tween != nullptr) tween->PlayForward();
    });

    parts.panel = object.AddComponent<menus::WinPanel>([&](menus::WinPanel& win) {
        win.animator = animator;
        win.woodShowDelay = 0.25f;
        win.nextButton = parts.nextButton;
        using engine::i18n::N_;
        // The skills are made while the WinPanel is being set up, and each field receives the
        // inactive object for its own skill.
        win.problemSolvingButton =
            skill("Skill_ProblemSolving", "UI/Win/Skill_ProblemSolving", N_("Problem solving"));
        win.attentionButton =
            skill("Skill_AttentionToDetail", "UI/Win/Skill_AttentionToDetail", N_("Attention to detail"));
        win.logicButton = skill("Skill_Logic", "UI/Win/Skill_Logic", N_("Logic"));
        win.algorithmButton = skill("Skill_Algorithms", "UI/Win/Skill_Algorithms", N_("Algorithms"));
        win.solutionButton =
            skill("Skill_BuildingSolutions", "UI/Win/Skill_BuildingSolutions", N_("Building solutions"));
        win.buttonGrid = layout;
    });
    return parts;
}

// Makes a holder with the visible button as its child. The component sits on the holder, so hiding
// the button does not deactivate the component too. The words come from a function, which lets one
// button follow a text that changes.
menus::SpeakerButton* BuildSpeakerButton(engine::Transform& parent, const std::string& name,
                                         const engine::ui::Place& place, std::function<std::string()> text) {
    GameObject* holder = engine::ui::Element(parent, name, place);
    engine::Button* button =
        engine::ui::MakeButton(holder->transform(), name + "Button", "UI/Speak/Button", Fill());
    // Hidden until the voices are known to be there.
    button->gameObject().SetActive(false);
    return holder->AddComponent<menus::SpeakerButton>([&](menus::SpeakerButton& speaker) {
        speaker.button = button;
        speaker.text = std::move(text);
    });
}

// Builds the whole dialogue under one visuals object that is switched off at the end, while the
// root with the dialogue, the voice and the answer reader stays active. The wiring at the bottom
// copies Refs out of the dialogue's fields, so it has to come after the parts that fill them.
menus::AffirmationUI* BuildAffirmationUI(engine::Transform& canvas, const std::string& linkAddress) {
    GameObject* root = engine::ui::Element(canvas, "AffirmationUI", Fill());
    GameObject* visuals = engine::ui::Element(root->transform(), "WholeShebang", Fill());
    engine::Transform& stage = visuals->transform();
    Shade(stage, "Backdrop", {1.0f, 0.95f, 0.85f, 0.8f});

    // Each Wumpet keeps to its own side of the screen, whatever the screen's shape.
    auto wumpet = [&](const char* name, const char* picture, float side) {
        const Vector2 edge{side < 0.0f ? 0.0f : 1.0f, 0.5f};
        engine::Image* shown =
            engine::ui::Picture(stage, name, picture, At(edge, {side * -270, -100}, {420, 420}));
        return AddSlide(shown->gameObject(), {side * 400, -100}, {side * -270, -100}, 0.6f);
    };
    auto bubble = [&](const char* name, const char* picture, float side, engine::Ref<engine::Text>& line) {
        // Kept at its Wumpet's edge of the screen, far enough in to clear the corner buttons (the account
        // button at the top left reaches 400 units in, the music button at the top right 160), so its tail
        // points the same way on every shape and a 4:3 screen has room for either bubble.
        const Vector2 edge{side < 0.0f ? 0.0f : 1.0f, 0.5f};
        // Measured to the bubble's middle. On the left, 780 less half the 760 width puts its edge
        // at 400, exactly where the account button ends; on the right, 660 less 380 leaves 280,
        // clear of the music button's 160.
        const float inwards = side < 0.0f ? 780.0f : -660.0f;
        engine::Image* shown = engine::ui::Picture(
            stage, name, picture, Place{edge, edge, {0.5f, 0.5f}, {inwards, 210}, {760, 360}});
        // Has to be assigned before the speaker is made, because the speaker's function copies
        // this Ref; copied earlier, it would still be empty and nothing would be read.
        line = Caption(shown->gameObject().transform(), "Line", At({0.5f, 0.5f}, {0, 24}, {640, 230}), 46);
        // The speaker stands just outside the bubble, on the side away from its Wumpet: clear of the words
        // and of the banners that drop in at the top.
        const Vector2 beside{side < 0.0f ? 1.0f : 0.0f, 0.5f};
        BuildSpeakerButton(shown->gameObject().transform(), std::string(name) + "Speaker",
                           At(beside, {side * -140.0f, 0.0f}, {120, 120}),
                           [text = line] { return text ? text->text : std::string(); });
        return AddPop(shown->gameObject(), 0.35f);
    };
    // Makes an answer button that starts scaled to nothing, and passes its text back through the
    // caption so that the dialogue can fill in the words.
    auto response = [&](const char* name, float x, engine::Ref<engine::Text>& caption) {
        engine::Button* button = engine::ui::MakeButton(stage, name, "UI/Dialogue/ResponseButton",
                                                        At({0.5f, 0.5f}, {x, -420}, {560, 150}));
        caption = Caption(button->transform(), "Caption", At({0.5f, 0.5f}, {0, 4}, {500, 110}), 44);
        AddPop(button->gameObject(), 0.3f);
        return button;
    };

    auto* dialogue = root->AddComponent<menus::AffirmationUI>();
    dialogue->wholeShebang = visuals;
    dialogue->normalWumpetTween = wumpet("NormalWumpet", "UI/Dialogue/WumpetNormal", -1.0f);
    dialogue->normalWumpetTalkTween =
        bubble("NormalBubble", "UI/Dialogue/BubbleLeft", -1.0f, dialogue->normalWumpetText);
    dialogue->happyWumpetTween = wumpet("HappyWumpet", "UI/Dialogue/WumpetHappy", 1.0f);
    dialogue->happyWumpetTalkTween =
        bubble("HappyBubble", "UI/Dialogue/BubbleRight", 1.0f, dialogue->happyWumpetText);
    engine::Button* first = response("Response1Button", -320, dialogue->button1Text);
    engine::Button* second = response("Response2Button", 320, dialogue->button2Text);
    // The pop was added to the button's own object by the response helper, so it is fetched from
    // there.
    dialogue->button1Tween = first->GetComponent<engine::ScaleTween>();
    dialogue->button2Tween = second->GetComponent<engine::ScaleTween>();

    // Created after the dialogue's parts and before the box, so it stands between them among the
    // stage's children. It starts transparent and lets touches through.
    engine::Image* blocker = Shade(stage, "Blocker", {0.0f, 0.0f, 0.0f, 0.0f});
    dialogue->blockerImage = blocker;
    dialogue->blockerTween = AddFade(blocker->gameObject(), 0.0f, 0.6f, 0.3f);
    // Waits below the screen: at y -1300 and 480 high, its top is at -1060, past the lower edge at
    // -540.
    engine::Image* box =
        engine::ui::Picture(stage, "ConfirmBox", "UI/ConfirmBox", At({0.5f, 0.5f}, {0, -1300}, {800, 480}));
    dialogue->chickenboxTween = AddSlide(box->gameObject(), {0, -1300}, {0, 0}, 0.45f);
    engine::ui::Lettering(box->transform(), "Title", engine::i18n::N_("Are you sure?"),
                          engine::ui::Band({0.2f, 0.74f}, {0.8f, 0.9f}), 60, engine::ui::kLetteringWhite);
    engine::i18n::Localize(*Caption(box->transform(), "Question", At({0.5f, 0.5f}, {0, 40}, {680, 160}), 44),
                           std::string(engine::i18n::N_("Open the web page? You will leave the game.")));
    engine::Button* yes = engine::ui::MakeButton(box->transform(), "ConfirmYesButton", "UI/ConfirmBox/Yes",
                                                 At({0.5f, 0.0f}, {-130, 90}, {140, 140}));
    engine::Button* no = engine::ui::MakeButton(box->transform(), "ConfirmNoButton", "UI/ConfirmBox/No",
                                                At({0.5f, 0.0f}, {130, 90}, {140, 140}));

    auto* voice = root->AddComponent<engine::AudioSource>();
    voice->clip = engine::Resources::Load<engine::AudioClip>("Audio/Sfx/Voice");
    dialogue->audio = voice;
    // The address is copied into the function, since the parameter it came from is gone by the
    // time a link is opened. An empty address skips the parent gate altogether, and a refusal from
    // the gate ends in the same log line.
    dialogue->openLink = [linkAddress] {
        if (linkAddress.empty() || !Corvane::Zentrio::OpenAfterParentGate(linkAddress))
            engine::Log::Info("Dialogue: no web page to open");
    };

    const engine::Ref<menus::AffirmationUI> self = dialogue;
    // With read-aloud, the first tap on an answer reads it and the second chooses it.
    auto* answers = root->AddComponent<menus::AnswerReader>();
    // Each entry holds the button, a function giving its current words and the action that chooses
    // it. The order matters: the listeners below call Tap with the same index.
    answers->answers[0] = {first,
                           [text = dialogue->button1Text] { return text ? text->text : std::string(); },
                           [self] { self->NormalButtonPress_Response1(); }};
    answers->answers[1] = {second,
                           [text = dialogue->button2Text] { return text ? text->text : std::string(); },
                           [self] { self->NormalButtonPress_Response2(); }};
    // Clicks go to the reader and not straight to the dialogue, so it can decide whether a tap
    // reads the answer or chooses it.
    first->onClick.AddListener(answers, [answers] { answers->Tap(0); });
    second->onClick.AddListener(answers, [answers] { answers->Tap(1); });
    // Either answer of the box puts it away again.
    auto closeBox = [self] {
        self->chickenboxTween->PlayReverse();
        self->blockerTween->PlayReverse();
        self->blockerImage->raycastTarget = false;
    };
    // Yes puts the box away and then launches the page; No puts it away and makes the answers
    // pressable again.
    yes->onClick.AddListener(dialogue, [self, closeBox] {
        closeBox();
        self->LaunchWebsite();
    });
    no->onClick.AddListener(dialogue, [self, closeBox] {
        closeBox();
        self->ResetButtonPressable();
    });
    // Whenever a Wumpet starts to talk its line is read aloud, or, with read-aloud off, its voice babbles
    // (the babble over the words would blur them).
    for (engine::ScaleTween* talk :
         {dialogue->normalWumpetTalkTween.get(), dialogue->happyWumpetTalkTween.get()})
        talk->AddOnFinished([self, popped = engine::Ref<engine::ScaleTween>(talk)] {
            // The tween also finishes when a bubble shrinks away, and nothing should be said then.
            if (!popped || !popped->isForward()) return;
            if (self->audio && !menus::ReadAloud::ReadsAsShown()) self->audio->Play();
            // One callback serves both bubbles, so the finished tween is compared with the normal
            // Wumpet's to pick the line. The words are taken now, not when the callback was added,
            // so the current line is the one read.
            const bool normal = popped.get() == self->normalWumpetTalkTween.get();
            if (engine::Text* line = (normal ? self->normalWumpetText : self->happyWumpetText).get())
                menus::ReadAloud::Shown(line->text);
        });
    // Done last, once the parts are built and wired; only the visuals go inactive, not the root.
    visuals->SetActive(false);
    return dialogue;
}

// The centres of the two switches are 160 apart and each is 140 high, which leaves a gap of 20.
// Moving or resizing one means adjusting the other.
menus::ReadAloudToggle* BuildReadAloudToggle(engine::Transform& canvas) {
    // Under the music button, at the same size: the two sound switches together in the corner, clear of
    // the account banner on a narrow screen too.
    engine::Button* button = engine::ui::MakeButton(canvas, "ReadAloudButton", "UI/Speak/On",
                                                    At({1.0f, 1.0f}, {-90, -250}, {140, 140}));
    return button->gameObject().AddComponent<menus::ReadAloudToggle>([](menus::ReadAloudToggle& toggle) {
        toggle.onLook = engine::Resources::Load<engine::Sprite>("UI/Speak/On");
        toggle.offLook = engine::Resources::Load<engine::Sprite>("UI/Speak/Off");
    });
}

// Makes the music switch and, separately, the strip that names what plays. The switch gets a
// normal and a pressed picture for both the playing and the muted state.
menus::MusicButton* BuildMusicButton(engine::Transform& canvas) {
    engine::Button* button = engine::ui::MakeButton(canvas, "MusicButton", "UI/Music/On",
                                                    At({1.0f, 1.0f}, {-90, -90}, {140, 140}));
    // What plays shows for a few seconds in the bottom-left corner, where no control is, and goes again;
    // on a paper strip, so it reads over grass, flowers and the dimmed level alike.
    engine::Image* strip = engine::ui::Picture(canvas, "NowPlaying", "UI/Certificate/NameField",
                                               At({0.0f, 0.0f}, {28, 18}, {460, 72}));
    strip->preserveAspect = false;
    engine::ui::RectOf(strip->gameObject()).SetPivot({0.0f, 0.0f});
    // Keeps the strip from taking touches meant for whatever lies beneath it, even while it is
    // visible.
    strip->gameObject().AddComponent<engine::CanvasGroup>([](engine::CanvasGroup& group) {
        group.interactable = false;
        group.blocksRaycasts = false;
    });
    engine::Text* label = engine::ui::Label(strip->transform(), "MusicText", "", Fill(11.0f), 32,
                                            engine::TextAnchor::MiddleCenter);
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 20;
    label->resizeTextMaxSize = 32;
    label->fontStyle = engine::FontStyle::Bold;
    // The strip and its words fade together.
    auto* flash = AddFade(strip->gameObject(), 0.0f, 1.0f, 5.0f);
    // The curve shapes one forward play into a whole appearance: over 5 seconds the strip fades in
    // during the first 0.4, holds until 4.25 and is gone at the end. It therefore needs no reverse
    // play to hide it.
    flash->animationCurve =
        engine::AnimationCurve({{0.0f, 0.0f}, {0.08f, 1.0f}, {0.85f, 1.0f}, {1.0f, 0.0f}});
    return button->gameObject().AddComponent<menus::MusicButton>([](menus::MusicButton& music) {
        music.normalMusicButton = engine::Resources::Load<engine::Sprite>("UI/Music/On");
        music.normalMusicButton_Pressed = engine::Resources::Load<engine::Sprite>("UI/Music/On_Pressed");
        music.muteMusicButton = engine::Resources::Load<engine::Sprite>("UI/Music/Off");
        music.muteMusicButton_Pressed = engine::Resources::Load<engine::Sprite>("UI/Music/Off_Pressed");
    });
}

}  // namespace scenes::templates
