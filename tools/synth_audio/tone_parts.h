// Pitched, ringing sounds: pickup chimes and the ring of a blade.
// Every part comes out with a peak of 1.
#pragma once

#include <vector>

#include "rng.h"
#include "sample_buffer.h"

namespace synth {

// A small bell-like note (a celesta bar): a fundamental, two harmonics and two slightly
// inharmonic partials for sparkle, each with a twin detuned by `shimmer` (a fraction of its
// frequency) so the note beats gently as it dies.
struct ChimeShape {
    double hz = 1046.5;
    double seconds = 0.6;
    double tau = 0.25;     // decay of the fundamental; higher partials die sooner
    double shimmer = 0.0;  // 0 for a plain note
    double brightness = 1.0;
};
Buffer Chime(const ChimeShape& shape, Rng& rng);

// One vibrating mode of a struck object.
struct Mode {
    double hz;
    double level;
    double tau;
};

// A struck object ringing in its modes, each fading by its own time constant.
Buffer ModalRing(const std::vector<Mode>& modes, double seconds, double attackSeconds, Rng& rng);

}  // namespace synth
