// Amplitude shapes over time, in seconds from the start of a sound.
#pragma once

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "sample_buffer.h"

namespace synth {

// Exponential decay with time constant `tau`; 0 before the start.
inline double Decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

// A linear rise over `attack`, then an exponential decay: every hit, pluck and click.
inline double AttackDecay(double t, double attack, double tau) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / tau);
}

// A raised-cosine hump from `start` to `end`, peaking at the fraction `peakAt` of the way.
inline double Hump(double t, double start, double end, double peakAt = 0.5) {
    if (t <= start || t >= end) {
        return 0.0;
    }
    const double u = (t - start) / (end - start);
    const double side = u < peakAt ? u / peakAt : (1.0 - u) / (1.0 - peakAt);
    return 0.5 - 0.5 * std::cos(kPi * side);
}

// Straight lines through (time, value) points, flat beyond the first and the last.
class Segments {
public:
    Segments(std::initializer_list<std::pair<double, double>> corners) : points(corners) {}

    double At(double t) const {
        if (points.empty()) {
            return 0.0;
        }
        if (t <= points.front().first) {
            return points.front().second;
        }
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (t < points[i].first) {
                const auto& [t0, v0] = points[i - 1];
                const auto& [t1, v1] = points[i];
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
            }
        }
        return points.back().second;
    }

private:
    std::vector<std::pair<double, double>> points;
};

// Moves from `from` towards `to` exponentially with time constant `tau`: falling pitch of
// a thump, the cooling of a blast.
inline double Glide(double t, double from, double to, double tau) {
    return to + (from - to) * Decay(t, tau);
}

}  // namespace synth
