/*
 * Tests list reordering, shuffling and a small pair type. The shuffle is checked twice: once with
 * scripted draws, which fixes the exact order of swaps, and once with the engine's seeded
 * generator, which shows that a seed repeats its result and that no item is lost. The seeded test
 * reseeds shared generator state before each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "support/core/ListExtensions.h"
#include "support/core/Pair.h"

namespace support {
namespace {

using Letters = std::vector<std::string>;

TEST(ListExtensionsTest, MoveItemIndex) {
    struct Case {
        Letters list;
        int from, to;
        Letters expected;
    };
    // The target is the item's final index: moving 0 to 2 turns a b c into b c a. An index outside
    // the list, on either side, leaves it unchanged.
    const Case cases[] = {
        {{"a", "b", "c"}, 0, 2, {"b", "c", "a"}},
        {{"a", "b", "c"}, 2, 0, {"c", "a", "b"}},
        {{"a", "b", "c"}, 1, 1, {"a", "b", "c"}},
        {{"a", "b", "c"}, 2, 3, {"a", "b", "c"}},
        {{"a", "b", "c"}, -1, 0, {"a", "b", "c"}},
        {{"a", "b", "c"}, 3, 0, {"a", "b", "c"}},
        {{}, 0, 0, {}},
    };
    // Each case is copied because MoveItemIndex edits the list in place and the table is const.
    for (auto c : cases) {
        MoveItemIndex(c.list, c.from, c.to);
        EXPECT_EQ(c.list, c.expected) << c.from << " -> " << c.to;
    }
}

TEST(ListExtensionsTest, ShuffleSwapsFromTheEnd) {
    Letters list{"a", "b", "c", "d"};
    std::vector<int> bounds;
    const int draws[] = {0, 2, 0, 0};
    // The callback gets the exclusive upper bound, and the bound just recorded selects the
    // matching scripted draw.
    Shuffle(list, [&](int n) {
        bounds.push_back(n);
        return draws[bounds.size() - 1];
    });
    // swap(0,3) -> d b c a; swap(2,2); swap(0,1) -> b d c a; swap(0,0)
    EXPECT_EQ(list, (Letters{"b", "d", "c", "a"}));
    EXPECT_EQ(bounds, (std::vector<int>{4, 3, 2, 1}));
}

TEST(ListExtensionsTest, ShuffleKeepsTheItemsAndRepeatsForASeed) {
    std::vector<int> original(20);
    for (int i = 0; i < 20; ++i) original[static_cast<size_t>(i)] = i;

    engine::Random::InitState(7);
    auto first = original;
    Shuffle(first);
    engine::Random::InitState(7);
    auto second = original;
    Shuffle(second);

    EXPECT_EQ(first, second);
    EXPECT_NE(first, original);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, original);

    std::vector<int> empty;
    Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(PairTest, HoldsOneOrTwoTypes) {
    Pair<std::string> same("key", "value");
    Pair<std::string, int> mixed("level", 3);
    EXPECT_EQ(same.One, "key");
    EXPECT_EQ(same.Two, "value");
    EXPECT_EQ(mixed.Two, 3);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(mixed, (Pair<std::string, int>("level", 3)));
}

}  // namespace
}  // namespace support
