#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace engine {
namespace {

// xoshiro128**: small, fast and fully specified, so a seed replays the same on every compiler
// (the standard distributions are not portable).
class Generator {
public:
    Generator() {
        std::random_device source;
        Seed((static_cast<std::uint64_t>(source()) << 32) | source());
    }

    void Seed(std::uint64_t seed) {
        // splitmix64 spreads any seed, including 0, over a state that is never all zero.
        for (int i = 0; i < 4; i += 2) {
            seed += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            z ^= z >> 31;
            state_[i] = static_cast<std::uint32_t>(z);
            state_[i + 1] = static_cast<std::uint32_t>(z >> 32);
        }
    }

    std::uint32_t Next() {
        const std::uint32_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint32_t t = state_[1] << 9;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 11);
        return result;
    }

    // Unbiased integer in [0, bound) by multiply-and-reject; bound must be positive.
    std::uint32_t Below(std::uint32_t bound) {
        std::uint64_t product = static_cast<std::uint64_t>(Next()) * bound;
        auto low = static_cast<std::uint32_t>(product);
        if (low < bound) {
            const std::uint32_t threshold = (0u - bound) % bound;
            while (low < threshold) {
                product = static_cast<std::uint64_t>(Next()) * bound;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

private:
    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    std::uint32_t state_[4]{};
};

Generator& Shared() {
    static Generator generator;
    return generator;
}

constexpr std::uint32_t kUnitSteps = 1u << 24;

}  // namespace

void Random::InitState(int seed) {
    Shared().Seed(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The widest int range still has fewer than 2^32 values.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Shared().Below(span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float drawn = minInclusive + (maxInclusive - minInclusive) * value();
    // Rounding in the blend may step just past an end; keep the promise that both ends bound it.
    return std::clamp(drawn, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::value() {
    // 2^24 + 1 equally likely steps: every one is exact in a float and both 0 and 1 can come out.
    return static_cast<float>(Shared().Below(kUnitSteps + 1u)) / static_cast<float>(kUnitSteps);
}

}  // namespace engine
