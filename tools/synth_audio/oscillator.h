// Phase-accumulating oscillators. The frequency is passed on every sample, so sweeps and
// vibrato need nothing more than a changing argument.
#pragma once

#include <cmath>

#include "sample_buffer.h"

namespace synth {

class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : phase(startPhase - std::floor(startPhase)) {}

    double Sine(double hz) {
        const double value = std::sin(kTwoPi * phase);
        Advance(hz);
        return value;
    }

    // Band-limited (polyBLEP) so high notes and fast sweeps do not alias into hiss.
    double Saw(double hz) {
        const double step = hz / kSampleRate;
        const double value = 2.0 * phase - 1.0 - Blep(phase, step);
        Advance(hz);
        return value;
    }

    // Position in the current cycle, in [0, 1).
    double Phase() const { return phase; }

    // True on the sample where the last Advance wrapped into a new cycle.
    bool Wrapped() const { return wrapped; }

    void Advance(double hz) {
        phase += hz / kSampleRate;
        wrapped = phase >= 1.0;
        phase -= std::floor(phase);
    }

private:
    // The polynomial correction that smooths a unit step at phase 0.
    static double Blep(double t, double step) {
        if (step <= 0.0) {
            return 0.0;
        }
        if (t < step) {
            t /= step;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - step) {
            t = (t - 1.0) / step;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }

    double phase;
    bool wrapped = false;
};

}  // namespace synth
