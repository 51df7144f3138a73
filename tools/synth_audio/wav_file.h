// The clips' file format: RIFF WAVE, 16-bit PCM, one channel, little-endian throughout.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace synth
