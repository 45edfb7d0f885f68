#pragma once

#include <cstdint>

namespace engine {

// The engine-wide random generator. It starts from an unpredictable seed; InitState makes every
// later draw repeat exactly for the same seed, on every platform. Main thread only.
class Random {
public:
    static void InitState(int seed);

    // Uniform in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform between the two ends, both included; the ends may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    static float value();
};

}  // namespace engine
