// engine/audio/wav_decoder.h — reads a RIFF/WAVE file's bytes into 16-bit samples, the same on
// the desktop and in the browser (which has no SDL to do it). It reads what the game's clips are
// stored as and what sound tools commonly write: integer PCM of 8, 16, 24 or 32 bits, 32-bit
// float, and IMA ADPCM (the music loops), plainly or in the extensible layout. Other codecs
// (MS ADPCM, A-law, µ-law) are refused by name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class WavDecoder {
public:
    struct Sound {
        int sampleRate = 0;
        int channels = 0;
        std::vector<int16_t> samples;  // interleaved, `channels` per frame
    };

    // The decoded sound, or nullopt with `error` saying what is wrong with the bytes (the
    // caller names the file).
    static std::optional<Sound> Decode(std::span<const uint8_t> bytes, std::string& error);
};

}  // namespace engine
