/*
 * Lays out a WAV image in memory: a 44-byte header, then the samples, all appended to one vector.
 * Nothing is patched afterwards, so sizes are computed first and the order and width of the Put
 * calls are the layout.
 */
#include "wav_file.h"

#include <string_view>

namespace synth {
namespace {

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    for (char c : text) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

// Byte by byte, so the file is the same whatever the host's byte order.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    // Lowest byte first: 0x1234 in two bytes comes out as 34 12.
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBitsPerSample = 16;
    constexpr std::uint32_t kBlockAlign = kChannels * kBitsPerSample / 8;
    // The size fields hold 32 bits, so 36 plus this count must fit in them.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);
    const auto rate = static_cast<std::uint32_t>(sampleRate);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutText(out, "RIFF");
    // Counts what follows this field, the header less its first 8 bytes: 100 samples give 236.
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLittleEndian(out, 16, 4);  // size of the format chunk
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, kChannels, 2);
    PutLittleEndian(out, rate, 4);
    PutLittleEndian(out, rate * kBlockAlign, 4);  // bytes per second
    PutLittleEndian(out, kBlockAlign, 2);
    PutLittleEndian(out, kBitsPerSample, 2);
    PutText(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : samples) {
        // Through uint16_t a negative sample keeps its two's complement bits: -2 becomes 0xFFFE.
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

}  // namespace synth
