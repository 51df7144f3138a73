// The last steps every clip goes through before it is written: offset removal, click-free
// ends, its level in the game's mix, and 16-bit samples that never clip.
#pragma once

#include <cstdint>
#include <vector>

#include "sample_buffer.h"

namespace synth {

// The loudest any clip gets, leaving headroom for the mixer's resampling and overlaps.
inline constexpr double kCeilingDecibels = -1.0;

// A sound played once: fades in over its first millisecond and out over its last tenth
// (20 ms at least), so it neither starts nor stops with a click, and peaks at
// `peakDecibels` (at most the ceiling). Recipes keep what matters out of that last tenth.
std::vector<std::int16_t> FinishOneShot(Buffer buffer, double peakDecibels);

// A sound made to loop (see MakeSeamlessLoop): its offset is removed exactly, it is turned to
// start on a rising zero crossing, and it peaks at `peakDecibels`. No fades: its end runs
// into its start.
std::vector<std::int16_t> FinishLoop(Buffer buffer, double peakDecibels);

// A music loop: its offset is removed and it peaks at `peakDecibels`, but it is not turned:
// it starts on its first beat, so a layer made on the same grid plays in step with it, and
// the game fades music in, so its first sample makes no click.
std::vector<std::int16_t> FinishMusic(Buffer buffer, double peakDecibels);

// Turns `source` into a loop of `loopSeconds`: the `crossfadeSeconds` that follow the loop's
// end are blended into its start, so the last sample leads into the first as if the sound
// went on. `source` must be at least loopSeconds + crossfadeSeconds long.
Buffer MakeSeamlessLoop(const Buffer& source, double loopSeconds, double crossfadeSeconds);

}  // namespace synth
