// Shots differ by gun: the handgun snaps, the revolver booms and echoes, the automatics are
// short and dry so a burst stays clear, the shotgun is a wide dark blast.

#include <cmath>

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

Buffer Handgun(Rng& rng) {
    GunshotShape shot;
    shot.seconds = 0.32;
    shot.crackTau = 0.003;
    shot.crackHighpassHz = 2500.0;
    shot.crackLevel = 0.7;
    shot.bodyTau = 0.025;
    shot.bodyLowpassHz = 1800.0;
    shot.bodyLevel = 0.9;
    shot.thumpFromHz = 200.0;
    shot.thumpToHz = 70.0;
    shot.thumpTau = 0.03;
    shot.thumpLevel = 0.8;
    shot.drive = 2.2;
    shot.slapbackSeconds = 0.11;
    shot.slapbackLevel = 0.18;
    shot.roomSize = 0.45;
    shot.roomWet = 0.25;
    shot.roomTailSeconds = 0.18;
    return Gunshot(shot, rng);
}

Buffer Revolver1(Rng& rng) {
    // The hammer falls a moment before the heavy round goes off.
    Buffer mix;
    MixInto(mix, MetalClick({1.1, 0.4, 0.4}, rng), 0.0, 0.3);
    GunshotShape shot;
    shot.seconds = 0.45;
    shot.crackTau = 0.005;
    shot.crackHighpassHz = 1800.0;
    shot.crackLevel = 0.8;
    shot.bodyTau = 0.06;
    shot.bodyLowpassHz = 1200.0;
    shot.bodyLevel = 1.1;
    shot.thumpFromHz = 150.0;
    shot.thumpToHz = 48.0;
    shot.thumpTau = 0.07;
    shot.thumpLevel = 1.0;
    shot.drive = 2.8;
    shot.slapbackSeconds = 0.13;
    shot.slapbackLevel = 0.28;
    shot.roomSize = 0.6;
    shot.roomWet = 0.3;
    shot.roomTailSeconds = 0.3;
    MixInto(mix, Gunshot(shot, rng), 0.008);
    return mix;
}

Buffer MachineGun(Rng& rng) {
    // Most of it is over within the 90 ms between rounds, so a burst stays a row of shots.
    GunshotShape shot;
    shot.seconds = 0.16;
    shot.crackTau = 0.0025;
    shot.crackHighpassHz = 3000.0;
    shot.crackLevel = 0.7;
    shot.bodyTau = 0.018;
    shot.bodyLowpassHz = 2000.0;
    shot.bodyLevel = 0.9;
    shot.thumpFromHz = 220.0;
    shot.thumpToHz = 90.0;
    shot.thumpTau = 0.02;
    shot.thumpLevel = 0.7;
    shot.drive = 2.0;
    shot.roomSize = 0.3;
    shot.roomWet = 0.15;
    shot.roomTailSeconds = 0.06;
    return Gunshot(shot, rng);
}

Buffer AssaultRifle(Rng& rng) {
    // Played together with the machine gun's shot: this one brings the low punch and the
    // bolt cycling, the other the snap.
    GunshotShape shot;
    shot.seconds = 0.24;
    shot.crackTau = 0.003;
    shot.crackHighpassHz = 2200.0;
    shot.crackLevel = 0.6;
    shot.bodyTau = 0.03;
    shot.bodyLowpassHz = 1100.0;
    shot.bodyLevel = 1.0;
    shot.thumpFromHz = 130.0;
    shot.thumpToHz = 55.0;
    shot.thumpTau = 0.035;
    shot.thumpLevel = 1.0;
    shot.drive = 2.6;
    shot.slapbackSeconds = 0.1;
    shot.slapbackLevel = 0.12;
    shot.roomSize = 0.4;
    shot.roomWet = 0.2;
    shot.roomTailSeconds = 0.1;
    Buffer mix = Gunshot(shot, rng);
    MixInto(mix, MetalClick({1.1, 0.3, 0.4}, rng), 0.035, 0.2);
    return mix;
}

Buffer Shotgun(Rng& rng) {
    GunshotShape shot;
    shot.seconds = 0.6;
    shot.crackTau = 0.006;
    shot.crackHighpassHz = 1500.0;
    shot.crackLevel = 0.7;
    shot.bodyTau = 0.11;
    shot.bodyLowpassHz = 800.0;
    shot.bodyLevel = 1.3;
    shot.thumpFromHz = 95.0;
    shot.thumpToHz = 38.0;
    shot.thumpTau = 0.12;
    shot.thumpLevel = 1.2;
    shot.drive = 3.2;
    shot.slapbackSeconds = 0.14;
    shot.slapbackLevel = 0.3;
    shot.roomSize = 0.7;
    shot.roomWet = 0.32;
    shot.roomTailSeconds = 0.35;
    return Gunshot(shot, rng);
}

Buffer Rpg(Rng& rng) {
    // The booster's dull pop, then the motor's roar falling in pitch as it flies off.
    GunshotShape pop;
    pop.seconds = 0.25;
    pop.crackTau = 0.004;
    pop.crackHighpassHz = 1500.0;
    pop.crackLevel = 0.5;
    pop.bodyTau = 0.04;
    pop.bodyLowpassHz = 900.0;
    pop.bodyLevel = 1.0;
    pop.thumpFromHz = 110.0;
    pop.thumpToHz = 45.0;
    pop.thumpTau = 0.06;
    pop.thumpLevel = 1.0;
    pop.drive = 2.5;
    pop.roomWet = 0.0;
    pop.roomTailSeconds = 0.0;
    Buffer mix = Gunshot(pop, rng);

    Buffer whoosh(SampleCount(1.25));
    WhiteNoise white(rng.NextBits());
    PinkNoise pink(rng.NextBits());
    Biquad hissBand;
    Biquad roarFilter = Biquad::Lowpass(700.0, 0.9);
    for (std::size_t i = 0; i < whoosh.size(); ++i) {
        const double t = TimeOf(i);
        if (i % 32 == 0) {
            hissBand.SetBandpass(Glide(t, 2400.0, 550.0, 0.5), 2.0);
        }
        // A narrow band of white noise is far quieter than dark pink noise; these gains put
        // the hiss a little above the roar.
        const double hiss = hissBand.Process(white.Next());
        const double roar = roarFilter.Process(pink.Next());
        whoosh[i] = (6.0 * hiss + 0.8 * roar) * AttackDecay(t - 0.02, 0.08, 0.4);
    }
    FadeTail(whoosh, 0.3);
    NormalisePeak(whoosh);
    MixInto(mix, whoosh, 0.0, 0.7);
    MixInto(mix, Crackle({1.0, 220.0, 2500.0, 0.8, 0.002, 0.35}, rng), 0.03, 0.25);
    Resize(mix, 1.3);
    AddRoom(mix, 0.6, 0.5, 0.2);
    return mix;
}

Buffer Bomb(Rng& rng) {
    // A sharp front, a deep falling boom, a blast of noise that darkens as it spreads, then
    // a long rolling rumble with debris pattering down.
    constexpr double kSeconds = 2.0;
    Buffer blast(SampleCount(kSeconds));
    WhiteNoise white(rng.NextBits());
    BrownNoise brown(rng.NextBits());
    Wander roll(rng.NextBits(), 4.0);
    Biquad crackFilter = Biquad::Highpass(1500.0);
    Biquad blastFilter1, blastFilter2;
    Biquad rumbleFilter1 = Biquad::Lowpass(140.0, 0.9);
    Biquad rumbleFilter2 = Biquad::Lowpass(140.0, 0.7);
    Oscillator boom;
    constexpr double kDrive = 2.4;
    for (std::size_t i = 0; i < blast.size(); ++i) {
        const double t = TimeOf(i);
        const double n = white.Next();
        const double cutoff = Glide(t, 3500.0, 180.0, 0.12);
        blastFilter1.SetLowpass(cutoff, 0.8);
        blastFilter2.SetLowpass(cutoff, 0.6);
        const double crack = crackFilter.Process(n) * AttackDecay(t, 0.0003, 0.006);
        const double tone = boom.Sine(Glide(t, 85.0, 26.0, 0.09)) * AttackDecay(t, 0.004, 0.32);
        const double noise = 3.0 * blastFilter2.Process(blastFilter1.Process(n)) * AttackDecay(t, 0.002, 0.22);
        const double rumble = rumbleFilter2.Process(rumbleFilter1.Process(brown.Next())) *
                              AttackDecay(t, 0.06, 0.6) * (0.75 + 0.25 * roll.Next());
        const double dry = 0.5 * crack + 1.2 * tone + 1.0 * noise + 0.9 * rumble;
        blast[i] = std::tanh(kDrive * dry) / std::tanh(kDrive);
    }
    FadeTail(blast, 0.35);
    MixInto(blast, Crackle({1.4, 45.0, 2600.0, 1.0, 0.004, 0.5}, rng), 0.12, 0.15);
    AddRoom(blast, 0.85, 0.6, 0.3);
    return blast;
}

Buffer Dagger(Rng& rng) {
    // A blade cutting the air: a band of noise that sweeps up and back down as it passes.
    Buffer swish(SampleCount(0.32));
    WhiteNoise white(rng.NextBits());
    Biquad edge, body;
    const Segments center{{0.0, 700.0}, {0.11, 3200.0}, {0.28, 1300.0}};
    for (std::size_t i = 0; i < swish.size(); ++i) {
        const double t = TimeOf(i);
        const double hz = center.At(t);
        edge.SetBandpass(hz, 3.0);
        body.SetBandpass(0.5 * hz, 2.0);
        const double n = white.Next();
        swish[i] = (edge.Process(n) + 0.5 * body.Process(n)) * Hump(t, 0.01, 0.29, 0.4);
    }
    return swish;
}

Buffer DaggerShow(Rng& rng) {
    // Drawn from the sheath with a scrape, the blade rings; paired modes a few hertz apart
    // make the ring shimmer.
    Buffer mix;
    MixInto(mix, Slide({0.09, 4000.0, 7000.0, 2.0, 0.7}, rng), 0.0, 0.5);
    const std::vector<Mode> blade = {
        {1870.0, 0.5, 0.55}, {1873.0, 0.4, 0.5},  {3460.0, 0.35, 0.4}, {3465.0, 0.3, 0.38},
        {5210.0, 0.25, 0.28}, {6940.0, 0.15, 0.18}, {8800.0, 0.08, 0.1},
    };
    MixInto(mix, ModalRing(blade, 0.93, 0.001, rng), 0.07);
    MixInto(mix, MetalClick({1.4, 0.2, 0.5}, rng), 0.07, 0.4);
    Resize(mix, 1.0);
    return mix;
}

}  // namespace synth::recipes
