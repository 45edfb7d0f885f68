/*
 * Drives the alpha, scale and position tweeners through a headless engine and checks factor,
 * direction, enabled state and the value written. Time advances in fixed frames, so each
 * expectation can be worked out from steps of frame time divided by duration. PlayForward takes
 * one step inside the call, and a tweener's first frame adds a start-up step to the frame's own;
 * most of the expected numbers depend on this. Later tests cover finish messages, the reuse of
 * components by Begin, the order in which alpha targets are chosen, and local, world and anchored
 * positions.
 */
#include "support/tween/UITweener_ZT.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/tween/TweenAlpha_ZT.h"
#include "support/tween/TweenExtensions.h"
#include "support/tween/TweenPosition_ZT.h"
#include "support/tween/TweenScale_ZT.h"

namespace support {
namespace {

using engine::CanvasGroup;
using engine::GameObject;
using engine::Vector3;
using Direction = AnimationOrTween_ZT::Direction;

// Takes every finished message and notes who was `current` meanwhile.
class Listener : public engine::Component, public ITweenMessageReceiver_ZT {
public:
    std::vector<std::string> messages;
    // Runs parallel to messages: entry i is the tweener that was current when message i arrived.
    std::vector<UITweener_ZT*> currents;

    void OnTweenMessage(std::string_view message, UITweener_ZT& tween) override {
        messages.emplace_back(message);
        // The pointer has to be recorded inside the call, because it is null again once the
        // message has been delivered.
        currents.push_back(UITweener_ZT::current);
        EXPECT_EQ(&tween, UITweener_ZT::current);
    }
};

// Frames of 1/8 s keep every factor exact in binary.
class TweenerTest : public engine::testing::HeadlessFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first. One frame then runs at the new step, so that the step
        // PlayForward takes at once is already worth 1/8 s.
        HeadlessFixture::SetUp();
        SetFrameStep(0.125f);
        RunFrames(1);
    }

    // An alpha tweener over a canvas group, disabled until played, as the overlay authors them.
    TweenAlpha_ZT* Fader(float duration, float from = 0.0f, float to = 1.0f) {
        // The group starts at the tweener's from value, which matches factor 0. The tweener is
        // disabled before a frame can run, because an enabled one would step by itself at
        // start-up.
        GameObject* go = GameObject::Create("panel");
        group = Add<CanvasGroup>(go);
        group->alpha = from;
        auto* tween = Add<TweenAlpha_ZT>(go);
        tween->SetEnabled(false);
        tween->duration = duration;
        tween->from = from;
        tween->to = to;
        return tween;
    }

    // Belongs to the panel of the latest Fader call, and is null until a test makes one.
    CanvasGroup* group = nullptr;
};

TEST_F(TweenerTest, DefaultsMatchTheAuthoredTweener) {
    TweenAlpha_ZT* tween = Fader(1.0f);
    // This tweener is left untouched, since Fader has already overwritten the fields whose
    // defaults are checked.
    auto* fresh = Add<TweenScale_ZT>(GameObject::Create("fresh"));
    EXPECT_EQ(fresh->method, UITweener_ZT::Method::Linear);
    EXPECT_EQ(fresh->style, UITweener_ZT::Style::Once);
    EXPECT_TRUE(fresh->ignoreTimeScale);
    EXPECT_EQ(fresh->duration, 1.0f);
    EXPECT_EQ(fresh->delay, 0.0f);
    EXPECT_EQ(fresh->tweenGroup, 0);
    EXPECT_EQ(fresh->from, Vector3::one);
    // The default curve is the identity, so it does not bend the linear factor.
    EXPECT_NEAR(fresh->animationCurve.Evaluate(0.3f), 0.3f, 1e-6f);
    EXPECT_EQ(tween->direction(), Direction::Forward);
    EXPECT_EQ(static_cast<int>(Direction::Reverse), -1);
    EXPECT_EQ(static_cast<int>(AnimationOrTween_ZT::Trigger::OnSelectFalse), 13);
    EXPECT_EQ(static_cast<int>(AnimationOrTween_ZT::DisableCondition::DisableAfterReverse), -1);
}

TEST_F(TweenerTest, ZeroDurationJumpsToTheEndOnTheFirstStep) {
    TweenAlpha_ZT* tween = Fader(0.0f, 0.0f, 0.6f);
    // No frame is run: with a duration of zero the step inside this call reaches factor 1, writes
    // 0.6 and disables the tweener.
    tween->PlayForward();
    EXPECT_FLOAT_EQ(group->alpha, 0.6f);
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(tween->tweenFactor(), 1.0f);
}

TEST_F(TweenerTest, ReverseAtTheStartSamplesZeroOnceAndStops) {
    TweenAlpha_ZT* tween = Fader(1.0f, 0.2f, 1.0f);
    // An alpha that is neither end makes the sample visible: stepping back from factor 0 must
    // still write the from value, 0.2, before the tweener stops.
    group->alpha = 0.7f;
    tween->Play(false);
    EXPECT_FLOAT_EQ(group->alpha, 0.2f);
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(tween->direction(), Direction::Reverse);
}

TEST_F(TweenerTest, PingPongReflectsAtBothEnds) {
    TweenAlpha_ZT* tween = Fader(0.5f);  // a quarter per frame
    // The part beyond an end is reflected, not cut off: 1.25 becomes 2 - 1.25 = 0.75, and -0.25
    // becomes 0.25. The tweener therefore stays enabled.
    tween->style = UITweener_ZT::Style::PingPong;
    tween->PlayForward();  // 0.25
    RunFrames(3);          // the start-up step, then 0.75, 1.0, and 1.25 reflects to 0.75
    EXPECT_FLOAT_EQ(tween->tweenFactor(), 0.75f);
    EXPECT_EQ(tween->direction(), Direction::Reverse);
    RunFrames(4);  // down to -0.25, which reflects to 0.25
    EXPECT_FLOAT_EQ(tween->tweenFactor(), 0.25f);
    EXPECT_EQ(tween->direction(), Direction::Forward);
    EXPECT_TRUE(tween->enabled());
}

TEST_F(TweenerTest, DelayOnRealTimeHoldsEvenWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    TweenAlpha_ZT* tween = Fader(0.5f);
    tween->delay = 0.5f;
    tween->PlayForward();
    // Three frames are 0.375 s, short of the 0.5 s delay. They count although the time scale is 0,
    // because ignoreTimeScale is true by default.
    RunFrames(3);
    EXPECT_EQ(group->alpha, 0.0f);
    RunFrames(1);  // 0.5 s after Play
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);

    // Disabling forgets the start, so the delay is waited again.
    tween->SetEnabled(false);
    tween->PlayForward();
    // Again 0.375 s of a new 0.5 s delay, so alpha keeps the 0.25 it had when the tweener was
    // disabled.
    RunFrames(3);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    // The time scale is static state of the engine, so it is set back before the test ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenerTest, GameTimeTweenersFollowTheTimeScale) {
    engine::Time::SetTimeScale(2.0f);
    // At scale 2 a frame is 0.25 s of game time, and one has to pass before PlayForward takes its
    // immediate step. Three steps then make 0.75; on real time they would make 0.375.
    RunFrames(1);
    TweenAlpha_ZT* tween = Fader(1.0f);
    tween->ignoreTimeScale = false;
    tween->PlayForward();  // 0.25 at once
    RunFrames(1);          // the start-up step and the frame's own
    EXPECT_FLOAT_EQ(tween->tweenFactor(), 0.75f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenerTest, AnEnabledTweenerStepsWhenItStarts) {
    GameObject* go = GameObject::Create("icon");
    auto* group0 = Add<CanvasGroup>(go);
    // Left enabled and never played, it still runs: the first frame gives two steps of 0.125 each,
    // which makes 0.25.
    auto* tween = Add<TweenAlpha_ZT>(go);
    tween->from = 0.0f;
    tween->to = 1.0f;
    tween->duration = 1.0f;
    RunFrames(1);  // the start-up step and the frame's own
    EXPECT_FLOAT_EQ(group0->alpha, 0.25f);
}

TEST_F(TweenerTest, ToggleTurnsTowardsTheOtherEndWithoutStepping) {
    TweenAlpha_ZT* tween = Fader(0.5f);
    // At factor 0 the first Toggle heads forward. It enables the tweener but takes no step, so
    // alpha is still 0 before the next frame.
    tween->Toggle();
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(tween->direction(), Direction::Forward);
    EXPECT_EQ(group->alpha, 0.0f);
    RunFrames(2);  // the start-up step, then one a frame
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
    tween->Toggle();
    EXPECT_EQ(tween->direction(), Direction::Reverse);
    // The tweener has already started, so there is no second start-up step. Three steps of 0.25
    // bring 0.75 down to 0, and the fourth frame leaves room for the stop.
    RunFrames(4);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(tween->enabled());
}

TEST_F(TweenerTest, ResetToBeginningAndDirectionSetters) {
    TweenAlpha_ZT* tween = Fader(1.0f, 0.1f, 0.9f);
    tween->SetReverse();
    EXPECT_EQ(tween->direction(), Direction::Reverse);
    // The beginning depends on the direction: in reverse it is factor 1, so the to value is
    // written. The reset samples at once but does not enable the tweener.
    tween->ResetToBeginning();
    EXPECT_EQ(tween->tweenFactor(), 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.9f);
    EXPECT_FALSE(tween->enabled());
    tween->SetForward();
    tween->ResetToBeginning();
    EXPECT_FLOAT_EQ(group->alpha, 0.1f);
}

TEST_F(TweenerTest, FinishedMessageReachesTheReceiverWithTheTweenerAsCurrent) {
    TweenAlpha_ZT* tween = Fader(0.25f);
    auto* listener = Add<Listener>(GameObject::Create("overlay"));
    tween->eventReceiver = &listener->gameObject();
    tween->callWhenFinished = "PanelShown";
    tween->PlayForward();
    // Each step is worth 0.5, so two frames are enough to pass the end. The exact comparison below
    // also shows that the message is sent once.
    RunFrames(2);
    // This has to be an ASSERT, because front() below is undefined on an empty vector.
    ASSERT_EQ(listener->messages, std::vector<std::string>{"PanelShown"});
    EXPECT_EQ(listener->currents.front(), tween);
    EXPECT_EQ(UITweener_ZT::current, nullptr);

    // Without a message name nothing is sent; a destroyed receiver is no error.
    tween->callWhenFinished.clear();
    // The finished tweener stands at factor 1, so it is rewound before it can play a full run
    // again.
    tween->ResetToBeginning();
    tween->PlayForward();
    RunFrames(2);
    EXPECT_EQ(listener->messages.size(), 1u);
    tween->callWhenFinished = "PanelShown";
    // The tweener keeps its eventReceiver after this, and finishing must still work. The listener
    // pointer is dangling from here on and must not be read.
    engine::DestroyImmediate(&listener->gameObject());
    tween->ResetToBeginning();
    tween->PlayForward();
    RunFrames(2);
    EXPECT_FALSE(tween->enabled());
}

TEST_F(TweenerTest, BeginPrefersGroupZeroAndSetsUpAFreshRun) {
    GameObject* go = GameObject::Create("cover");
    Add<CanvasGroup>(go)->alpha = 0.4f;
    auto* grouped = Add<TweenAlpha_ZT>(go);
    grouped->tweenGroup = 2;

    // The existing tweener is in group 2, so Begin passes it over and adds a second component.
    TweenAlpha_ZT* begun = TweenAlpha_ZT::Begin(*go, 2.0f, 0.0f);
    ASSERT_NE(begun, nullptr);
    EXPECT_NE(begun, grouped);
    EXPECT_EQ(go->GetComponents<TweenAlpha_ZT>().size(), 2u);

    // These values are changed on purpose: the second Begin must find the same component and put
    // style, direction and message back to their defaults.
    begun->style = UITweener_ZT::Style::Loop;
    begun->SetReverse();
    begun->callWhenFinished = "Done";
    TweenAlpha_ZT* again = TweenAlpha_ZT::Begin(*go, 0.5f, 1.0f);
    EXPECT_EQ(again, begun);
    EXPECT_EQ(go->GetComponents<TweenAlpha_ZT>().size(), 2u);
    EXPECT_EQ(again->style, UITweener_ZT::Style::Once);
    EXPECT_EQ(again->direction(), Direction::Forward);
    EXPECT_EQ(again->duration, 0.5f);
    EXPECT_TRUE(again->callWhenFinished.empty());
    EXPECT_TRUE(again->enabled());
    // The start is read from the canvas group, whose alpha is still 0.4 because no frame has run
    // since the first Begin.
    EXPECT_FLOAT_EQ(again->from, 0.4f);
    EXPECT_EQ(again->to, 1.0f);
}

TEST_F(TweenerTest, BeginWithoutDurationJumpsThereAndStops) {
    GameObject* go = GameObject::Create("button");
    // With no duration Begin finishes within the call, so the scale is in place without a frame.
    TweenScale_ZT* tween = TweenScale_ZT::Begin(*go, 0.0f, Vector3(2, 2, 2));
    EXPECT_EQ(go->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(tween->enabled());
}

// One row of the table below. The flags say which components the object gets, and the two names
// say where alpha is expected to be read and written; "none" stands for no component.
struct AlphaCase {
    const char* name;
    bool group, sprite, image, text, raw, mesh;
    const char* readFrom;   // which component value() reads
    const char* writtenTo;  // which component SetValue() changes
};

TEST_F(TweenerTest, AlphaIsReadAndWrittenInTheirOwnOrders) {
    // Reading and writing do not share one order. Reading takes text before the raw image and the
    // image before the material, while writing takes the raw image and the material first in those
    // pairs.
    const AlphaCase cases[] = {
        {"group wins", true, false, true, false, false, false, "group", "group"},
        {"sprite before image", false, true, true, false, false, false, "sprite", "sprite"},
        {"image before text", false, false, true, true, false, false, "image", "image"},
        {"text is read first, the raw image written", false, false, false, true, true, false, "text", "raw"},
        {"a material before an image when written", false, false, true, false, false, true, "image", "mesh"},
        {"material alone", false, false, false, false, false, true, "mesh", "mesh"},
        {"nothing reads as 1", false, false, false, false, false, false, "none", "none"},
    };
    for (const AlphaCase& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        auto* group0 = c.group ? Add<CanvasGroup>(go) : nullptr;
        auto* sprite = c.sprite ? Add<engine::SpriteRenderer>(go) : nullptr;
        auto* image = c.image ? Add<engine::Image>(go) : nullptr;
        auto* text = c.text ? Add<engine::Text>(go) : nullptr;
        auto* raw = c.raw ? Add<engine::RawImage>(go) : nullptr;
        auto* mesh = c.mesh ? Add<engine::MeshRenderer>(go) : nullptr;
        // Distinct alphas, so the reading says where it came from.
        if (group0) group0->alpha = 0.1f;
        if (sprite) sprite->color.a = 0.2f;
        if (image) image->color = engine::Color(1, 0, 0, 0.3f);
        if (text) text->color.a = 0.4f;
        if (raw) raw->color.a = 0.5f;
        if (mesh) mesh->material()->SetColor(engine::Color(0, 1, 0, 0.6f));
        const std::string read = c.readFrom;
        // Maps the name to the alpha set above. A name without a branch falls through to 1, the
        // value expected when there is nothing to read, so a row that reads the raw image would
        // need its own branch.
        const float expected = read == "group"    ? 0.1f
                               : read == "sprite" ? 0.2f
                               : read == "image"  ? 0.3f
                               : read == "text"   ? 0.4f
                               : read == "mesh"   ? 0.6f
                                                  : 1.0f;
        auto* tween = Add<TweenAlpha_ZT>(go);
        tween->SetEnabled(false);
        EXPECT_FLOAT_EQ(tween->value(), expected) << c.name;

        tween->SetValue(0.9f);
        const std::string written = c.writtenTo;
        // Reads through the pointer of the named component, which must exist. The name "none"
        // would fall through to the null mesh, hence the check before the call.
        auto alphaOf = [&](const std::string& which) {
            if (which == "group") return group0->alpha;
            if (which == "sprite") return sprite->color.a;
            if (which == "image") return image->color.a;
            if (which == "text") return text->color.a;
            if (which == "raw") return raw->color.a;
            return mesh->material()->color().a;
        };
        if (written != "none") {
            EXPECT_FLOAT_EQ(alphaOf(written), 0.9f) << c.name;
        }
        // An image that was passed over for another component has to keep its own alpha.
        if (image && written != "image") {
            EXPECT_FLOAT_EQ(image->color.a, 0.3f) << c.name;
        }
        // The write replaces alpha and keeps the material's green.
        if (written == "mesh") {
            EXPECT_EQ(mesh->material()->color(), engine::Color(0, 1, 0, 0.9f)) << c.name;
        }
    }
}

TEST_F(TweenerTest, PositionUsesTheAnchoredPositionAndCanKeepEqualAxes) {
    GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("canvas");
    GameObject* icon = GameObject::CreateWith<engine::RectTransform>("icon");
    icon->transform().SetParent(&canvas->transform(), false);
    auto* rect = dynamic_cast<engine::RectTransform*>(&icon->transform());
    rect->SetAnchoredPosition3D(Vector3(5, 6, 7));

    auto* tween = Add<TweenPosition_ZT>(icon);
    tween->SetEnabled(false);
    // The value comes from the two-component anchored position, so z reads as 0 although the rect
    // sits at z 7.
    EXPECT_EQ(tween->value(), Vector3(5, 6, 0));
    tween->from = Vector3(0, 100, 0);
    tween->to = Vector3(10, 100, 50);
    tween->ignoreEqualFields = true;
    // Halfway, x is 5. The z range would give 25, but the rect's local z stays at 7.
    tween->Sample(0.5f, false);
    // y keeps its place (from and to agree); z is not the anchored position's to keep.
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(5, 6));
    EXPECT_EQ(rect->localPosition().z, 7.0f);

    tween->ignoreEqualFields = false;
    // Without the flag equal ends are written too, so y jumps from 6 to 100.
    tween->Sample(0.5f, false);
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(5, 100));
}

TEST_F(TweenerTest, PositionOnAPlainTransformInLocalOrWorldSpace) {
    GameObject* parent = GameObject::Create("root");
    parent->transform().SetPosition(Vector3(100, 0, 0));
    GameObject* go = GameObject::Create("sign");
    go->transform().SetParent(&parent->transform(), false);

    TweenPosition_ZT* local = TweenPosition_ZT::Begin(*go, 0.0f, Vector3(1, 2, 3));
    EXPECT_EQ(go->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(local->from, Vector3::zero);

    // The same component position now starts from world space: local (1, 2, 3) under a parent at x
    // 100 is (101, 2, 3).
    TweenPosition_ZT* world = TweenPosition_ZT::Begin(*go, 0.0f, Vector3(1, 2, 3), true);
    EXPECT_TRUE(world->worldSpace);
    EXPECT_EQ(world->from, Vector3(101, 2, 3));
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));

    // Bounces overshoot: the position is not clamped.
    world->method = UITweener_ZT::Method::Linear;
    // The curve ends at 1.5, so the sample at factor 1 lands at 2 * 1.5 = 3, beyond the to value
    // of 2.
    world->animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1.5f);
    world->from = Vector3::zero;
    world->to = Vector3(2, 0, 0);
    world->Sample(1.0f, false);
    EXPECT_EQ(go->transform().position(), Vector3(3, 0, 0));
}

TEST_F(TweenerTest, ExtensionsRestartFromTheBeginningOfEitherDirection) {
    TweenAlpha_ZT* tween = Fader(0.5f, 0.0f, 1.0f);
    TweenExtensions::PlayReverse_FromBeginning(tween);  // from factor 1, one step back at once
    EXPECT_EQ(tween->direction(), Direction::Reverse);
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
    EXPECT_TRUE(tween->enabled());

    // The Pause variants rewind and write the value of that end without a step, so alpha is
    // exactly 0 here and exactly 1 for reverse.
    TweenExtensions::PauseForward_FromBeginning(tween);
    EXPECT_EQ(tween->direction(), Direction::Forward);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(tween->enabled());

    TweenExtensions::PauseReverse_FromBeginning(tween);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(tween->enabled());

    TweenExtensions::PlayForward_FromBeginning(tween);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    TweenExtensions::Pause(tween);
    RunFrames(2);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);

    // Both calls have to accept a null tweener and do nothing.
    TweenExtensions::Pause(nullptr);
    TweenExtensions::PlayForward_FromBeginning(nullptr);
}

}  // namespace
}  // namespace support
