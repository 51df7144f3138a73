// The clips' file format: RIFF WAVE, one channel, little-endian throughout. Sound effects are
// 16-bit PCM; the minute-long music loops are IMA ADPCM (4 bits a sample, a quarter of the
// size), which SDL's WAV reader decodes on every platform the game runs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

// Music is made at half the effects' rate: its pads, bass and drums have little above 11 kHz,
// and the mixer resamples it to the device's rate as it loads.
inline constexpr int kMusicRate = 22050;
// Samples in one 512-byte mono IMA ADPCM block (the 4-byte header holds the first). A music
// loop is a whole number of blocks, so its last block is full and the loop keeps its length.
inline constexpr std::size_t kAdpcmBlockBytes = 512;
inline constexpr std::size_t kAdpcmBlockFrames = (kAdpcmBlockBytes - 4) * 2 + 1;

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

// `samples.size()` must be a multiple of kAdpcmBlockFrames.
std::vector<std::uint8_t> EncodeImaAdpcmWav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace synth
