/*
 * Pins down the conventions and edge cases of the math types: handedness, Euler order, clamping,
 * rounding, degenerate input and half-open ranges. Expected values are mostly axis directions or
 * small numbers that can be worked out by hand, and rotated vectors are compared with a tolerance
 * because float trigonometry is inexact.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace engine {
namespace {

// Compares each component on its own, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct RotationCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// Left-handed, y up: turning about y moves forward to the right, about x tips forward down.
TEST(QuaternionTest, EulerRotatesLikeTheEngineConvention) {
    // The two-angle rows fix the order. For {90, 90, 0}, x tips up to forward, then y turns
    // forward to right. With y first, up would stay put and end as forward.
    const RotationCase cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        {{0, 180, 0}, Vector3::right, Vector3::left},
        // z first, then x, then y.
        {{90, 90, 0}, Vector3::up, Vector3::right},
        {{0, 90, 90}, Vector3::right, Vector3::up},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // Angles are expected back within 0 to 360, so 350 must not return as -10. The 89 row lies
    // close to the pole at 90 degrees, where y and z can no longer be told apart.
    const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {89, 10, 0}, {0, 0, 180}};
    for (const Vector3& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        const Quaternion q = Quaternion::Euler(a);
        EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q);
        // The looser tolerance allows for rounding that grows when angles are recovered near that
        // pole.
        ExpectNear(q.eulerAngles(), a, 2e-2f);
    }
}

TEST(QuaternionTest, LookRotationAndFromToPointTheWayAsked) {
    ExpectNear(Quaternion::LookRotation(Vector3::right) * Vector3::forward, Vector3::right);
    // Looking straight up is a degenerate case, since the direction is parallel to the usual up
    // axis.
    ExpectNear(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up);
    const Vector3 to = Vector3(1, 2, 3).normalized();
    ExpectNear(Quaternion::FromToRotation(Vector3::forward, to) * Vector3::forward, to);
    // Opposite vectors have a zero cross product, so the rotation axis cannot come from it.
    ExpectNear(Quaternion::FromToRotation(Vector3::up, Vector3::down) * Vector3::up, Vector3::down);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    ExpectNear(Quaternion::Slerp(Quaternion::identity, Quaternion::Euler(0, 90, 0), 0.5f) * Vector3::forward,
               Vector3(1, 0, 1).normalized());
}

TEST(MatrixTest, InverseUndoesTRS) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 40, 70), {2, 3, 0.5f});
    const Vector3 p{0.3f, -4.0f, 9.0f};
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    EXPECT_TRUE(m * m.inverse() == Matrix4x4::identity);
    // A zero scale has no inverse. The result is the zero matrix, not infinities from a division
    // by zero.
    EXPECT_TRUE(Matrix4x4::Scale({0, 1, 1}).inverse() == Matrix4x4::Zero());
}

TEST(MathfTest, HelpersMatchTheirUsualMeaning) {
    // The factor 1.5 is clamped to 1, giving 4. Unclamped it gives 2 + 2 * 1.5 = 5.
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    // The value runs up to 3 and back down, so 4 lands on 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    // The plain difference is -340, and the short way round is 20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Halves go to the nearest even integer, so 2.5 goes down while 3.5 goes up.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
}

TEST(VectorTest, NormalizingZeroGivesZeroAndEqualityIsApproximate) {
    EXPECT_EQ(Vector3::zero.normalized(), Vector3::zero);
    EXPECT_EQ(Vector3(0.1f, 0.2f, 0.3f) * 10.0f, Vector3(1, 2, 3));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.01f));
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::up, Vector3::right), 90.0f);
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST(RectAndBoundsTest, ContainmentAndRays) {
    const Rect r{0, 0, 2, 1};
    // The minimum edge is inside and the maximum edge outside, so adjacent rectangles never share
    // a point or overlap.
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({2, 0.5f}));
    EXPECT_TRUE(r.Overlaps({1.5f, 0.5f, 1, 1}));
    EXPECT_FALSE(r.Overlaps({2, 0, 1, 1}));

    // Given as centre and full size: z spans 4 to 6, so the ray enters at distance 4. The top is
    // at y = 1, below the ray at y = 3.
    const Bounds box{{0, 0, 5}, {2, 2, 2}};
    float distance = 0.0f;
    EXPECT_TRUE(box.IntersectRay(Ray({0, 0, 0}, {0, 0, 1}), distance));
    EXPECT_FLOAT_EQ(distance, 4.0f);
    EXPECT_FALSE(box.IntersectRay(Ray({0, 3, 0}, {0, 0, 1}), distance));
}

}  // namespace
}  // namespace engine
