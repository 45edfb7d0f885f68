/*
 * Checks the shared random generator for repeatable draws, correct range ends and even spread. The
 * generator's state is static, so tests whose results depend on the draws first call InitState
 * with a fixed seed, which also makes the statistical checks give the same answer on every run.
 * Integer ranges leave out their upper end, while float ranges and value() may reach it.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

using engine::Random;

std::vector<float> MixedDraws(int seed) {
    // Seeding inside the helper makes each call independent of earlier draws, including the other
    // call in the same comparison.
    Random::InitState(seed);
    std::vector<float> draws;
    for (int i = 0; i < 200; ++i) {
        // Mixes the three kinds of draw, so a replay matches only if all of them restart with the
        // seed. Integers this small convert to float exactly.
        draws.push_back(static_cast<float>(Random::Range(-50, 50)));
        draws.push_back(Random::Range(-2.0f, 3.0f));
        draws.push_back(Random::value());
    }
    return draws;
}

TEST(RandomTest, ASeedReplaysTheSameDraws) {
    EXPECT_EQ(MixedDraws(7), MixedDraws(7));
    EXPECT_EQ(MixedDraws(0), MixedDraws(0));
    EXPECT_EQ(MixedDraws(-7), MixedDraws(-7));
    EXPECT_NE(MixedDraws(7), MixedDraws(8));
    // A seed and its negative must differ, so the sign may not be dropped.
    EXPECT_NE(MixedDraws(7), MixedDraws(-7));
}

TEST(RandomTest, SequenceForASeedIsFixed) {
    // Stored replays depend on these staying the same across builds and platforms.
    Random::InitState(12345);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(Random::Range(0, 1000));
    Random::InitState(12345);
    EXPECT_EQ(Random::Range(0, 1000), draws[0]);
    // These numbers pin both the generator and the way a draw is mapped to a range; a change to
    // either breaks them.
    EXPECT_EQ(draws, (std::vector<int>{538, 581, 478, 941, 295, 117}));
}

TEST(RandomTest, IntRangesExcludeTheUpperEnd) {
    struct Case {
        int min;
        int maxExclusive;
    };
    // The last pair spans 2^32 - 1 values, more than an int can hold, so the subtraction in Range
    // must not overflow. The pairs beside it touch the limits of int.
    const Case cases[] = {
        {0, 1}, {0, 6}, {-3, 3}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}, {INT_MIN, INT_MAX}};
    Random::InitState(99);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int drawn = Random::Range(c.min, c.maxExclusive);
            ASSERT_GE(drawn, c.min) << c.min << ".." << c.maxExclusive;
            ASSERT_LT(drawn, c.maxExclusive) << c.min << ".." << c.maxExclusive;
            seen.insert(drawn);
        }
        // Widened before subtracting, for the same reason.
        const long long width = static_cast<long long>(c.maxExclusive) - c.min;
        // Only narrow ranges can be expected to show every value within 2000 draws.
        if (width <= 6) {
            EXPECT_EQ(static_cast<long long>(seen.size()), width) << "every value comes up";
        }
    }
}

TEST(RandomTest, EmptyIntRangeAnswersItsLowerEnd) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    // With the ends reversed the answer is still the first argument, not the smaller one.
    EXPECT_EQ(Random::Range(7, 3), 7);
}

TEST(RandomTest, IntDrawsAreEvenlySpread) {
    Random::InitState(2024);
    int counts[10] = {};
    for (int i = 0; i < 100000; ++i) ++counts[Random::Range(0, 10)];
    for (int count : counts) {
        // Each digit should come up about 10000 times, and 500 either way is over five standard
        // deviations.
        EXPECT_GT(count, 9500);
        EXPECT_LT(count, 10500);
    }
}

TEST(RandomTest, FloatRangesStayWithinBothEnds) {
    struct Case {
        float a;
        float b;
    };
    const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 4.0f},  {4.0f, -2.5f},
                          {3.0f, 3.0f}, {1e-6f, 2e-6f}, {-1e30f, 1e30f}};
    Random::InitState(3);
    for (const Case& c : cases) {
        // The ends may be given in either order, so they are sorted before checking.
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        // Each starts at the opposite end, so the first draw replaces it.
        float least = high;
        float most = low;
        for (int i = 0; i < 5000; ++i) {
            const float drawn = Random::Range(c.a, c.b);
            ASSERT_GE(drawn, low) << c.a << ".." << c.b;
            ASSERT_LE(drawn, high) << c.a << ".." << c.b;
            least = std::min(least, drawn);
            most = std::max(most, drawn);
        }
        // The draws reach close to both ends, not just one part of the range.
        EXPECT_LE(least - low, (high - low) * 0.01f);
        // About 50 of the 5000 draws should land in the last hundredth of a range. For the pair 3,
        // 3 both sides are zero.
        EXPECT_LE(high - most, (high - low) * 0.01f);
    }
}

TEST(RandomTest, ValueIsWithinTheUnitIntervalAndCentred) {
    Random::InitState(11);
    // A double, so that adding 100000 floats does not build up rounding error.
    double sum = 0.0;
    for (int i = 0; i < 100000; ++i) {
        const float drawn = Random::value();
        ASSERT_GE(drawn, 0.0f);
        ASSERT_LE(drawn, 1.0f);
        sum += drawn;
    }
    EXPECT_NEAR(sum / 100000.0, 0.5, 0.01);
}

}  // namespace
