// The car: starting it, the engine while it drives, and running zombies down.

#include <cmath>

#include "engine_voice.h"
#include "envelope.h"
#include "filter.h"
#include "finish.h"
#include "impact_parts.h"
#include "mechanism_parts.h"
#include "noise.h"
#include "oscillator.h"
#include "recipes.h"
#include "room.h"
#include "tone_parts.h"

namespace synth::recipes {
namespace {

// The engine note while driving, which the start's rev settles onto.
constexpr double kCruiseFiringHz = 62.0;

}  // namespace

Buffer CarStarted(Rng& rng) {
    // It starts together with the driving loop: the key, the starter cranking, the engine
    // catching with a rev that falls back to the cruising note.
    Buffer mix;
    MixInto(mix, MetalClick({1.2, 0.3, 0.6}, rng), 0.0, 0.35);

    Buffer crank(SampleCount(0.6));
    EngineVoice chuffs(rng.NextBits());
    Oscillator starter;
    Oscillator compression;
    Biquad starterBand = Biquad::Bandpass(600.0, 1.0);
    for (std::size_t i = 0; i < crank.size(); ++i) {
        const double t = TimeOf(i);
        const double whine = starterBand.Process(starter.Saw(150.0 + 70.0 * t));
        // Each cylinder's compression slows the starter for a moment: "rr-rr-rr".
        const double strain = 0.55 + 0.45 * compression.Sine(8.5);
        crank[i] = (0.8 * whine * strain + 0.6 * chuffs.Next(17.0, 0.1)) * Hump(t, 0.0, 0.6, 0.2);
    }
    NormalisePeak(crank);
    MixInto(mix, crank, 0.05, 0.6);

    Buffer rev(SampleCount(1.12));
    EngineVoice engine(rng.NextBits());
    const Segments firing{{0.0, 20.0}, {0.12, 70.0}, {0.35, 120.0}, {0.55, 95.0}, {0.9, 64.0},
                          {1.1, kCruiseFiringHz}};
    const Segments throttle{{0.0, 0.9}, {0.35, 1.0}, {0.6, 0.4}, {1.1, 0.3}};
    const Segments level{{0.0, 0.0}, {0.08, 1.0}, {0.6, 1.0}, {1.12, 0.0}};
    for (std::size_t i = 0; i < rev.size(); ++i) {
        const double t = TimeOf(i);
        rev[i] = engine.Next(firing.At(t), throttle.At(t)) * level.At(t);
    }
    NormalisePeak(rev);
    MixInto(mix, rev, 0.48);
    Resize(mix, 1.6);
    return mix;
}

Buffer DriveCar(Rng& rng) {
    // The game plays this once when the car is boarded and stops it when the 12 s of oil run
    // out, so it lasts a full tank and a little more; it also loops seamlessly. Every
    // periodic part repeats a whole number of times in the loop: 62 Hz x 13 s = 806 firings,
    // and the speed sways at 3 and 7 cycles per loop.
    constexpr double kLoopSeconds = 13.0;
    constexpr double kCrossfadeSeconds = 0.25;
    constexpr double kSettleSeconds = 0.3;  // filters settle before the loop begins
    constexpr double kSwayHz = 3.0 / kLoopSeconds;
    constexpr double kWobbleHz = 7.0 / kLoopSeconds;

    Buffer source(SampleCount(kSettleSeconds + kLoopSeconds + kCrossfadeSeconds));
    EngineVoice engine(rng.NextBits());
    PinkNoise road(rng.NextBits());
    WhiteNoise wind(rng.NextBits());
    Biquad roadFilter = Biquad::Lowpass(380.0, 0.8);
    Biquad windBand = Biquad::Bandpass(900.0, 0.7);
    Oscillator sway;
    Oscillator wobble;
    for (double& sample : source) {
        const double swing = sway.Sine(kSwayHz);
        const double bend = 1.0 + 0.018 * swing + 0.006 * wobble.Sine(kWobbleHz);
        const double tone = engine.Next(kCruiseFiringHz * bend, 0.45 + 0.1 * swing);
        const double tyres = 3.0 * roadFilter.Process(road.Next());
        sample = tone + 0.5 * tyres + 0.08 * windBand.Process(wind.Next());
    }
    const Buffer settled(source.begin() + static_cast<std::ptrdiff_t>(SampleCount(kSettleSeconds)),
                         source.end());
    return MakeSeamlessLoop(settled, kLoopSeconds, kCrossfadeSeconds);
}

Buffer CarHit(Rng& rng) {
    // A body against the bumper: a heavy thud, a crunch, and the panel ringing briefly.
    Buffer mix = Thump({0.35, 130.0, 48.0, 0.02, 0.06, 0.6, 900.0}, rng);
    MixInto(mix, Crackle({0.22, 260.0, 1600.0, 0.9, 0.005, 0.08}, rng), 0.0, 0.7);
    MixInto(mix, Crackle({0.12, 180.0, 3200.0, 1.2, 0.002, 0.05}, rng), 0.01, 0.4);
    const std::vector<Mode> panel = {
        {410.0, 0.3, 0.12}, {955.0, 0.25, 0.09}, {1730.0, 0.18, 0.06}, {2680.0, 0.1, 0.04}};
    MixInto(mix, ModalRing(panel, 0.4, 0.001, rng), 0.0, 0.4);
    constexpr double kDrive = 1.8;
    for (double& sample : mix) {
        sample = std::tanh(kDrive * sample) / std::tanh(kDrive);
    }
    Resize(mix, 0.6);
    AddRoom(mix, 0.3, 0.5, 0.1);
    return mix;
}

}  // namespace synth::recipes
