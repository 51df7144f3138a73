#include "engine_voice.h"

#include <cmath>

namespace synth {
namespace {

// One exhaust pulse over a firing cycle, peaking at 1: a sharp rise, then an exponential fall.
double ExhaustPulse(double phase) {
    constexpr double kRise = 0.04;
    constexpr double kFall = 7.0;
    return phase < kRise ? phase / kRise : std::exp(-(phase - kRise) * kFall);
}

// The pulse's mean over a cycle, taken out so the filters see no offset.
constexpr double kPulseMean = 0.163;

}  // namespace

EngineVoice::EngineVoice(std::uint64_t seed) : rng(seed), white(rng.NextBits()) {}

double EngineVoice::Next(double firingHz, double throttle) {
    const double shape = ExhaustPulse(cycle.Phase());
    const double pulse = (shape - kPulseMean) * cycleLevel;
    cycle.Advance(firingHz);
    if (cycle.Wrapped()) {
        // No two ignitions are quite alike, and one cylinder of four runs a little weak.
        cylinder = (cylinder + 1) % 4;
        cycleLevel = rng.Range(0.85, 1.12) * (cylinder == 3 ? 0.88 : 1.0);
    }
    const double cutoff = 260.0 + 900.0 * throttle + 1.2 * firingHz;
    pipe.SetLowpass(cutoff, 1.6);
    body.SetLowpass(2.0 * cutoff, 0.7);
    const double exhaust = body.Process(pipe.Process(pulse));
    const double clatter = clatterBand.Process(white.Next() * shape * shape);
    const double intake = intakeBand.Process(white.Next()) * throttle;
    // Half the firing rate: the crankshaft's own turn, felt more than heard.
    const double rumble = crank.Sine(0.5 * firingHz);
    // Scaled to peak near 1 at cruising speed.
    return 0.55 * (1.6 * exhaust + 0.25 * clatter + 0.05 * intake + 0.12 * rumble);
}

}  // namespace synth
