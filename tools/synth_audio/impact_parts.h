// Sounds made of a blow: gunshots, thumps and crackles (crunch, debris, gravel).
// Every part comes out with a peak of 1.
#pragma once

#include "rng.h"
#include "sample_buffer.h"

namespace synth {

// A shot is three layers pushed through a soft clipper, then a wall's echo and a room.
struct GunshotShape {
    double seconds = 0.4;  // length of the dry shot; the room's tail comes on top
    // The snap: bright noise, over in milliseconds.
    double crackTau = 0.004;
    double crackHighpassHz = 2000.0;
    double crackLevel = 0.6;
    // The muzzle blast: dark noise.
    double bodyTau = 0.03;
    double bodyLowpassHz = 1500.0;
    double bodyLevel = 1.0;
    // The pressure punch: a sine whose pitch falls fast.
    double thumpFromHz = 180.0;
    double thumpToHz = 60.0;
    double thumpTau = 0.04;
    double thumpLevel = 0.8;
    // Above 1 the clipper squashes the peak, so the shot sounds louder at the same peak.
    double drive = 2.0;
    // The first echo off a wall along the road; a level of 0 leaves it out.
    double slapbackSeconds = 0.09;
    double slapbackLevel = 0.0;
    double roomSize = 0.5;
    double roomWet = 0.3;
    double roomTailSeconds = 0.1;
};
Buffer Gunshot(const GunshotShape& shape, Rng& rng);

// A low body blow: a falling sine with a little dark noise (footsteps, falls, clunks).
struct ThumpShape {
    double seconds = 0.2;
    double fromHz = 120.0;
    double toHz = 55.0;
    double glideTau = 0.02;
    double tau = 0.04;
    double noiseLevel = 0.3;
    double noiseLowpassHz = 700.0;
};
Buffer Thump(const ThumpShape& shape, Rng& rng);

// Sparse random bursts of band-limited noise: bones crunching, gravel, falling debris.
struct CrackleShape {
    double seconds = 0.2;
    double burstsPerSecond = 80.0;
    double centerHz = 2000.0;
    double q = 1.2;
    double burstTau = 0.003;  // how long each burst rings
    double fadeTau = 0.0;     // > 0: the bursts grow fainter with this time constant
};
Buffer Crackle(const CrackleShape& shape, Rng& rng);

}  // namespace synth
