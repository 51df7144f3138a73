// The car's engine: exhaust pulses at the firing rate through a resonant pipe, with the
// unevenness of real cylinders and a little valve clatter.
#pragma once

#include <cstdint>

#include "filter.h"
#include "noise.h"
#include "oscillator.h"
#include "rng.h"

namespace synth {

class EngineVoice {
public:
    explicit EngineVoice(std::uint64_t seed);

    // The next sample at `firingHz` ignitions per second; `throttle` in [0, 1] opens the
    // exhaust's tone up, as pressing the pedal does.
    double Next(double firingHz, double throttle);

private:
    Rng rng;
    WhiteNoise white;
    Oscillator cycle;
    Oscillator crank;
    Biquad pipe;
    Biquad body;
    Biquad clatterBand = Biquad::Bandpass(1800.0, 1.5);
    Biquad intakeBand = Biquad::Bandpass(3000.0, 1.0);
    double cycleLevel = 1.0;
    int cylinder = 0;
};

}  // namespace synth
