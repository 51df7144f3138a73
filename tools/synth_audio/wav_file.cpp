/*
 * Builds a complete mono WAV file in memory from 16-bit samples, either as plain PCM or as IMA
 * ADPCM. Both encoders work out their chunk sizes from the sample count first, then append header
 * and data in file order, so no size field has to be patched afterwards. The ADPCM path also runs
 * the samples in order through one stateful encoder, whose state after each sample decides how the
 * next is coded.
 */
#include "wav_file.h"

#include <algorithm>
#include <stdexcept>
#include <string>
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
    // Lowest byte first: 512 written as two bytes comes out as 00 02. Bytes beyond the count are
    // dropped, and the count must not exceed 4, the width of the value.
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
    }
}

// The standard IMA ADPCM tables: the quantiser's step sizes and how each code moves it.
constexpr int kStepSizes[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Looked up by the code's low three bits, without the sign: small changes move one step size down,
// large ones up to eight up.
constexpr int kIndexSteps[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One sample to a 4-bit code, moving the predictor exactly as the decoder will.
struct AdpcmEncoder {
    // Mirrors the decoder's state: its last output, and a position in kStepSizes kept within 0 to
    // 88.
    int predictor = 0;
    int index = 0;

    std::uint8_t Encode(int sample) {
        const int step = kStepSizes[index];
        int difference = sample - predictor;
        std::uint8_t code = 0;
        if (difference < 0) {
            code = 8;
            difference = -difference;
        }
        // Adds up what the decoder will add for this code. Each shift truncates on its own, so the
        // sum can't be folded into one multiplication: with step 7 and all three bits set it is 0
        // + 7 + 3 + 1 = 11.
        int change = step >> 3;
        if (difference >= step) {
            code |= 4;
            difference -= step;
            change += step;
        }
        if (difference >= step >> 1) {
            code |= 2;
            difference -= step >> 1;
            change += step >> 1;
        }
        if (difference >= step >> 2) {
            code |= 1;
            change += step >> 2;
        }
        // Moves by the quantised change, not to the true sample, so rounding errors are corrected
        // by later codes instead of piling up. From predictor 0 and index 0, sample 10 gives code
        // 6, predictor 10 and index 6.
        predictor = std::clamp(predictor + ((code & 8) ? -change : change), -32768, 32767);
        index = std::clamp(index + kIndexSteps[code & 7], 0, 88);
        return code;
    }
};

}  // namespace

std::vector<std::uint8_t> EncodeImaAdpcmWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    // Zero passes the remainder test, so an empty clip needs its own check.
    if (samples.empty() || samples.size() % kAdpcmBlockFrames != 0) {
        throw std::runtime_error("an ADPCM clip must be a whole number of " + std::to_string(kAdpcmBlockFrames) +
                                 "-sample blocks");
    }
    const std::size_t blocks = samples.size() / kAdpcmBlockFrames;
    const auto dataBytes = static_cast<std::uint32_t>(blocks * kAdpcmBlockBytes);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    // Rounded to nearest: 22050 Hz gives 11101. The product is taken in 64 bits so a high rate
    // can't overflow it.
    const auto bytesPerSecond =
        static_cast<std::uint32_t>((static_cast<std::uint64_t>(rate) * kAdpcmBlockBytes + kAdpcmBlockFrames / 2) /
                                   kAdpcmBlockFrames);

    std::vector<std::uint8_t> out;
    out.reserve(60 + dataBytes);
    PutText(out, "RIFF");
    // Counts everything after this field: the WAVE tag, then the fmt, fact and data chunks with
    // their 8-byte headers.
    PutLittleEndian(out, 4 + (8 + 20) + (8 + 4) + (8 + dataBytes), 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLittleEndian(out, 20, 4);
    PutLittleEndian(out, 0x11, 2);  // IMA ADPCM
    PutLittleEndian(out, 1, 2);     // one channel
    PutLittleEndian(out, rate, 4);
    PutLittleEndian(out, bytesPerSecond, 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(kAdpcmBlockBytes), 2);
    PutLittleEndian(out, 4, 2);  // bits a sample
    PutLittleEndian(out, 2, 2);  // extra format bytes
    PutLittleEndian(out, static_cast<std::uint32_t>(kAdpcmBlockFrames), 2);
    PutText(out, "fact");
    PutLittleEndian(out, 4, 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(samples.size()), 4);
    PutText(out, "data");
    PutLittleEndian(out, dataBytes, 4);

    // Lives outside the loop so the step index carries over between blocks, sparing each one a
    // fresh climb from the smallest step.
    AdpcmEncoder encoder;
    for (std::size_t block = 0; block < blocks; ++block) {
        const std::int16_t* frames = samples.data() + block * kAdpcmBlockFrames;
        // Each block starts afresh from its header: the first sample exactly, and the step.
        encoder.predictor = frames[0];
        PutLittleEndian(out, static_cast<std::uint16_t>(frames[0]), 2);
        out.push_back(static_cast<std::uint8_t>(encoder.index));
        out.push_back(0);
        // The header already holds sample 0, leaving 1016 samples, which pair up exactly into 508
        // bytes.
        for (std::size_t i = 1; i < kAdpcmBlockFrames; i += 2) {
            // The earlier sample goes in the low four bits and must be encoded first, as each call
            // changes the state the next one uses.
            const std::uint8_t low = encoder.Encode(frames[i]);
            const std::uint8_t high = encoder.Encode(frames[i + 1]);
            out.push_back(static_cast<std::uint8_t>(low | (high << 4)));
        }
    }
    return out;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBitsPerSample = 16;
    constexpr std::uint32_t kBlockAlign = kChannels * kBitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);
    const auto rate = static_cast<std::uint32_t>(sampleRate);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutText(out, "RIFF");
    // The file's 44 header bytes less the 8 of the RIFF tag and this field. With no samples the
    // result is just the header.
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
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

}  // namespace synth
