/*
 * Works out filter coefficients from a frequency and a Q. The Biquad setters take their angles
 * from AnglesFor and hand raw terms to Set, which leaves z1 and z2 alone, so a sweep carries on
 * without a restart.
 */
#include "filter.h"

#include <algorithm>
#include <cmath>

#include "sample_buffer.h"

namespace synth {
namespace {

struct Angles {
    double cosine;
    double alpha;
};

// The clamp keeps omega at or below 0.9 pi, so the sine and alpha stay positive; the floor on Q
// avoids a division by zero.
Angles AnglesFor(double hz, double q) {
    const double clamped = std::clamp(hz, 10.0, 0.45 * kSampleRate);
    const double omega = kTwoPi * clamped / kSampleRate;
    return {std::cos(omega), std::sin(omega) / (2.0 * std::max(q, 0.05))};
}

}  // namespace

Biquad Biquad::Lowpass(double hz, double q) {
    Biquad filter;
    filter.SetLowpass(hz, q);
    return filter;
}

Biquad Biquad::Highpass(double hz, double q) {
    Biquad filter;
    filter.SetHighpass(hz, q);
    return filter;
}

Biquad Biquad::Bandpass(double hz, double q) {
    Biquad filter;
    filter.SetBandpass(hz, q);
    return filter;
}

void Biquad::SetLowpass(double hz, double q) {
    const auto [c, alpha] = AnglesFor(hz, q);
    Set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::SetHighpass(double hz, double q) {
    const auto [c, alpha] = AnglesFor(hz, q);
    Set((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::SetBandpass(double hz, double q) {
    const auto [c, alpha] = AnglesFor(hz, q);
    Set(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

// Dividing by na0, which is 1 + alpha and so above 1, spares Process a division per sample.
void Biquad::Set(double nb0, double nb1, double nb2, double na0, double na1, double na2) {
    b0 = nb0 / na0;
    b1 = nb1 / na0;
    b2 = nb2 / na0;
    a1 = na1 / na0;
    a2 = na2 / na0;
}

void OnePole::SetCutoff(double hz) {
    const double clamped = std::clamp(hz, 0.01, 0.45 * kSampleRate);
    // Stays between 0 and about 0.94, so the state approaches its input without overshooting.
    coefficient = 1.0 - std::exp(-kTwoPi * clamped / kSampleRate);
}

}  // namespace synth
