/*
 * Builds blows sample by sample from filtered noise and falling sines under decaying envelopes.
 * Each builder seeds its noise with one draw from the caller's generator, and normalises last so
 * that earlier steps can't shift the final peak. Crackle also draws for every sample, so changing
 * its length alters the random numbers left for whatever the caller builds next.
 */
#include "impact_parts.h"

#include <algorithm>
#include <cmath>

#include "envelope.h"
#include "filter.h"
#include "noise.h"
#include "oscillator.h"
#include "room.h"

namespace synth {

Buffer Gunshot(const GunshotShape& shape, Rng& rng) {
    Buffer shot(SampleCount(shape.seconds));
    WhiteNoise white(rng.NextBits());
    Biquad crackFilter = Biquad::Highpass(shape.crackHighpassHz);
    // Two lowpass stages: a steep slope keeps the blast from hissing.
    Biquad bodyFilter1 = Biquad::Lowpass(shape.bodyLowpassHz, 0.8);
    Biquad bodyFilter2 = Biquad::Lowpass(shape.bodyLowpassHz, 0.6);
    Oscillator punch;
    // Dividing by this maps a dry level of 1 to exactly 1. With a drive of 2, a dry 0.5 becomes
    // 0.762 / 0.964, about 0.79, so quiet parts are lifted towards the peak. Drive must not be
    // zero.
    const double norm = std::tanh(shape.drive);
    for (std::size_t i = 0; i < shot.size(); ++i) {
        const double t = TimeOf(i);
        const double n = white.Next();
        const double crack = crackFilter.Process(n) * AttackDecay(t, 0.0002, shape.crackTau);
        // Lowpassed noise is quieter than white noise; 3 brings it back to comparable peaks.
        const double body =
            3.0 * bodyFilter2.Process(bodyFilter1.Process(n)) * AttackDecay(t, 0.0008, shape.bodyTau);
        // The pitch settles faster than the level fades. With the default shape the glide constant
        // is 0.024 s, and by then the pitch has dropped from 180 Hz to about 104 Hz.
        const double hz = Glide(t, shape.thumpFromHz, shape.thumpToHz, 0.6 * shape.thumpTau);
        const double thump = punch.Sine(hz) * AttackDecay(t, 0.001, shape.thumpTau);
        const double dry = shape.crackLevel * crack + shape.bodyLevel * body + shape.thumpLevel * thump;
        shot[i] = std::tanh(shape.drive * dry) / norm;
    }
    // Fading comes before the echo and the room, so both work from a shot that has already died
    // away.
    FadeTail(shot, 0.35);
    if (shape.slapbackLevel > 0.0) {
        Buffer echo(shot.size());
        Biquad echoFilter = Biquad::Lowpass(1800.0);
        for (std::size_t i = 0; i < shot.size(); ++i) {
            echo[i] = echoFilter.Process(shot[i]);
        }
        MixInto(shot, echo, shape.slapbackSeconds, shape.slapbackLevel);
    }
    AddRoom(shot, shape.roomSize, 0.5, shape.roomWet, shape.roomTailSeconds);
    NormalisePeak(shot);
    return shot;
}

Buffer Thump(const ThumpShape& shape, Rng& rng) {
    Buffer thump(SampleCount(shape.seconds));
    WhiteNoise white(rng.NextBits());
    Biquad noiseFilter = Biquad::Lowpass(shape.noiseLowpassHz);
    Oscillator body;
    for (std::size_t i = 0; i < thump.size(); ++i) {
        const double t = TimeOf(i);
        const double tone = body.Sine(Glide(t, shape.fromHz, shape.toHz, shape.glideTau));
        const double dull = 3.0 * noiseFilter.Process(white.Next());
        thump[i] = (tone + shape.noiseLevel * dull) * AttackDecay(t, 0.002, shape.tau);
    }
    FadeTail(thump, 0.3);
    NormalisePeak(thump);
    return thump;
}

Buffer Crackle(const CrackleShape& shape, Rng& rng) {
    Buffer crackle(SampleCount(shape.seconds));
    WhiteNoise white(rng.NextBits());
    Biquad band = Biquad::Bandpass(shape.centerHz, shape.q);
    // The chance is per sample: at 80 bursts a second, a 0.2 s crackle gets about 16 on average.
    const double chance = shape.burstsPerSecond / kSampleRate;
    const double ringDown = std::exp(-1.0 / (shape.burstTau * kSampleRate));
    double level = 0.0;
    for (std::size_t i = 0; i < crackle.size(); ++i) {
        const double t = TimeOf(i);
        if (rng.Uniform() < chance) {
            const double fade = shape.fadeTau > 0.0 ? Decay(t, shape.fadeTau) : 1.0;
            // Taking the larger value keeps a faint new burst from cutting off a louder one: if
            // the level is still 0.8, a draw of 0.5 changes nothing.
            level = std::max(level, rng.Range(0.3, 1.0) * fade);
        }
        crackle[i] = band.Process(white.Next()) * level;
        level *= ringDown;
    }
    FadeTail(crackle, 0.1);
    NormalisePeak(crackle);
    return crackle;
}

}  // namespace synth
