/*
 * Adds the controls for stepping back through a run, and the look of locked editing, to a HUD the
 * caller has already made. BuildRewindControls makes a button and a timeline strip and hands the
 * strip's pieces to a RunTimeline; BuildEditingLock makes a padlock and gathers the buttons that
 * go with it for an EditingLockLook. Both components are given the same GameManager.
 */
#include "scenes/playlevel/RewindUi.h"

#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilding.h"
#include "level/play/EditingLockLook.h"
#include "level/play/GameManager.h"
#include "level/play/RunTimeline.h"

namespace scenes::playlevel {

namespace {
using engine::ui::At;
using engine::ui::Fill;

std::shared_ptr<engine::Sprite> Sprite(const char* path) {
    return engine::Resources::Load<engine::Sprite>(path);
}
}  // namespace

RewindControls BuildRewindControls(engine::Transform& hud, level::GameManager& manager) {
    RewindControls controls;
    // Left of the step button, as big, with the same gap as between the step and play buttons.
    controls.stepBack = engine::ui::MakeButton(hud, "StepBackButton", "UI/Hud/StepBack",
                                               At({1.0f, 0.0f}, {-480.0f, 70.0f}, {160.0f, 160.0f}));
    engine::Bind(controls.stepBack->onClick, &manager, &level::GameManager::StepBack_OnClick);

    // Along the bottom between the editing column and the corner buttons, however wide the screen; the
    // strip itself takes touches.
    constexpr float kLeft = 200.0f;
    constexpr float kRight = 680.0f;
    // Stretched between the bottom corners, so the width is relative to the parent: on a 1920-wide
    // canvas it is 1920 - 880 = 1040, from x 200 to 1240, leaving kRight free.
    const engine::ui::Place along{
        {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {kLeft, 22.0f}, {-(kLeft + kRight), 104.0f}};
    engine::Image* strip = engine::ui::Picture(hud, "RunTimeline", "UI/Timeline/Strip", along, true);
    strip->preserveAspect = false;
    engine::GameObject& root = strip->gameObject();
    auto* group = root.AddComponent<engine::CanvasGroup>([](engine::CanvasGroup& g) {
        g.alpha = 0.0f;
        g.interactable = false;
        g.blocksRaycasts = false;
    });
    engine::GameObject* track = engine::ui::Element(strip->transform(), "TimelineTrack", Fill(56.0f));
    // The 56-unit inset stays at the sides, but used vertically it would take 112 from a strip
    // only 104 high; taking 40 leaves a track of 64.
    engine::ui::RectOf(*track).SetSizeDelta({-112.0f, -40.0f});
    engine::Image* knob = engine::ui::Picture(track->transform(), "TimelineKnob", "UI/Timeline/Knob",
                                              At({0.0f, 0.5f}, {}, {84.0f, 84.0f}));
    engine::ui::RectOf(knob->gameObject()).SetPivot({0.5f, 0.5f});
    root.AddComponent<level::RunTimeline>([&](level::RunTimeline& timeline) {
        timeline.gameManager = &manager;
        timeline.group = group;
        timeline.track = &engine::ui::RectOf(*track);
        timeline.knob = &engine::ui::RectOf(knob->gameObject());
        timeline.notchSprite = Sprite("Textures/White");
        timeline.foundSprite = Sprite("UI/Timeline/Found");
        timeline.diedSprite = Sprite("UI/Timeline/Died");
        timeline.stoppedSprite = Sprite("UI/Timeline/Stopped");
    });
    controls.timeline = &root;
    return controls;
}

void BuildEditingLock(engine::Transform& hud, level::GameManager& manager) {
    engine::Image* padlock = engine::ui::Picture(hud, "EditingLocked", "UI/Hud/Locked",
                                                 At({0.0f, 0.0f}, {40.0f, 680.0f}, {130.0f, 130.0f}));
    padlock->gameObject().SetActive(false);
    // Sits on the HUD and not on the padlock, which starts inactive.
    auto* look = hud.gameObject().AddComponent<level::EditingLockLook>([&](level::EditingLockLook& l) {
        l.gameManager = &manager;
        l.padlock = &padlock->gameObject();
    });
    // Found by name, so the buttons must be under the HUD before this call; one that is missing or
    // has no image is left out.
    for (const char* name : {"UndoButton", "RedoButton"}) {
        if (engine::Transform* control = hud.Find(name))
            if (auto* image = control->gameObject().GetComponent<engine::Image>())
                look->controls.emplace_back(image);
    }
}

}  // namespace scenes::playlevel
