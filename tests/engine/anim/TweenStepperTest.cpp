/*
 * Drives a TweenStepper by hand and checks the kind and factor that come back from each step. A
 * test sets public fields such as duration, delay and style, then feeds a delta and a time to
 * Advance, either directly or through Clock, which keeps the two in step over a run. The stepper
 * carries its factor, direction and start time from one call to the next, so the order of calls
 * within a test matters. The easing functions are checked apart from stepping, against worked
 * values.
 */
#include "engine/anim/TweenStepper.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

using Kind = TweenStep::Kind;

// Runs frames of a fixed length on one clock, as a tween component would.
struct Clock {
    float now = 0.0f;
    float step = 0.1f;

    // Passes the time as it was before the step and only then moves the clock, so the first call
    // sees the initial now together with a full delta. A tween without a delay therefore already
    // moves on its first tick.
    TweenStep Tick(TweenStepper& tween) {
        const TweenStep result = tween.Advance(step, now);
        now += step;
        return result;
    }
};

TEST(TweenStepperTest, OnceForwardFinishesAtOneAfterItsDuration) {
    TweenStepper tween;
    tween.duration = 0.5f;
    Clock clock;
    std::vector<TweenStep> steps;
    // Each tick adds 0.1 / 0.5 = 0.2, so five ticks give 0.2 up to 1.0 and the sixth would reach
    // 1.2.
    for (int i = 0; i < 6; ++i) steps.push_back(clock.Tick(tween));

    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(steps[static_cast<size_t>(i)].kind, Kind::Sampled) << i;
        EXPECT_NEAR(steps[static_cast<size_t>(i)].factor, 0.2f * static_cast<float>(i + 1), 1e-5f) << i;
    }
    // Reaching exactly 1 is still a sample; passing it finishes, clamped.
    EXPECT_EQ(steps[5].kind, Kind::Finished);
    EXPECT_EQ(steps[5].factor, 1.0f);
}

TEST(TweenStepperTest, ZeroDurationFinishesOnTheFirstStep) {
    TweenStepper tween;
    tween.duration = 0.0f;
    // A zero duration gives a fixed rate of 1000 instead of a division by zero. One tick of 0.1
    // then moves the factor by 100, far past 1, and the result is clamped.
    EXPECT_EQ(tween.amountPerDelta(), 1000.0f);
    Clock clock;
    const TweenStep step = clock.Tick(tween);
    EXPECT_EQ(step.kind, Kind::Finished);
    EXPECT_EQ(step.factor, 1.0f);
}

TEST(TweenStepperTest, ReverseAtTheStartFinishesAtZeroAtOnce) {
    TweenStepper tween;
    // A new stepper stands at factor 0, so its first backward step falls below 0 and ends the run
    // there.
    tween.SetDirection(false);
    Clock clock;
    const TweenStep step = clock.Tick(tween);
    EXPECT_EQ(step.kind, Kind::Finished);
    EXPECT_EQ(step.factor, 0.0f);
}

// One Advance by delta from startFactor. The duration keeps its default, and the expected values
// hold for a duration of 1, where the delta is also the change in factor.
struct EndCase {
    const char* name;
    TweenStyle style;
    bool forward;
    float startFactor;
    float delta;
    float expectedFactor;
    bool expectedForwardAfter;
};

TEST(TweenStepperTest, LoopAndPingPongEnds) {
    // Loop keeps the overshoot and the direction: 0.9 + 0.3 = 1.2 becomes 0.2, and 0.1 - 0.3 =
    // -0.2 becomes 0.8. Ping-pong folds back at the end it crossed and turns round, so 1.2 becomes
    // 2 - 1.2 = 0.8, now running backward. No case here reports Finished.
    const EndCase cases[] = {
        {"loop wraps past 1", TweenStyle::Loop, true, 0.9f, 0.3f, 0.2f, true},
        {"loop in reverse wraps below 0", TweenStyle::Loop, false, 0.1f, 0.3f, 0.8f, false},
        {"ping-pong reflects 1.2 to 0.8", TweenStyle::PingPong, true, 0.9f, 0.3f, 0.8f, false},
        {"ping-pong reflects -0.3 to 0.3", TweenStyle::PingPong, false, 0.2f, 0.5f, 0.3f, true},
        {"ping-pong inside the range keeps going", TweenStyle::PingPong, true, 0.2f, 0.3f, 0.5f, true},
    };
    for (const EndCase& c : cases) {
        TweenStepper tween;
        tween.style = c.style;
        tween.SetTweenFactor(c.startFactor);
        tween.SetDirection(c.forward);
        const TweenStep step = tween.Advance(c.delta, 0.0f);
        EXPECT_EQ(step.kind, Kind::Sampled) << c.name;
        EXPECT_NEAR(step.factor, c.expectedFactor, 1e-5f) << c.name;
        EXPECT_EQ(tween.isForward(), c.expectedForwardAfter) << c.name;
    }
}

TEST(TweenStepperTest, PingPongKeepsBouncingWithinRange) {
    TweenStepper tween;
    tween.style = TweenStyle::PingPong;
    // A tick moves the factor by 0.1 / 0.25 = 0.4, so it runs 0.4, 0.8, then 1.2 folded to 0.8,
    // and down again. The ends are crossed at uneven points, which tests the folding many times in
    // 100 ticks.
    tween.duration = 0.25f;
    Clock clock;
    for (int i = 0; i < 100; ++i) {
        const TweenStep step = clock.Tick(tween);
        ASSERT_EQ(step.kind, Kind::Sampled);
        ASSERT_GE(step.factor, 0.0f);
        ASSERT_LE(step.factor, 1.0f);
    }
}

TEST(TweenStepperTest, DelayHoldsTheFactorUntilItHasPassed) {
    TweenStepper tween;
    tween.delay = 0.5f;
    tween.duration = 1.0f;
    // The first tick, at 10.0, fixes the start at 10.0 + 0.5 = 10.5. The five ticks from 10.0 to
    // about 10.4 fall before it and only wait.
    Clock clock{10.0f, 0.1f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(clock.Tick(tween).kind, Kind::Waiting) << i;
    }
    EXPECT_EQ(tween.startTime(), 10.5f);
    // The sixth tick comes at about 10.5 and applies its own delta of 0.1 in full; the deltas
    // spent waiting are not made up.
    const TweenStep first = clock.Tick(tween);
    EXPECT_EQ(first.kind, Kind::Sampled);
    EXPECT_NEAR(first.factor, 0.1f, 1e-5f);

    // Forgetting the start makes the next run wait its delay again.
    tween.ForgetStart();
    EXPECT_EQ(clock.Tick(tween).kind, Kind::Waiting);
}

TEST(TweenStepperTest, RewindGoesToTheStartOfTheCurrentDirection) {
    TweenStepper tween;
    tween.SetTweenFactor(0.4f);
    tween.Rewind();
    EXPECT_EQ(tween.tweenFactor(), 0.0f);
    EXPECT_FALSE(tween.started());

    tween.SetDirection(false);
    tween.Rewind();
    EXPECT_EQ(tween.tweenFactor(), 1.0f);
}

TEST(TweenStepperTest, ChangingTheDurationKeepsTheDirection) {
    TweenStepper tween;
    tween.duration = 2.0f;
    tween.SetDirection(false);
    // The rate is 1 / duration with the sign of the direction: 1 / 2 gives -0.5 here and 1 / 0.25
    // gives -4 below. It follows a plain write to the duration field, with no call in between.
    EXPECT_EQ(tween.amountPerDelta(), -0.5f);
    tween.duration = 0.25f;
    EXPECT_EQ(tween.amountPerDelta(), -4.0f);
    // A negative duration is treated like zero, so its own sign does not turn the direction round.
    tween.duration = -1.0f;
    EXPECT_EQ(tween.amountPerDelta(), -1000.0f);
}

TEST(TweenStepperTest, ToggleTurnsBackOnlyAwayFromTheStart) {
    TweenStepper tween;
    tween.SetDirection(false);
    tween.Toggle();  // at factor 0: forward
    EXPECT_TRUE(tween.isForward());
    tween.SetTweenFactor(0.5f);
    tween.Toggle();
    EXPECT_FALSE(tween.isForward());
    tween.Toggle();
    EXPECT_TRUE(tween.isForward());
}

TEST(TweenStepperTest, SetTweenFactorClamps) {
    TweenStepper tween;
    tween.SetTweenFactor(1.7f);
    EXPECT_EQ(tween.tweenFactor(), 1.0f);
    tween.SetTweenFactor(-2.0f);
    EXPECT_EQ(tween.tweenFactor(), 0.0f);
}

TEST(TweenStepperTest, RestartMakesAFreshForwardOnceRun) {
    TweenStepper tween;
    tween.style = TweenStyle::PingPong;
    tween.animationCurve = AnimationCurve::Linear(0, 1, 1, 0);
    tween.SetDirection(false);
    tween.SetTweenFactor(0.6f);
    // This step puts the stepper into a started state, so the started() check below shows that
    // Restart clears it.
    tween.Advance(0.1f, 0.0f);

    tween.Restart(3.0f);
    EXPECT_EQ(tween.tweenFactor(), 0.0f);
    EXPECT_EQ(tween.duration, 3.0f);
    EXPECT_FALSE(tween.started());
    EXPECT_TRUE(tween.isForward());
    EXPECT_EQ(tween.style, TweenStyle::Once);
    EXPECT_EQ(tween.animationCurve, AnimationCurve::Identity());
}

struct EaseCase {
    TweenMethod method;
    bool steeper;
    float v;
    float expected;
};

TEST(TweenStepperTest, EasingMethods) {
    // The steeper variants use squares: ease-in at 0.5 gives 0.25, ease-out 1 - 0.5^2 = 0.75, and
    // ease-in-out 2 * 0.25^2 = 0.125, mirrored at 0.75 to 0.875. BounceOut at 0.8 is likewise 1
    // minus BounceIn at 0.2.
    const EaseCase cases[] = {
        {TweenMethod::Linear, false, 0.3f, 0.3f},
        {TweenMethod::EaseIn, false, 0.5f, 1.0f - std::sin(1.5707964f * 0.5f)},
        {TweenMethod::EaseIn, true, 0.5f, 0.25f},
        {TweenMethod::EaseOut, false, 0.5f, std::sin(1.5707964f * 0.5f)},
        {TweenMethod::EaseOut, true, 0.5f, 0.75f},
        {TweenMethod::EaseInOut, false, 0.25f, 0.25f - std::sin(6.2831855f * 0.25f) / 6.2831855f},
        {TweenMethod::EaseInOut, false, 0.5f, 0.5f},
        {TweenMethod::EaseInOut, true, 0.25f, 0.125f},
        {TweenMethod::EaseInOut, true, 0.75f, 0.875f},
        {TweenMethod::BounceIn, false, 0.2f, 7.5625f * 0.04f},
        {TweenMethod::BounceOut, false, 0.8f, 1.0f - 7.5625f * 0.04f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(TweenStepper::Ease(c.method, c.steeper, c.v), c.expected, 1e-5f)
            << static_cast<int>(c.method) << (c.steeper ? " steeper" : "") << " at " << c.v;
    }
    // Whatever the method, easing must keep the ends 0 and 1 in place, or a finished tween would
    // rest beside its target value.
    for (TweenMethod m : {TweenMethod::Linear, TweenMethod::EaseIn, TweenMethod::EaseOut,
                          TweenMethod::EaseInOut, TweenMethod::BounceIn, TweenMethod::BounceOut}) {
        for (bool steeper : {false, true}) {
            EXPECT_NEAR(TweenStepper::Ease(m, steeper, 0.0f), 0.0f, 1e-5f) << static_cast<int>(m);
            EXPECT_NEAR(TweenStepper::Ease(m, steeper, 1.0f), 1.0f, 1e-5f) << static_cast<int>(m);
        }
    }
}

TEST(TweenStepperTest, BounceEndsAndSegmentsMeet) {
    EXPECT_NEAR(TweenStepper::Bounce(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(TweenStepper::Bounce(1.0f), 1.0f, 1e-5f);
    // Compares the largest float below each edge with the edge itself, so a jump between
    // neighbouring segments would show. The tolerance leaves room for the rounded edge constants.
    for (float edge : {0.363636f, 0.727272f, 0.90909f}) {
        const float below = TweenStepper::Bounce(std::nextafter(edge, 0.0f));
        const float at = TweenStepper::Bounce(edge);
        EXPECT_NEAR(below, at, 1e-4f) << "at " << edge;
    }
}

TEST(TweenStepperTest, ShapeClampsEasesThenAppliesTheCurve) {
    TweenStepper tween;
    tween.method = TweenMethod::EaseIn;
    tween.steeperCurves = true;
    tween.animationCurve = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_NEAR(tween.Shape(0.5f), 0.5f, 1e-5f);  // 0.5^2 doubled
    // Clamping comes before easing: 3 becomes 1, which the curve maps to 2. Without it, the -1
    // below would square to 1 and also give 2 instead of 0.
    EXPECT_NEAR(tween.Shape(3.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(tween.Shape(-1.0f), 0.0f, 1e-5f);

    // A default-constructed curve leaves the eased value as it is, here 0.5^2 = 0.25.
    tween.animationCurve = AnimationCurve();
    EXPECT_NEAR(tween.Shape(0.5f), 0.25f, 1e-5f);
}

}  // namespace
}  // namespace engine
