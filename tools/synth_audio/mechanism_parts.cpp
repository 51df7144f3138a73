/*
 * Builds short mechanical sounds sample by sample, from filtered noise and sines under decaying
 * envelopes, with ringing partials added on top. Ratchet and ShellKnock reuse MetalClick, and each
 * public function scales its result last, so the weights inside it only set the balance between
 * layers. Randomness comes from the caller's Rng, so adding, removing or reordering a draw changes
 * what later draws from that stream return.
 */
#include "mechanism_parts.h"

#include <array>
#include <cmath>

#include "envelope.h"
#include "filter.h"
#include "noise.h"
#include "oscillator.h"

namespace synth {
namespace {

struct Ring {
    double hz;
    double level;
    double tau;
};

// Adds decaying sines, each started at a random phase so repeated clicks are not identical.
void AddRings(Buffer& buffer, const Ring* rings, std::size_t count, double start, Rng& rng) {
    const std::size_t first = SampleCount(start);
    for (std::size_t r = 0; r < count; ++r) {
        Oscillator osc(rng.Uniform());
        // Rings run to the buffer's end and are cut there, so callers fade the tail afterwards. A
        // start beyond the end adds nothing but still uses up the phase draws.
        for (std::size_t i = first; i < buffer.size(); ++i) {
            const double t = TimeOf(i - first);
            buffer[i] += rings[r].level * osc.Sine(rings[r].hz) * AttackDecay(t, 0.0002, rings[r].tau);
        }
    }
}

}  // namespace

Buffer MetalClick(const ClickShape& shape, Rng& rng) {
    // Ring 0 gives 0.03 s (1323 samples) and ring 1 gives 0.12 s (5292 samples).
    Buffer click(SampleCount(0.03 + 0.09 * shape.ring));
    // The noise runs on its own generator, seeded by one draw, so the click's length does not
    // affect how far the caller's stream advances.
    WhiteNoise white(rng.NextBits());
    Biquad tickFilter = Biquad::Highpass(3500.0 * shape.pitch);
    Biquad knockFilter = Biquad::Lowpass(1200.0 * shape.pitch);
    Oscillator knock;
    for (std::size_t i = 0; i < click.size(); ++i) {
        const double t = TimeOf(i);
        // One noise value feeds both filters, so the tick and the thud are the high and low ends
        // of the same burst.
        const double n = white.Next();
        const double tick = tickFilter.Process(n) * AttackDecay(t, 0.0001, 0.0007);
        const double body = knock.Sine(Glide(t, 420.0 * shape.pitch, 230.0 * shape.pitch, 0.004)) *
                            AttackDecay(t, 0.0005, 0.006 + 0.012 * shape.weight);
        const double thud = 3.0 * knockFilter.Process(n) * AttackDecay(t, 0.0003, 0.004);
        click[i] = 0.8 * tick + shape.weight * (1.1 * body + 0.5 * thud);
    }
    // Ratios of a small steel part's bending modes, detuned a little each time.
    const std::array<Ring, 4> rings = {{
        {1850.0, 0.55, 0.018},
        {3020.0, 0.40, 0.012},
        {4470.0, 0.28, 0.008},
        {6180.0, 0.18, 0.005},
    }};
    std::array<Ring, 4> tuned{};
    for (std::size_t r = 0; r < rings.size(); ++r) {
        // At pitch 1 the 1850 Hz ring lands between 1776 and 1924 Hz. Full weight cuts ring levels
        // to 0.6, letting the body dominate.
        tuned[r] = {rings[r].hz * shape.pitch * (1.0 + rng.Range(-0.04, 0.04)),
                    rings[r].level * (1.0 - 0.4 * shape.weight), rings[r].tau * shape.ring};
    }
    AddRings(click, tuned.data(), tuned.size(), 0.0, rng);
    // Fading can lower the peak, so it has to come before the scaling.
    FadeTail(click, 0.2);
    NormalisePeak(click);
    return click;
}

Buffer Slide(const SlideShape& shape, Rng& rng) {
    Buffer slide(SampleCount(shape.seconds));
    WhiteNoise white(rng.NextBits());
    Wander grain(rng.NextBits(), 90.0);
    Biquad band;
    for (std::size_t i = 0; i < slide.size(); ++i) {
        const double t = TimeOf(i);
        // Runs from 0 to just under 1. A zero length leaves the buffer empty, so this division is
        // not reached.
        const double u = t / shape.seconds;
        band.SetBandpass(shape.fromHz + (shape.toHz - shape.fromHz) * u, shape.q);
        // Roughness 0 holds this at 1; 0.5 lets it swing between 0.5 and about 1.3 as the grain
        // wanders.
        const double friction = 1.0 - shape.roughness + shape.roughness * 1.6 * std::fabs(grain.Next());
        slide[i] = band.Process(white.Next()) * friction * Hump(t, 0.0, shape.seconds, 0.35);
    }
    NormalisePeak(slide);
    return slide;
}

Buffer Casing(double pitch, Rng& rng) {
    Buffer casing(SampleCount(0.22));
    const double bounce = rng.Range(0.05, 0.09);
    for (double start : {0.0, bounce}) {
        // The exact comparison holds because the first start is the literal 0.0 and the bounce is
        // at least 0.05.
        const double level = start == 0.0 ? 1.0 : 0.45;
        // Braced initialisers are evaluated left to right, so the three pitch draws keep a fixed
        // order.
        const std::array<Ring, 3> rings = {{
            {rng.Range(3300.0, 3700.0) * pitch, 0.5 * level, 0.05},
            {rng.Range(5900.0, 6500.0) * pitch, 0.35 * level, 0.035},
            {rng.Range(8600.0, 9400.0) * pitch, 0.2 * level, 0.02},
        }};
        AddRings(casing, rings.data(), rings.size(), start, rng);
    }
    FadeTail(casing, 0.2);
    NormalisePeak(casing);
    return casing;
}

Buffer Ratchet(int teeth, double spacingSeconds, double pitch, Rng& rng) {
    Buffer ratchet;
    for (int tooth = 0; tooth < teeth; ++tooth) {
        const Buffer click = MetalClick({pitch, 0.1, 0.3}, rng);
        // Clicks last 0.057 s at this ring, so at a spacing of 0.03 s neighbours overlap and add
        // up.
        MixInto(ratchet, click, tooth * spacingSeconds, rng.Range(0.6, 1.0));
    }
    NormalisePeak(ratchet);
    return ratchet;
}

Buffer ShellKnock(double pitch, Rng& rng) {
    Buffer knock(SampleCount(0.09));
    WhiteNoise white(rng.NextBits());
    Biquad hollow = Biquad::Bandpass(900.0 * pitch, 5.0);
    Oscillator body;
    for (std::size_t i = 0; i < knock.size(); ++i) {
        const double t = TimeOf(i);
        const double resonance = 4.0 * hollow.Process(white.Next()) * AttackDecay(t, 0.0005, 0.012);
        const double tone = body.Sine(650.0 * pitch) * AttackDecay(t, 0.001, 0.02);
        knock[i] = 0.6 * resonance + 0.7 * tone;
    }
    // With ring 0 the click lasts 0.03 s, so it fits inside the knock and does not lengthen it.
    MixInto(knock, MetalClick({1.3 * pitch, 0.0, 0.3}, rng), 0.0, 0.3);
    FadeTail(knock, 0.2);
    NormalisePeak(knock);
    return knock;
}

}  // namespace synth
