// Pickups chime brightly so they read as rewards through the gunfire: ammunition with a
// practical clack and a rising fifth, a buff with a sparkling four-note arpeggio. The
// button click is short and quiet.

#include "envelope.h"
#include "filter.h"
#include "impact_parts.h"
#include "mechanism_parts.h"
#include "noise.h"
#include "oscillator.h"
#include "recipes.h"
#include "room.h"
#include "tone_parts.h"

namespace synth::recipes {

Buffer BulletSupply(Rng& rng) {
    Buffer mix;
    MixInto(mix, MetalClick({0.8, 0.7, 0.8}, rng), 0.0, 0.5);
    MixInto(mix, Crackle({0.1, 300.0, 4200.0, 1.5, 0.002, 0.04}, rng), 0.01, 0.25);
    MixInto(mix, Chime({783.99, 0.55, 0.22, 0.0, 1.0}, rng), 0.04, 0.8);   // G5
    MixInto(mix, Chime({1174.66, 0.55, 0.22, 0.0, 1.0}, rng), 0.11, 0.9);  // D6
    Resize(mix, 0.7);
    AddRoom(mix, 0.3, 0.5, 0.12);
    return mix;
}

Buffer Buff(Rng& rng) {
    Buffer mix;
    // C6, E6, G6, C7, each note shimmering.
    const double notes[] = {1046.50, 1318.51, 1567.98, 2093.00};
    const double gains[] = {0.7, 0.75, 0.8, 0.9};
    for (int n = 0; n < 4; ++n) {
        MixInto(mix, Chime({notes[n], 0.85, 0.32, 0.004, 0.8}, rng), 0.065 * n, gains[n]);
    }
    // A soft rising sparkle over the notes.
    Buffer sparkle(SampleCount(0.6));
    WhiteNoise white(rng.NextBits());
    Biquad band;
    for (std::size_t i = 0; i < sparkle.size(); ++i) {
        const double t = TimeOf(i);
        if (i % 32 == 0) {
            band.SetBandpass(Glide(t, 2500.0, 9000.0, 0.25), 4.0);
        }
        sparkle[i] = band.Process(white.Next()) * Hump(t, 0.0, 0.6, 0.3);
    }
    NormalisePeak(sparkle);
    MixInto(mix, sparkle, 0.0, 0.12);
    Resize(mix, 1.1);
    AddRoom(mix, 0.55, 0.5, 0.25);
    return mix;
}

Buffer Button(Rng& rng) {
    Buffer click(SampleCount(0.07));
    WhiteNoise white(rng.NextBits());
    Biquad tickFilter = Biquad::Highpass(3000.0);
    Oscillator tone, overtone, body;
    for (std::size_t i = 0; i < click.size(); ++i) {
        const double t = TimeOf(i);
        click[i] = 1.0 * tone.Sine(1250.0) * AttackDecay(t, 0.0005, 0.009) +
                   0.3 * overtone.Sine(2600.0) * AttackDecay(t, 0.0005, 0.004) +
                   0.3 * tickFilter.Process(white.Next()) * AttackDecay(t, 0.0001, 0.0008) +
                   0.4 * body.Sine(420.0) * AttackDecay(t, 0.001, 0.012);
    }
    return click;
}

}  // namespace synth::recipes
