#pragma once

#include <utility>

namespace support {

// Pair<T> holds two values of one type, Pair<T1, T2> one of each.
template <typename T1, typename T2 = T1>
struct Pair {
    T1 One{};
    T2 Two{};

    Pair() = default;
    Pair(T1 one, T2 two) : One(std::move(one)), Two(std::move(two)) {}

    friend bool operator==(const Pair&, const Pair&) = default;
};

}  // namespace support
