/*
 * Steps through an endless chain of random points, one sample per call.
 */
#include "noise.h"

#include <algorithm>
#include <cmath>

#include "sample_buffer.h"

namespace synth {

// Members initialise in declaration order, so rng is ready before from and to draw on it. The
// limits prevent division by zero and keep at least one sample per point.
Wander::Wander(std::uint64_t seed, double hz)
    : rng(seed),
      samplesPerPoint(std::max(1.0, kSampleRate / std::max(hz, 1e-3))),
      position(0.0),
      from(rng.Bipolar()),
      to(rng.Bipolar()) {}

double Wander::Next() {
    // Cosine interpolation between random points: smooth, with no filter to settle.
    const double u = position / samplesPerPoint;
    const double blend = 0.5 - 0.5 * std::cos(kPi * u);
    const double value = from + (to - from) * blend;
    position += 1.0;
    if (position >= samplesPerPoint) {
        // Subtracting instead of zeroing keeps the fraction, so uneven spacings do not drift.
        position -= samplesPerPoint;
        from = to;
        to = rng.Bipolar();
    }
    return value;
}

}  // namespace synth
