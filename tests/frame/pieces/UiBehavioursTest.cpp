/*
 * Tests small independent interface behaviours: a frame animator, a button that pauses after a
 * click, scaling by screen shape, a panel that ignores touches when faded out, automatic scrolling
 * and a simple touch button. Each test builds the one object it needs, advances time in steps of
 * 0.01 s and checks the neighbouring component that the behaviour controls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "frame/pieces/UiBehaviours.h"

namespace menus {
namespace {

class UiBehavioursTest : public engine::testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        SetFrameStep(0.01);
    }
    // The animator test stops the shared game time. Restoring it here also works when a test
    // leaves early.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        HeadlessFixture::TearDown();
    }
    static std::shared_ptr<engine::Sprite> Frame(const std::string& name) {
        auto sprite = engine::Sprite::FromTexture(std::make_shared<engine::Texture2D>(1, 1, name));
        // The name identifies the frame when the sequence is compared.
        sprite->name = name;
        return sprite;
    }
};

TEST_F(UiBehavioursTest, TheImageAnimatorRunsOnRealTimeAlsoWhenTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    engine::GameObject* object = engine::GameObject::Create("Spinner");
    auto* image = Add<engine::Image>(object);
    auto* frames = Add<ImageAnimator>(object);
    frames->fps = 10.0f;
    frames->sprites = {Frame("a"), Frame("b"), Frame("c")};
    frames->isPlaying = true;
    std::vector<std::string> shown;
    // At 10 frames per second a picture stays for 0.1 s, so sampling every 0.05 s sees each one
    // twice. After c the sequence returns to a.
    for (int i = 0; i < 8; ++i) {
        RunSeconds(0.05);
        shown.push_back(image->sprite ? image->sprite->name : "");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "a", "b", "b", "c", "c", "a", "a"}));
    frames->Stop();
    // Long enough for three more pictures if the animator were still running.
    RunSeconds(0.3);
    EXPECT_EQ(image->sprite->name, "a");
}

// A second delay while one runs starts another; the first one's end makes the button work again.
TEST_F(UiBehavioursTest, ADelayedButtonWorksAgainWhenTheFirstDelayEnds) {
    engine::GameObject* object = engine::GameObject::Create("Button");
    auto* button = Add<engine::Button>(object);
    auto* guard = Add<ButtonEnabledDelay>(object);
    guard->clickDelay = 0.5f;
    guard->OnClick();
    EXPECT_FALSE(button->interactable());
    RunSeconds(0.3);
    // The first delay runs from 0 to 0.5 s and this one from 0.3 to 0.8 s. The next check, at 0.55
    // s, lies between their ends, and the last one, at 0.95 s, after both.
    guard->ExecuteDelay();
    RunSeconds(0.25);
    EXPECT_TRUE(button->interactable());
    RunSeconds(0.4);
    EXPECT_TRUE(button->interactable());
}

TEST_F(UiBehavioursTest, TheScaleFollowsTheScreensShape) {
    struct Case {
        bool fix;
        int width, height;
        float scale;
    };
    AdjustScaleWithAspectRatio adjust;
    adjust.scalingAmount = 1.5f;
    adjust.maxScale = 1.0f;
    // Without the fix the results match 1.5 divided by the aspect ratio: 1.5 / (1920 / 1080) =
    // 0.84375, while 1.5 / (1024 / 768) = 1.125 is cut to the maximum of 1.
    for (const Case& c : {Case{true, 1024, 768, 0.75f}, Case{true, 1920, 1080, 0.9f},
                          Case{false, 1920, 1080, 0.84375f}, Case{false, 1024, 768, 1.0f}}) {
        adjust.fourByThreeFix = c.fix;
        EXPECT_FLOAT_EQ(adjust.ScaleFor(c.width, c.height), c.scale) << c.width << "x" << c.height;
    }
}

TEST_F(UiBehavioursTest, AFadedOutPanelCannotBeTouched) {
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    auto* group = Add<engine::CanvasGroup>(panel);
    Add<DisableWhileInvisible>(panel);
    // The limit of 0.01 itself still counts as visible.
    for (const auto& [alpha, usable] :
         {std::pair{0.009f, false}, std::pair{0.01f, true}, std::pair{1.0f, true}}) {
        group->alpha = alpha;
        RunFrames(1);
        EXPECT_EQ(group->interactable, usable) << alpha;
        EXPECT_EQ(group->blocksRaycasts, usable) << alpha;
    }
}

TEST_F(UiBehavioursTest, AutoScrollKeepsItsSpeedAndPausesAfterADrag) {
    engine::GameObject* view = engine::GameObject::Create("Credits");
    auto* scroll = Add<engine::ScrollRect>(view);
    auto* keep = Add<AutoScroll>(view);
    keep->targetVelocity = {0.0f, 40.0f};
    RunFrames(1);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 40.0f);
    keep->PauseOnDrag();
    // Stands for a finger holding the list still; the pause must keep the scroller from overriding
    // it.
    scroll->SetVelocity({0.0f, 0.0f});
    // The pause lasts about 2 s, so the checks fall at 1.9 and 2.1 s.
    RunSeconds(1.9);
    EXPECT_TRUE(keep->paused());
    RunSeconds(0.2);
    EXPECT_FALSE(keep->paused());
    RunFrames(1);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 40.0f);
}

TEST_F(UiBehavioursTest, ASimpleButtonAnswersAPressAndWithDraggingAFingerSlidingOn) {
    engine::GameObject* object = engine::GameObject::Create("Pad");
    auto* pad = Add<SimpleButton>(object);
    int clicks = 0;
    pad->onClick.AddListener([&] { ++clicks; });
    engine::PointerEventData finger;
    finger.pointerId = 0;
    // The finger went down on another object and then slid here.
    finger.pointerPress = engine::GameObject::Create("Elsewhere");
    pad->OnPointerDown(finger);
    pad->OnPointerEnter(finger);
    // Pressing counts once, and entering adds nothing as long as dragging is off.
    EXPECT_EQ(clicks, 1);
    pad->onDragEnabled = true;
    pad->OnPointerEnter(finger);
    engine::PointerEventData mouse;
    mouse.pointerId = -1;
    pad->OnPointerEnter(mouse);
    // The finger sliding in adds the second click. The mouse, with id -1 and nothing pressed, adds
    // none.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace menus
