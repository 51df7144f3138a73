// Noise sources, each with its own deterministic stream.
#pragma once

#include <cstdint>

#include "rng.h"

namespace synth {

// Flat spectrum, uniform in [-1, 1).
class WhiteNoise {
public:
    explicit WhiteNoise(std::uint64_t seed) : rng(seed) {}
    double Next() { return rng.Bipolar(); }

private:
    Rng rng;
};

// About -3 dB per octave (Paul Kellet's economy filter): wind and road roar.
class PinkNoise {
public:
    explicit PinkNoise(std::uint64_t seed) : white(seed) {}
    double Next() {
        const double w = white.Next();
        b0 = 0.99765 * b0 + w * 0.0990460;
        b1 = 0.96300 * b1 + w * 0.2965164;
        b2 = 0.57000 * b2 + w * 1.0526913;
        return (b0 + b1 + b2 + w * 0.1848) * 0.25;
    }

private:
    WhiteNoise white;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
};

// About -6 dB per octave (a leaky integrator): rumble.
class BrownNoise {
public:
    explicit BrownNoise(std::uint64_t seed) : white(seed) {}
    double Next() {
        level = 0.996 * level + 0.06 * white.Next();
        return level;
    }

private:
    WhiteNoise white;
    double level = 0.0;
};

// A random value that wanders smoothly, at roughly `hz` changes per second, within about
// [-1, 1]: pitch drift, rolling rumble, the unevenness of an engine.
class Wander {
public:
    Wander(std::uint64_t seed, double hz);
    double Next();

private:
    Rng rng;
    double samplesPerPoint;
    double position;
    double from;
    double to;
};

}  // namespace synth
