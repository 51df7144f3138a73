// engine/core/random.h — the one seeded generator of a world. Whole numbers exclude the
// upper bound; floats include both. The mapping is our own, so a seed gives the same
// sequence on every standard library.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 1) : engine(seed) {}
    void Seed(uint32_t seed) { engine.seed(seed); }
    // A seed from the system's entropy: what a run uses when none is given.
    static uint32_t EntropySeed() {
        std::random_device device;
        return device();
    }

    // In [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
        uint64_t draw;
        do {
            draw = engine();
        } while (draw >= limit);
        return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
    }
    // In [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        const double unit = static_cast<double>(engine() >> 8) / static_cast<double>((1u << 24) - 1);
        return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit);
    }
    // In [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 engine;
};

}  // namespace engine
