/*
 * Makes pitched, bell-like tones as sums of decaying sines. Chime turns its shape into a list of
 * modes, and ModalRing renders any such list, then fades and scales it.
 */
#include "tone_parts.h"

#include <array>

#include "envelope.h"
#include "oscillator.h"

namespace synth {

Buffer Chime(const ChimeShape& shape, Rng& rng) {
    struct Partial {
        double ratio;
        double level;
        double tauScale;
    };
    constexpr std::array<Partial, 5> kPartials = {{
        {1.0, 1.0, 1.0},
        {2.0, 0.32, 0.6},
        {3.0, 0.12, 0.4},
        {4.17, 0.10, 0.25},
        {5.43, 0.06, 0.15},
    }};
    std::vector<Mode> modes;
    for (std::size_t p = 0; p < kPartials.size(); ++p) {
        const Partial& partial = kPartials[p];
        // Brightness scales only the overtones; the fundamental keeps its full level.
        const double level = partial.level * (p == 0 ? 1.0 : shape.brightness);
        const double hz = shape.hz * partial.ratio;
        const double tau = shape.tau * partial.tauScale;
        // Two half-level copies slightly apart in pitch beat against each other: 880 Hz with a
        // shimmer of 0.005 pulses 4.4 times a second.
        if (shape.shimmer > 0.0) {
            modes.push_back({hz, 0.5 * level, tau});
            modes.push_back({hz * (1.0 + shape.shimmer), 0.5 * level, tau});
        } else {
            modes.push_back({hz, level, tau});
        }
    }
    return ModalRing(modes, shape.seconds, 0.002, rng);
}

Buffer ModalRing(const std::vector<Mode>& modes, double seconds, double attackSeconds, Rng& rng) {
    Buffer ring(SampleCount(seconds));
    for (const Mode& mode : modes) {
        // Each mode takes one draw for its phase, so shimmer, which doubles the modes, also
        // doubles the draws taken from the stream.
        Oscillator osc(rng.Uniform());
        for (std::size_t i = 0; i < ring.size(); ++i) {
            ring[i] += mode.level * osc.Sine(mode.hz) * AttackDecay(TimeOf(i), attackSeconds, mode.tau);
        }
    }
    FadeTail(ring, 0.3);
    NormalisePeak(ring);
    return ring;
}

}  // namespace synth
