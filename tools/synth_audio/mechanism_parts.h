// The small mechanical noises reloads are made of: clicks, slides, rattles, spent cases and
// shotgun shells.
// Every part comes out with a peak of 1.
#pragma once

#include "rng.h"
#include "sample_buffer.h"

namespace synth {

// Steel on steel: a tick, a few short inharmonic rings and, with weight, a dull body knock.
struct ClickShape {
    double pitch = 1.0;   // scales every ring: small parts click higher
    double weight = 0.5;  // 0 a light tick, 1 a solid knock of a heavy part
    double ring = 1.0;    // how long the metal rings, relative
};
Buffer MetalClick(const ClickShape& shape, Rng& rng);

// Friction of one part sliding along another: band-limited noise whose band moves from
// fromHz to toHz, rougher with more roughness.
struct SlideShape {
    double seconds = 0.12;
    double fromHz = 1500.0;
    double toHz = 2500.0;
    double q = 1.5;
    double roughness = 0.5;
};
Buffer Slide(const SlideShape& shape, Rng& rng);

// A brass case dropping on the road: a high ring and a smaller bounce.
Buffer Casing(double pitch, Rng& rng);

// Evenly spaced light clicks of teeth passing a pawl (a revolver's cylinder turning).
Buffer Ratchet(int teeth, double spacingSeconds, double pitch, Rng& rng);

// A plastic shell pushed home into a tube or a chamber: a hollow knock.
Buffer ShellKnock(double pitch, Rng& rng);

}  // namespace synth
