// Reloads are timed to their animations: each clip's last sound lands before the gun is
// ready again (1.6 s for the handgun up to 2.5 s for the rocket launcher), and the shotgun's
// pump is three clips the gun plays at 0, 0.7 and 1 s.

#include "impact_parts.h"
#include "mechanism_parts.h"
#include "recipes.h"

namespace synth::recipes {
namespace {

// The release catch clicks, then the magazine slides out of the well.
void AddMagazineOut(Buffer& mix, double at, double pitch, Rng& rng) {
    MixInto(mix, MetalClick({1.2 * pitch, 0.2, 0.6}, rng), at, 0.7);
    MixInto(mix, Slide({0.14, 1400.0 * pitch, 900.0 * pitch, 1.4, 0.5}, rng), at + 0.02, 0.6);
}

// The fresh magazine slides in and seats with a click; heavier ones seat with more knock.
void AddMagazineIn(Buffer& mix, double at, double pitch, double weight, Rng& rng) {
    MixInto(mix, Slide({0.1, 900.0 * pitch, 1500.0 * pitch, 1.4, 0.5}, rng), at, 0.55);
    MixInto(mix, MetalClick({pitch, weight, 1.0}, rng), at + 0.09, 1.0);
    MixInto(mix, Thump({0.1, 220.0 * pitch, 120.0 * pitch, 0.01, 0.02, 0.5, 900.0}, rng), at + 0.09,
            0.5 * weight);
}

// The slide or bolt is pulled back to its stop, then let go to snap forward.
void AddSlideRack(Buffer& mix, double at, double pitch, Rng& rng) {
    MixInto(mix, Slide({0.09, 2000.0 * pitch, 1200.0 * pitch, 1.2, 0.6}, rng), at, 0.6);
    MixInto(mix, MetalClick({1.1 * pitch, 0.3, 0.8}, rng), at + 0.085, 0.7);
    MixInto(mix, MetalClick({pitch, 0.6, 1.0}, rng), at + 0.17, 1.0);
}

}  // namespace

Buffer HandgunReload(Rng& rng) {
    Buffer mix;
    AddMagazineOut(mix, 0.05, 1.0, rng);
    AddMagazineIn(mix, 0.62, 1.05, 0.5, rng);
    AddSlideRack(mix, 1.05, 1.15, rng);
    Resize(mix, 1.5);
    return mix;
}

Buffer Revolver1Reload(Rng& rng) {
    Buffer mix;
    // The latch, and the cylinder swinging out to its stop.
    MixInto(mix, MetalClick({1.1, 0.3, 0.6}, rng), 0.04, 0.8);
    MixInto(mix, Slide({0.08, 1600.0, 1100.0, 1.5, 0.4}, rng), 0.08, 0.5);
    MixInto(mix, MetalClick({0.95, 0.5, 0.8}, rng), 0.15, 0.9);
    // The ejector rod pushed, six spent cases dropping on the road.
    MixInto(mix, Slide({0.1, 1200.0, 800.0, 1.5, 0.5}, rng), 0.32, 0.5);
    for (int round = 0; round < 6; ++round) {
        // One draw per statement: the order of a call's arguments is not fixed by C++.
        const double at = 0.4 + 0.035 * round + rng.Range(0.0, 0.03);
        const double pitch = rng.Range(0.9, 1.1);
        const double gain = rng.Range(0.25, 0.45);
        MixInto(mix, Casing(pitch, rng), at, gain);
    }
    // Six rounds thumbed into their chambers.
    for (int round = 0; round < 6; ++round) {
        MixInto(mix, MetalClick({1.5, 0.2, 0.5}, rng), 0.85 + 0.1 * round, 0.6);
    }
    // The cylinder snapped shut and turning onto its first chamber.
    MixInto(mix, MetalClick({1.0, 0.7, 1.0}, rng), 1.52, 1.0);
    MixInto(mix, Ratchet(3, 0.03, 1.3, rng), 1.56, 0.5);
    Resize(mix, 1.8);
    return mix;
}

Buffer AssaultRifleReload(Rng& rng) {
    Buffer mix;
    AddMagazineOut(mix, 0.1, 0.9, rng);
    AddMagazineIn(mix, 0.75, 0.9, 0.7, rng);
    // A palm slap to seat it.
    MixInto(mix, Thump({0.1, 180.0, 110.0, 0.01, 0.02, 0.7, 1200.0}, rng), 0.9, 0.4);
    // The charging handle pulled to its stop and let go.
    MixInto(mix, Slide({0.12, 1800.0, 1100.0, 1.2, 0.6}, rng), 1.25, 0.6);
    MixInto(mix, MetalClick({1.0, 0.4, 0.8}, rng), 1.37, 0.7);
    MixInto(mix, MetalClick({0.95, 0.7, 1.0}, rng), 1.47, 1.0);
    Resize(mix, 1.7);
    return mix;
}

Buffer AssaultRifle3Reload(Rng& rng) {
    Buffer mix;
    AddMagazineOut(mix, 0.12, 0.8, rng);
    AddMagazineIn(mix, 0.85, 0.8, 0.85, rng);
    // The bolt catch pressed; the bolt slams home.
    MixInto(mix, MetalClick({1.4, 0.1, 0.4}, rng), 1.4, 0.6);
    MixInto(mix, MetalClick({0.8, 1.0, 1.2}, rng), 1.47, 1.0);
    MixInto(mix, Thump({0.12, 170.0, 90.0, 0.01, 0.025, 0.5, 900.0}, rng), 1.47, 0.5);
    Resize(mix, 1.9);
    return mix;
}

Buffer Smg2Reload(Rng& rng) {
    // A light gun: higher, quicker clicks.
    Buffer mix;
    AddMagazineOut(mix, 0.1, 1.2, rng);
    AddMagazineIn(mix, 0.72, 1.2, 0.4, rng);
    AddSlideRack(mix, 1.25, 1.3, rng);
    Resize(mix, 1.7);
    return mix;
}

Buffer Smg5Reload(Rng& rng) {
    Buffer mix;
    AddMagazineOut(mix, 0.12, 1.0, rng);
    AddMagazineIn(mix, 0.8, 1.0, 0.6, rng);
    // The cocking handle pulled back, then slapped down: the loudest part of this reload.
    MixInto(mix, Slide({0.1, 1900.0, 1300.0, 1.2, 0.6}, rng), 1.28, 0.6);
    MixInto(mix, MetalClick({1.05, 0.3, 0.7}, rng), 1.37, 0.6);
    MixInto(mix, MetalClick({0.85, 0.9, 1.2}, rng), 1.42, 1.0);
    MixInto(mix, Thump({0.1, 200.0, 110.0, 0.01, 0.02, 0.6, 1100.0}, rng), 1.42, 0.45);
    Resize(mix, 1.8);
    return mix;
}

Buffer SawnOffShotgunReload(Rng& rng) {
    Buffer mix;
    // The lever, and the barrels dropping open on a creaky hinge.
    MixInto(mix, MetalClick({0.8, 0.6, 0.9}, rng), 0.05, 0.9);
    MixInto(mix, Slide({0.15, 700.0, 500.0, 3.0, 0.8}, rng), 0.07, 0.5);
    // Two spent shells pop out and bounce off the ground.
    MixInto(mix, ShellKnock(0.9, rng), 0.35, 0.6);
    MixInto(mix, ShellKnock(0.95, rng), 0.4, 0.55);
    MixInto(mix, ShellKnock(0.8, rng), 0.62, 0.3);
    MixInto(mix, ShellKnock(0.85, rng), 0.7, 0.25);
    // Two fresh shells slid into the chambers.
    for (double at : {0.85, 1.1}) {
        MixInto(mix, Slide({0.06, 1300.0, 900.0, 1.5, 0.4}, rng), at - 0.05, 0.4);
        MixInto(mix, ShellKnock(1.0, rng), at, 0.8);
    }
    // Snapped shut.
    MixInto(mix, MetalClick({0.75, 1.0, 1.2}, rng), 1.5, 1.0);
    MixInto(mix, Thump({0.1, 180.0, 90.0, 0.01, 0.025, 0.5, 900.0}, rng), 1.5, 0.5);
    Resize(mix, 1.8);
    return mix;
}

Buffer RpgReload(Rng& rng) {
    Buffer mix;
    // The rocket's long scrape into the tube...
    MixInto(mix, Slide({0.5, 500.0, 900.0, 1.0, 0.4}, rng), 0.25, 0.6);
    // ...a heavy clunk as it seats...
    MixInto(mix, Thump({0.25, 140.0, 55.0, 0.02, 0.06, 0.4, 800.0}, rng), 0.75, 0.9);
    MixInto(mix, MetalClick({0.55, 1.0, 1.6}, rng), 0.75, 0.9);
    // ...the latch locking, and the sight lever clunked back down.
    MixInto(mix, MetalClick({0.9, 0.5, 0.9}, rng), 1.3, 0.8);
    MixInto(mix, MetalClick({0.7, 0.8, 1.2}, rng), 1.6, 0.9);
    MixInto(mix, Thump({0.12, 150.0, 80.0, 0.01, 0.03, 0.4, 800.0}, rng), 1.6, 0.4);
    Resize(mix, 2.0);
    return mix;
}

Buffer ShotgunOpen(Rng& rng) {
    // The pump pulled back: a slide, a clack at its stop, the spent shell thrown out.
    Buffer mix = Slide({0.11, 1100.0, 700.0, 1.3, 0.6}, rng);
    MixInto(mix, MetalClick({0.85, 0.7, 1.0}, rng), 0.1, 1.0);
    MixInto(mix, ShellKnock(0.9, rng), 0.14, 0.4);
    Resize(mix, 0.4);
    return mix;
}

Buffer ShotgunInsert(Rng& rng) {
    // A shell thumbed into the tube against its spring.
    Buffer mix = ShellKnock(1.05, rng);
    MixInto(mix, Slide({0.06, 1500.0, 1000.0, 1.5, 0.4}, rng), 0.01, 0.5);
    MixInto(mix, MetalClick({1.4, 0.1, 0.4}, rng), 0.07, 0.5);
    Resize(mix, 0.3);
    return mix;
}

Buffer ShotgunClose(Rng& rng) {
    // The pump driven forward and locked.
    Buffer mix = Slide({0.1, 800.0, 1200.0, 1.3, 0.6}, rng);
    MixInto(mix, MetalClick({0.95, 0.8, 1.1}, rng), 0.09, 1.0);
    MixInto(mix, Thump({0.1, 190.0, 100.0, 0.01, 0.02, 0.5, 900.0}, rng), 0.09, 0.4);
    Resize(mix, 0.4);
    return mix;
}

}  // namespace synth::recipes
