/*
 * Builds throaty voices and wet squelches sample by sample: a noisy source runs through bandpass
 * filters whose centres slide over the clip, then level curves shape it and the peak is normalised
 * last. Filters and oscillators are locals that carry state from one sample to the next. Seeds
 * come from the caller's Rng in declaration order, so reordering those declarations changes the
 * sound.
 */
#include "voice_parts.h"

#include <algorithm>
#include <cmath>

#include "envelope.h"
#include "filter.h"
#include "noise.h"
#include "oscillator.h"

namespace synth {
namespace {

// Formant filters are retuned this often while the vowel morphs; often enough to be smooth.
constexpr std::size_t kRetuneEvery = 32;

double Lerp(double a, double b, double u) { return a + (b - a) * u; }

}  // namespace

Buffer Voice(const VoiceShape& shape, Rng& rng) {
    Buffer voice(SampleCount(shape.seconds));
    WhiteNoise white(rng.NextBits());
    Wander pitchWander(rng.NextBits(), 6.0);
    Wander growlWander(rng.NextBits(), 9.0);
    Wander swell(rng.NextBits(), 3.0);
    Oscillator glottis;
    Oscillator vibrato;
    Oscillator growl;
    Biquad formant1, formant2, formant3;
    Biquad warmth = Biquad::Lowpass(3500.0);
    // A release longer than the clip would start the voice part-faded: 0.3 s on a 0.2 s clip gives
    // 0.67 at t = 0. Clamped, the fade spans the whole clip.
    const double release = std::min(shape.release, shape.seconds);
    for (std::size_t i = 0; i < voice.size(); ++i) {
        const double t = TimeOf(i);
        const double u = t / shape.seconds;
        // Sample 0 passes this test, so the formants are tuned before their first Process.
        if (i % kRetuneEvery == 0) {
            const double f1 = Lerp(shape.from.f1, shape.to.f1, u);
            const double f2 = Lerp(shape.from.f2, shape.to.f2, u);
            const double f3 = Lerp(shape.from.f3, shape.to.f3, u);
            // Bandwidths of about 90, 110 and 150 Hz, as a throat has.
            formant1.SetBandpass(f1, f1 / 90.0);
            // Centre over bandwidth gives the Q: 1090 / 110 is about 9.9. It is recomputed as the
            // centre moves, to hold the width steady.
            formant2.SetBandpass(f2, f2 / 110.0);
            formant3.SetBandpass(f3, f3 / 150.0);
        }
        const double bend = 1.0 + shape.vibratoDepth * vibrato.Sine(shape.vibratoHz) +
                            shape.drift * pitchWander.Next();
        const double pitch = Lerp(shape.fromHz, shape.toHz, u) * bend;
        const double source = (1.0 - shape.breath) * glottis.Saw(pitch) + shape.breath * 1.5 * white.Next();
        const double flutter = growl.Sine(shape.growlHz * (1.0 + 0.3 * growlWander.Next()));
        // The flutter only dips the level: a depth of 0.6 moves it between 0.4 and 1.
        const double rasp = 1.0 - shape.growlDepth * (0.5 + 0.5 * flutter);
        const double shaped =
            formant1.Process(source) + 0.7 * formant2.Process(source) + 0.35 * formant3.Process(source);
        double level = t < shape.attack ? t / shape.attack : 1.0;
        // Multiplies rather than replaces the attack level, so overlapping ramps don't jump.
        if (t > shape.seconds - release) {
            level *= (shape.seconds - t) / release;
        }
        level *= 1.0 + 0.25 * swell.Next();
        voice[i] = warmth.Process(shaped) * rasp * level;
    }
    NormalisePeak(voice);
    return voice;
}

Buffer Squelch(const SquelchShape& shape, Rng& rng) {
    Buffer squelch(SampleCount(shape.seconds));
    WhiteNoise white(rng.NextBits());
    Wander bubbles(rng.NextBits(), 45.0);
    Biquad dark = Biquad::Lowpass(1500.0);
    Biquad resonance;
    for (std::size_t i = 0; i < squelch.size(); ++i) {
        const double t = TimeOf(i);
        if (i % kRetuneEvery == 0) {
            resonance.SetBandpass(Lerp(shape.fromHz, shape.toHz, t / shape.seconds), shape.q);
        }
        const double wet = resonance.Process(3.0 * dark.Process(white.Next()));
        // Folding the wander with fabs keeps this factor at 0.4 or above; a swing of -0.5 gives
        // 0.7.
        squelch[i] = wet * (0.4 + 0.6 * std::fabs(bubbles.Next())) * Hump(t, 0.0, shape.seconds, 0.3);
    }
    NormalisePeak(squelch);
    return squelch;
}

}  // namespace synth
