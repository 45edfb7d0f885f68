#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace support {

// Moves the item at `from` to index `to`, shifting the items between. Does nothing when the
// list is empty or either index is outside it.
template <typename T>
void MoveItemIndex(std::vector<T>& list, int from, int to) {
    const auto count = static_cast<long long>(list.size());
    if (count == 0 || from < 0 || to < 0 || from >= count || to >= count) return;
    T item = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(item));
}

// Fisher-Yates from the end. `draw(n)` answers a uniform index in [0, n).
template <typename T, typename Draw>
void Shuffle(std::vector<T>& list, Draw&& draw) {
    auto n = static_cast<int>(list.size());
    while (n > 0) {
        const int k = draw(n);
        --n;
        std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}

// Shuffles with the engine's random generator, so a seeded run repeats its order.
template <typename T>
void Shuffle(std::vector<T>& list) {
    Shuffle(list, [](int n) { return engine::Random::Range(0, n); });
}

}  // namespace support
