/*
 * Checks two- and three-component integer vectors and their free helpers against literal results.
 * The cases concentrate on the edges of 32-bit arithmetic: truncation, wrap-around at INT_MIN and
 * INT_MAX, division by zero, and lengths whose squares need more than 32 bits. Hash codes are
 * compared with their formulas, and the hashers then serve standard containers. The tests share no
 * vectors, but the division-by-zero test swaps the engine's assert handler and has to put it back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "support/core/IVector.h"
#include "support/core/IVectorExtensions.h"

namespace support {
namespace {

TEST(IVectorTest, DivisionTruncatesTowardZero) {
    struct Case {
        IVector2 v;
        int32_t k;
        IVector2 expected;
    };
    const Case cases[] = {
        {{7, -7}, 2, {3, -3}},
        {{-1, 1}, 2, {0, 0}},
        {{9, -9}, -4, {-2, 2}},
        {{INT_MIN, INT_MAX}, -1, {INT_MIN, -INT_MAX}},  // wraps instead of trapping
    };
    for (const auto& c : cases) EXPECT_EQ(c.v / c.k, c.expected) << toString(c.v) << " / " << c.k;
    EXPECT_EQ(IVector3(7, -7, 8) / 2, IVector3(3, -3, 4));
}

TEST(IVectorTest, DivisionByZeroIsAProgrammingError) {
    // The handler throws, so a failed assert leaves the operator before the division is carried
    // out and EXPECT_THROW can see it. EXPECT_THROW records a failure and carries on, so the old
    // handler is restored below even when a check fails.
    auto previous = engine::SetAssertHandler(
        [](const char* expression, const char*, int) { throw std::logic_error(expression); });
    EXPECT_THROW((void)(IVector2(1, 2) / 0), std::logic_error);
    EXPECT_THROW((void)(IVector3(1, 2, 3) / 0), std::logic_error);
    engine::SetAssertHandler(previous);
}

TEST(IVectorTest, OperatorsLeaveTheirOperandsAlone) {
    const IVector2 a(1, 2), b(10, 20);
    EXPECT_EQ(a + b, IVector2(11, 22));
    EXPECT_EQ(b - a, IVector2(9, 18));
    EXPECT_EQ(a * -3, IVector2(-3, -6));
    EXPECT_EQ(a, IVector2(1, 2));

    IVector3 c(1, 2, 3);
    EXPECT_EQ(c++, IVector3(1, 2, 3));
    EXPECT_EQ(c, IVector3(2, 3, 4));
    EXPECT_EQ(--c, IVector3(1, 2, 3));
    // Each component steps on its own: x wraps from INT_MAX to INT_MIN while y goes from 0 to 1,
    // with no carry between them.
    IVector2 d(INT_MAX, 0);
    ++d;
    EXPECT_EQ(d, IVector2(INT_MIN, 1));
}

TEST(IVectorTest, ConstructorsFillTheRestWithZeroOrTheSameValue) {
    EXPECT_EQ(IVector3(4, 5), IVector3(4, 5, 0));
    EXPECT_EQ(IVector3(6), IVector3(6, 6, 6));
    EXPECT_EQ(IVector2(6), IVector2(6, 6));
    EXPECT_EQ(IVector2::zero(), IVector2(0, 0));
    EXPECT_EQ(IVector3::zero(), IVector3(0, 0, 0));
    EXPECT_NE(IVector3(1, 2, 3), IVector3(1, 2, 4));
}

TEST(IVectorTest, HashCodesFollowTheirFormulasAndWrap) {
    EXPECT_EQ(IVector2(2, 3).GetHashCode(), 7 * 2 + 3 + 637);
    EXPECT_EQ(IVector3(2, 3, 4).GetHashCode(), 49 * 2 + 7 * 3 + 4 + 4459);
    // The expected value is computed in unsigned arithmetic, where overflow is defined: 7 * (2^31
    // - 1) + 637 leaves 2^31 + 630 modulo 2^32, which reads as -2147483018 when signed.
    EXPECT_EQ(IVector2(INT_MAX, 0).GetHashCode(), static_cast<int32_t>(7u * 0x7FFFFFFFu + 637u));
    EXPECT_EQ(IVector3(INT_MIN, INT_MIN, INT_MIN).GetHashCode(), static_cast<int32_t>(0x80000000u + 4459u));
}

TEST(IVectorTest, ComparersKeyHashedCollections) {
    EXPECT_EQ(IVector2Comp{}(IVector2(5, 3)), static_cast<std::size_t>(5 ^ 3));
    // The xor of the components is -1 here, and it must widen to size_t as an unsigned 32-bit
    // value, without sign extension.
    EXPECT_EQ(IVector3Comp{}(IVector3(-1, 0, 0)), static_cast<std::size_t>(0xFFFFFFFFu));

    // (1, 2) and (2, 1) collide in the comparer's hash; equality keeps them apart.
    std::unordered_map<IVector2, int, IVector2Comp, IVector2Comp> byCell;
    byCell[{1, 2}] = 1;
    byCell[{2, 1}] = 2;
    byCell[{1, 2}] += 10;
    EXPECT_EQ(byCell.size(), 2u);
    EXPECT_EQ(byCell.at({1, 2}), 11);

    // No hasher is named, so this set goes through std::hash<IVector3> and operator== instead of
    // the comparer.
    std::unordered_set<IVector3> seen{{1, 2, 3}, {1, 2, 3}, {3, 2, 1}};
    EXPECT_EQ(seen.size(), 2u);
}

TEST(IVectorExtensionsTest, TextAndLength) {
    EXPECT_EQ(toString(IVector3(1, 2, 3)), "(1, 2, 3)");
    EXPECT_EQ(toString(IVector2(-4, 0)), "(-4, 0)");
    EXPECT_FLOAT_EQ(magnitude(IVector2(3, -4)), 5.0f);
    EXPECT_FLOAT_EQ(magnitude(IVector3(2, 3, 6)), 7.0f);
    // Squares beyond 32 bits must not overflow into a negative length.
    EXPECT_FLOAT_EQ(magnitude(IVector2(INT_MIN, 0)), 2147483648.0f);
}

TEST(IVectorExtensionsTest, ComponentHelpersAnswerNewValues) {
    const IVector2 v(1, 2);
    EXPECT_EQ(WithX(v, 9), IVector2(9, 2));
    EXPECT_EQ(AdjustY(v, -5), IVector2(1, -3));
    // The letters after V3 or V2 name the source for each slot in turn, so X0Y on (1, 2) gives (1,
    // 0, 2).
    EXPECT_EQ(MakeV3X0Y(v), IVector3(1, 0, 2));
    EXPECT_EQ(MakeV30YX(v), IVector3(0, 2, 1));
    EXPECT_EQ(MakeV3Y0X(v), IVector3(2, 0, 1));
    EXPECT_EQ(v, IVector2(1, 2));

    const IVector3 w(1, 2, 3);
    EXPECT_EQ(WithZ(w, 0), IVector3(1, 2, 0));
    EXPECT_EQ(AdjustZ(w, 1), IVector3(1, 2, 4));
    EXPECT_EQ(MakeV2ZX(w), IVector2(3, 1));
    EXPECT_EQ(MakeV2YZ(w), IVector2(2, 3));
}

}  // namespace
}  // namespace support
