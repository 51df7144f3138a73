// Zombie throats are formant-filtered buzz with a wobbling pitch and a fluttering rasp;
// bites and tearing are crunches and wet squelches on top.

#include <algorithm>
#include <cmath>

#include "envelope.h"
#include "filter.h"
#include "impact_parts.h"
#include "mechanism_parts.h"
#include "noise.h"
#include "recipes.h"
#include "room.h"
#include "voice_parts.h"

namespace synth::recipes {

Buffer ZombieDeath(Rng& rng) {
    // A roar sinking into a moan, a gurgle, and the body hitting the road.
    VoiceShape moan;
    moan.seconds = 1.05;
    moan.fromHz = 105.0;
    moan.toHz = 62.0;
    moan.vibratoHz = 5.5;
    moan.vibratoDepth = 0.05;
    moan.drift = 0.07;
    moan.growlHz = 28.0;
    moan.growlDepth = 0.55;
    moan.breath = 0.35;
    moan.from = vowels::kAa;
    moan.to = vowels::kOo;
    moan.attack = 0.07;
    moan.release = 0.45;
    Buffer mix = Voice(moan, rng);
    MixInto(mix, Squelch({0.25, 250.0, 500.0, 7.0}, rng), 0.55, 0.35);
    MixInto(mix, Thump({0.3, 110.0, 50.0, 0.03, 0.07, 0.5, 600.0}, rng), 1.0, 0.45);
    Resize(mix, 1.3);
    AddRoom(mix, 0.35, 0.5, 0.12);
    return mix;
}

Buffer Heartbeat(Rng& rng) {
    // The player's own heart when hurt badly: a low "lub" and a softer "dub" a fifth of a second
    // after, once every 0.9 s (about 67 beats a minute); one beat is the whole loop.
    Buffer beat(SampleCount(0.9));
    MixInto(beat, Thump({0.22, 70.0, 42.0, 0.02, 0.06, 0.15, 300.0}, rng), 0.02, 1.0);
    MixInto(beat, Thump({0.2, 62.0, 40.0, 0.02, 0.05, 0.12, 260.0}, rng), 0.24, 0.7);
    return beat;
}

Buffer ZombieBite(Rng& rng) {
    // A snarl, teeth clacking shut, bone crunching, a wet squelch.
    VoiceShape snarl;
    snarl.seconds = 0.32;
    snarl.fromHz = 150.0;
    snarl.toHz = 120.0;
    snarl.vibratoHz = 7.0;
    snarl.vibratoDepth = 0.03;
    snarl.drift = 0.08;
    snarl.growlHz = 38.0;
    snarl.growlDepth = 0.8;
    snarl.breath = 0.55;
    snarl.from = vowels::kAe;
    snarl.to = vowels::kAa;
    snarl.attack = 0.02;
    snarl.release = 0.12;
    Buffer mix = Voice(snarl, rng);
    MixInto(mix, ShellKnock(1.3, rng), 0.14, 0.5);
    MixInto(mix, Crackle({0.16, 160.0, 1900.0, 1.1, 0.004, 0.08}, rng), 0.14, 0.7);
    MixInto(mix, Squelch({0.18, 350.0, 800.0, 6.0}, rng), 0.2, 0.5);
    Resize(mix, 0.6);
    return mix;
}

Buffer ZombieTear(Rng& rng) {
    // Flesh ripping under a low growl: dense bursts of noise in a band that rises with the
    // strain, wet squelches, and a final splat.
    VoiceShape growl;
    growl.seconds = 0.9;
    growl.fromHz = 85.0;
    growl.toHz = 75.0;
    growl.vibratoHz = 4.0;
    growl.vibratoDepth = 0.04;
    growl.drift = 0.06;
    growl.growlHz = 30.0;
    growl.growlDepth = 0.7;
    growl.breath = 0.5;
    growl.from = vowels::kUh;
    growl.to = vowels::kEr;
    growl.attack = 0.05;
    growl.release = 0.3;
    Buffer mix;
    MixInto(mix, Voice(growl, rng), 0.0, 0.6);

    Buffer rip(SampleCount(0.7));
    WhiteNoise white(rng.NextBits());
    Biquad band;
    const double ringDown = std::exp(-1.0 / (0.006 * kSampleRate));
    double burst = 0.0;
    for (std::size_t i = 0; i < rip.size(); ++i) {
        const double t = TimeOf(i);
        if (i % 32 == 0) {
            band.SetBandpass(700.0 + 1500.0 * t / 0.7, 1.3);
        }
        if (rng.Uniform() < 140.0 / kSampleRate) {
            burst = std::max(burst, rng.Range(0.4, 1.0));
        }
        rip[i] = band.Process(white.Next()) * (0.2 + burst) * Hump(t, 0.0, 0.7, 0.6);
        burst *= ringDown;
    }
    NormalisePeak(rip);
    MixInto(mix, rip, 0.08);
    MixInto(mix, Squelch({0.15, 300.0, 700.0, 7.0}, rng), 0.15, 0.5);
    MixInto(mix, Squelch({0.15, 250.0, 600.0, 7.0}, rng), 0.42, 0.4);
    MixInto(mix, Squelch({0.18, 200.0, 450.0, 7.0}, rng), 0.75, 0.5);
    MixInto(mix, Thump({0.15, 160.0, 80.0, 0.01, 0.03, 0.8, 1200.0}, rng), 0.78, 0.4);
    Resize(mix, 1.0);
    return mix;
}

Buffer PlayerFootstep(Rng& rng) {
    // Played every 0.3 s while walking, so it stays soft: a dull thud with a little grit.
    Buffer mix = Thump({0.18, 95.0, 58.0, 0.015, 0.028, 0.6, 500.0}, rng);
    MixInto(mix, Crackle({0.06, 350.0, 3200.0, 0.9, 0.0015, 0.02}, rng), 0.0, 0.15);
    Resize(mix, 0.18);
    return mix;
}

}  // namespace synth::recipes
