// Filters: the second-order sections of the usual audio cookbook, a one-pole smoother and a
// DC blocker. Coefficients may be changed between samples for sweeps; the state is kept.
#pragma once

namespace synth {

class Biquad {
public:
    static Biquad Lowpass(double hz, double q = 0.7071);
    static Biquad Highpass(double hz, double q = 0.7071);
    static Biquad Bandpass(double hz, double q);

    // Cutoff or centre frequencies are kept below Nyquist, where the formulas break down.
    void SetLowpass(double hz, double q = 0.7071);
    void SetHighpass(double hz, double q = 0.7071);
    // Unit gain at the centre, so a band keeps the level of what it lets through.
    void SetBandpass(double hz, double q);

    double Process(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

private:
    void Set(double nb0, double nb1, double nb2, double na0, double na1, double na2);

    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;
};

// First-order lowpass: gentle darkening and smoothing of control values.
class OnePole {
public:
    explicit OnePole(double hz) { SetCutoff(hz); }
    void SetCutoff(double hz);
    double Process(double x) {
        state += coefficient * (x - state);
        return state;
    }

private:
    double coefficient = 1.0;
    double state = 0.0;
};

// Removes a constant offset that asymmetric shapes and clipping leave behind.
class DcBlocker {
public:
    double Process(double x) {
        const double y = x - previousIn + 0.9995 * previousOut;
        previousIn = x;
        previousOut = y;
        return y;
    }

private:
    double previousIn = 0.0;
    double previousOut = 0.0;
};

}  // namespace synth
