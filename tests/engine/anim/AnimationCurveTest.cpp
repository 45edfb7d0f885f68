/*
 * Checks curve evaluation at single times, then how the key list behaves when edited, then the
 * effect of tangents between two keys. Expected values are worked out by hand, so they hold for
 * any implementation of the same cubic segments.
 */
#include "engine/anim/AnimationCurve.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

// Takes the curve by value, so it can change and return a temporary; both ends get the same mode.
AnimationCurve Looping(AnimationCurve curve, WrapMode mode) {
    curve.preWrapMode = mode;
    curve.postWrapMode = mode;
    return curve;
}

TEST(AnimationCurveTest, EvaluatesKnownCurves) {
    // An infinite tangent marks a stepped segment: the left key's value holds until the next key.
    const float inf = std::numeric_limits<float>::infinity();
    // Linear from (0, 2) to (2, 6) at 0.5 is a quarter of the way: 2 + 4 * 0.25 = 3. On a curve
    // from 0 to 1, looping takes 1.25 to 0.25 and -0.25 to 0.75, while ping-pong mirrors 1.25 to 2
    // - 1.25 = 0.75.
    const CurveCase cases[] = {
        {"empty is 0", AnimationCurve(), 0.3f, 0.0f},
        {"one key is constant", AnimationCurve{Keyframe(2, 7)}, -5.0f, 7.0f},
        {"identity at 0.25", AnimationCurve::Identity(), 0.25f, 0.25f},
        {"identity at 0.9", AnimationCurve::Identity(), 0.9f, 0.9f},
        {"linear midway", AnimationCurve::Linear(0, 2, 2, 6), 1.0f, 4.0f},
        {"linear quarter", AnimationCurve::Linear(0, 2, 2, 6), 0.5f, 3.0f},
        {"ease in-out midway", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // Flat ends: the smoothstep value 3s^2 - 2s^3 at s = 0.25.
        {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"clamped before", AnimationCurve::Linear(1, 10, 2, 20), 0.0f, 10.0f},
        {"clamped after", AnimationCurve::Linear(1, 10, 2, 20), 5.0f, 20.0f},
        {"hits a middle key", AnimationCurve{Keyframe(0, 0), Keyframe(1, 5), Keyframe(2, 0)}, 1.0f, 5.0f},
        {"step holds the left value", AnimationCurve{Keyframe(0, 1, 0, inf), Keyframe(1, 3, inf, 0)}, 0.99f,
         1.0f},
        {"loop wraps past the end", Looping(AnimationCurve::Linear(0, 0, 1, 1), WrapMode::Loop), 1.25f,
         0.25f},
        {"loop wraps before the start", Looping(AnimationCurve::Linear(0, 0, 1, 1), WrapMode::Loop), -0.25f,
         0.75f},
        {"ping-pong comes back", Looping(AnimationCurve::Linear(0, 0, 1, 1), WrapMode::PingPong), 1.25f,
         0.75f},
    };
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
    }
}

TEST(AnimationCurveTest, KeysStaySortedAndUniqueInTime) {
    AnimationCurve curve{Keyframe(1, 10), Keyframe(0, 0)};
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);

    // AddKey answers the new key's index, or -1 when that time is taken, and then the old value of
    // 3 stays.
    EXPECT_EQ(curve.AddKey(0.5f, 3.0f), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 4.0f), -1);
    EXPECT_EQ(curve.keys()[1].value, 3.0f);

    // Moving the key at 0.5 to time 2 carries it past the key at 1, so its index changes from 1 to
    // 2.
    curve.MoveKey(1, Keyframe(2, 1));
    EXPECT_EQ(curve.keys().back().time, 2.0f);
    // An index out of range is ignored.
    curve.RemoveKey(7);
    EXPECT_EQ(curve.length(), 3);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
    // Same ends, a steep start: the curve rises above the straight line early on.
    const AnimationCurve steep{Keyframe(0, 0, 0, 3), Keyframe(1, 1, 0, 0)};
    // The start slope of 3 adds 3 * 0.128 to the flat-ended value 0.104, which gives 0.488 at 0.2.
    EXPECT_GT(steep.Evaluate(0.2f), 0.2f);
    EXPECT_NEAR(steep.Evaluate(1.0f), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
