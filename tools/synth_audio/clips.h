// Every clip the game plays, by the name it loads it under ("Audios/<name>"), with how it is
// built and how loud it sits in the mix.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "rng.h"
#include "sample_buffer.h"

namespace synth {

enum class ClipKind {
    OneShot,  // faded in and out
    Loop,     // seamless end-to-start, starting on a zero crossing
    Music,    // a seamless loop from its first beat, at kMusicRate, written as IMA ADPCM to keep a minute small
};

struct ClipRecipe {
    std::string_view name;
    ClipKind kind;
    // The game plays every clip at full volume, so the balance between them is set here:
    // shots and blasts at the ceiling, reloads and voices below, footsteps far below.
    double peakDecibels;
    Buffer (*build)(Rng& rng);
};

const std::vector<ClipRecipe>& AllClips();

// The finished WAV file of a clip, byte for byte what is written to disk.
std::vector<std::uint8_t> RenderWav(const ClipRecipe& clip);

}  // namespace synth
