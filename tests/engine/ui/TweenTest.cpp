/*
 * Plays tweens over simulated frames of fixed length and compares the values they write with ones
 * worked out by hand. A Play call takes a step at once, so a run of n frames after it amounts to n
 * + 1 steps. A forward or reverse tween finishes on the step that passes its end, one later than
 * the step that reaches it. Where timing does not matter, the tests call Sample or SetValue
 * directly and look at what the tween writes to.
 */
#include "engine/ui/Tween.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColorTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PositionTween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/SizeTween.h"

namespace engine {
namespace {

// Frames of 1/8 s keep every factor exact in binary.
class TweenTest : public testing::HeadlessFixture {
protected:
    static constexpr float kStep = 0.125f;

    void SetUp() override {
        HeadlessFixture::SetUp();
        SetFrameStep(kStep);
        RunFrames(1);  // so that a Play outside a frame steps by one frame, as it does inside one
    }

    // A tween that waits for Play, as scenes add them.
    template <class T>
    T* AddIdle(GameObject& object, float duration) {
        T* tween = Add<T>(&object);
        // Left enabled, the tween would advance in any frame run before the test calls Play.
        tween->SetEnabled(false);
        tween->duration = duration;
        return tween;
    }
};

TEST_F(TweenTest, OnceForwardReachesTheEndThenDisablesAndCallsBack) {
    GameObject* go = GameObject::Create("pop");
    auto* tween = AddIdle<ScaleTween>(*go, 0.5f);
    tween->from = Vector3::zero;
    tween->to = Vector3(2, 2, 2);
    int finished = 0;
    tween->AddOnFinished([&] { ++finished; });

    // One step is 0.125 / 0.5 = 0.25 of the way, so the scale goes from 0 to 0.5.
    tween->PlayForward();  // steps at once
    EXPECT_EQ(go->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
    // Three more steps bring the factor to exactly 1. The end value is written, but the tween is
    // still enabled because it has not passed the end.
    RunFrames(3);
    EXPECT_EQ(go->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(finished, 0);

    // This step would pass 1, so the tween stops and calls back. The frames after it show that a
    // finished tween does not call again.
    RunFrames(1);
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(finished, 1);
    RunFrames(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, ReverseAndResetToBeginningFollowTheDirection) {
    GameObject* go = GameObject::Create("slide");
    auto* tween = AddIdle<PositionTween>(*go, 0.25f);
    tween->from = Vector3(0, 0, 0);
    tween->to = Vector3(8, 0, 0);

    // Steps are half the duration: Play gives 0.5, the first frame 1, the second passes the end
    // and disables the tween, and the third changes nothing.
    tween->PlayForward();
    RunFrames(3);
    EXPECT_EQ(go->transform().localPosition(), Vector3(8, 0, 0));
    tween->ResetToBeginning();  // after a forward play: the start value
    EXPECT_EQ(go->transform().localPosition(), Vector3(0, 0, 0));

    tween->PlayReverse();  // at factor 0 going back: ends at once at the start value
    EXPECT_FALSE(tween->enabled());
    tween->ResetToBeginning();  // after a reverse play: the end value
    EXPECT_EQ(go->transform().localPosition(), Vector3(8, 0, 0));
    EXPECT_EQ(tween->tweenFactor(), 1.0f);

    // From factor 1 back by 0.5 gives x = 4. The next frame reaches 0 and the one after passes it,
    // which ends the run.
    tween->PlayReverse();
    EXPECT_EQ(go->transform().localPosition(), Vector3(4, 0, 0));
    RunFrames(2);
    EXPECT_EQ(go->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(tween->enabled());
}

TEST_F(TweenTest, PingPongRunsUntilDisabled) {
    GameObject* go = GameObject::Create("float");
    auto* tween = AddIdle<PositionTween>(*go, 0.5f);
    tween->style = TweenStyle::PingPong;
    tween->to = Vector3(0, 1, 0);
    tween->PlayForward();
    RunFrames(4);  // Play's step and three frames reach 1.0; the next passes it and reflects to 0.75
    EXPECT_EQ(go->transform().localPosition(), Vector3(0, 0.75f, 0));
    EXPECT_FALSE(tween->isForward());
    // Ten times as many frames again, and still enabled: turning round at an end does not count as
    // finishing.
    RunFrames(40);
    EXPECT_TRUE(tween->enabled());
}

TEST_F(TweenTest, DelayIsWaitedOnEachRun) {
    GameObject* go = GameObject::Create("late");
    auto* tween = AddIdle<AlphaTween>(*go, 0.5f);
    auto* group = Add<CanvasGroup>(go);
    group->alpha = 0.0f;
    tween->from = 0.0f;
    tween->to = 1.0f;
    tween->delay = 0.5f;

    // The delay runs from Play. After 3 frames 0.375 s of the 0.5 s have gone by and alpha is
    // untouched; after 2 more it is 0.625 s and the fade has begun.
    tween->PlayForward();
    RunFrames(3);
    EXPECT_EQ(group->alpha, 0.0f);
    RunFrames(2);
    EXPECT_GT(group->alpha, 0.0f);

    // Disabling forgets the start time: the next run waits again.
    tween->SetEnabled(false);
    tween->ResetToBeginning();
    tween->PlayForward();
    RunFrames(3);
    EXPECT_EQ(group->alpha, 0.0f);
}

// One time scale and the factors expected of two 1 s tweens, one on real time and one on game
// time. `frames` counts those run after Play, which adds a step of its own.
struct ClockCase {
    float timeScale;
    int frames;
    float realFactor;
    float gameFactor;
};

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScaleAndGameTimeOnesFollowIt) {
    // Frames of 1/16 s, so that a game frame at 4x stays below the longest frame step accepted.
    SetFrameStep(0.0625f);
    const ClockCase cases[] = {
        {0.5f, 3, 0.25f, 0.125f},  // Play's step and 3 frames: 4 real steps of 1/16 s, 4 game steps of 1/32
        {4.0f, 4, 0.3125f, 1.0f},  // 5 game steps of 1/4 s finish the 1 s tween early
        {0.0f, 3, 0.25f, 0.0f},    // paused game time: only the real-time tween moves
    };
    for (const ClockCase& c : cases) {
        Time::SetTimeScale(c.timeScale);
        RunFrames(1);  // the scale applies from the next frame
        GameObject* go = GameObject::Create("pair");
        GameObject* real = GameObject::Create("real");
        auto* game = AddIdle<AlphaTween>(*go, 1.0f);
        auto* unscaled = AddIdle<AlphaTween>(*real, 1.0f);
        Add<Image>(go);
        Add<Image>(real);
        for (AlphaTween* t : {game, unscaled}) {
            t->from = 0.0f;
            t->to = 1.0f;
        }
        // The other tween keeps the default, which is to ignore the time scale.
        game->ignoreTimeScale = false;
        game->PlayForward();
        unscaled->PlayForward();
        RunFrames(c.frames);
        EXPECT_FLOAT_EQ(unscaled->tweenFactor(), c.realFactor) << "scale " << c.timeScale;
        // At 4x the five steps add up to 1.25, and the factor stops at 1.
        EXPECT_FLOAT_EQ(game->tweenFactor(), c.gameFactor) << "scale " << c.timeScale;
    }
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, CurvesAndBounceShapeTheValueWithoutClamping) {
    GameObject* go = GameObject::Create("overshoot");
    auto* tween = AddIdle<PositionTween>(*go, 1.0f);
    tween->to = Vector3(10, 0, 0);
    // The curve yields 1.2 at factor 1, so the position goes past `to`: 10 * 1.2 = 12.
    tween->animationCurve = AnimationCurve::Linear(0, 0, 1, 1.2f);
    tween->Sample(1.0f, false);
    EXPECT_EQ(go->transform().localPosition(), Vector3(12, 0, 0));

    tween->animationCurve = AnimationCurve::Identity();
    // The curve is set back to identity first, so that the bounce alone shapes the value.
    tween->method = TweenMethod::BounceIn;
    tween->Sample(0.5f, false);
    EXPECT_NEAR(go->transform().localPosition().x, 10.0f * TweenStepper::Bounce(0.5f), 1e-4f);
}

TEST_F(TweenTest, AlphaPrefersTheCanvasGroupAndKeepsTheColour) {
    GameObject* panel = GameObject::Create("panel");
    auto* image = Add<Image>(panel);
    image->color = Color(1, 0, 0, 1);
    auto* fade = AddIdle<AlphaTween>(*panel, 1.0f);
    fade->SetValue(0.5f);
    EXPECT_EQ(image->color, Color(1, 0, 0, 0.5f));

    // The group arrives after the tween has already written to the image, so the tween must notice
    // it on a later write. The image then keeps its alpha of 0.5.
    auto* group = Add<CanvasGroup>(panel);
    fade->SetValue(0.25f);
    EXPECT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(image->color.a, 0.5f);
    EXPECT_EQ(fade->value(), 0.25f);
}

TEST_F(TweenTest, ColourTintsAMeshRenderersOwnMaterial) {
    GameObject* soul = GameObject::Create("soul");
    auto* renderer = Add<MeshRenderer>(soul);
    auto shared = std::make_shared<Material>();
    renderer->SetSharedMaterial(shared);
    auto* tint = AddIdle<ColorTween>(*soul, 0.5f);
    tint->from = Color::white;
    tint->to = Color(0, 0, 1, 1);
    // The first step is a quarter of the way from white to blue: red and green fall to 0.75 and
    // blue stays at 1.
    tint->PlayForward();
    EXPECT_EQ(renderer->material()->color(), Color(0.75f, 0.75f, 1, 1));
    // The tint went to the renderer's own material, so other users of the shared one keep their
    // colour.
    EXPECT_EQ(shared->color(), Color::white);
}

TEST_F(TweenTest, PositionAndSizeDriveARectTransform) {
    GameObject* canvas = GameObject::CreateWith<RectTransform>("canvas");
    auto* canvasRect = dynamic_cast<RectTransform*>(&canvas->transform());
    ASSERT_NE(canvasRect, nullptr);
    canvasRect->SetSizeDelta(Vector2(200, 100));
    GameObject* button = GameObject::CreateWith<RectTransform>("button");
    button->transform().SetParent(canvasRect, false);
    auto* rect = dynamic_cast<RectTransform*>(&button->transform());
    rect->SetAnchors(Vector2(0, 0), Vector2(0, 0));

    auto* move = AddIdle<PositionTween>(*button, 1.0f);
    move->to = Vector3(40, 20, 0);
    move->Sample(0.5f, false);
    // On a RectTransform the tween drives the anchored position, not the local one. Halfway is
    // (20, 10), measured from the canvas's bottom left corner at (-100, -50), hence the local
    // (-80, -40) below.
    EXPECT_EQ(rect->anchoredPosition(), Vector2(20, 10));
    EXPECT_EQ(button->transform().localPosition(), Vector3(-80, -40, 0));

    auto* grow = AddIdle<SizeTween>(*button, 1.0f);
    grow->from = Vector2(10, 10);
    grow->to = Vector2(30, 50);
    grow->Sample(0.5f, false);
    EXPECT_EQ(rect->sizeDelta(), Vector2(20, 30));
}

}  // namespace
}  // namespace engine
