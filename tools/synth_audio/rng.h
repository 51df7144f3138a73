// The clips' only source of randomness. Its sequence is fixed by this code (the standard
// library's distributions differ between implementations), so a seed always gives the same
// samples and regenerating the clips gives the same bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace synth {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed) {}

    // splitmix64: tiny, fast and well mixed, which is all noise needs.
    std::uint64_t NextBits() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }
    // Uniform in [-1, 1).
    double Bipolar() { return 2.0 * Uniform() - 1.0; }
    // Uniform in [low, high).
    double Range(double low, double high) { return low + (high - low) * Uniform(); }

private:
    std::uint64_t state;
};

// FNV-1a of a clip's name: each clip gets its own stream, so changing one recipe leaves the
// other clips' bytes alone.
constexpr std::uint64_t SeedFromName(std::string_view name) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

}  // namespace synth
