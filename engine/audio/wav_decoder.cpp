/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. Decode walks the chunks first,
 * keeping views of the format and data chunks and the frame count of a fact chunk, and interprets
 * them only afterwards, so their order in the file does not matter. ReadFormat fills the Format
 * that the two decoders work from: channel count and rate are checked there, bits and block align
 * by the decoder that uses them. A failure at any step leaves a message in `error` and gives
 * nullopt, without a partial sound.
 */
#include "engine/audio/wav_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// PCM, float and IMA ADPCM are decoded. The MS ADPCM, A-law and mu-law tags serve only to let
// TagName name them in the refusal.
constexpr uint16_t formatPcm = 0x0001;
constexpr uint16_t formatMsAdpcm = 0x0002;
constexpr uint16_t formatFloat = 0x0003;
constexpr uint16_t formatALaw = 0x0006;
constexpr uint16_t formatMuLaw = 0x0007;
constexpr uint16_t formatImaAdpcm = 0x0011;
constexpr uint16_t formatExtensible = 0xFFFE;
constexpr int mostChannels = 32;

// The standard IMA ADPCM tables: the quantiser's step sizes and how each code moves through them.
constexpr int16_t stepSizes[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the low three bits of a code: small changes (0 to 3) move one step size down, large
// ones 2 to 8 up.
constexpr int indexSteps[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Every (step index, code) pair worked out ahead: the change to the sample and the next step
// index, so a sample costs one look-up. The music loops are long, and each is decoded at once.
struct ImaMove {
    // Wider than a sample: at the largest step, 32767, code 7 gives 4095 + 32767 + 16383 + 8191 =
    // 61436.
    int32_t change;
    uint8_t next;
};
struct ImaMoves {
    ImaMove at[89][16];
};
// Bit 3 of a code is the sign; bits 2, 1 and 0 add a whole, half and quarter step to a base of an
// eighth. At index 0 (step 7), code 7 gives 0 + 7 + 3 + 1 = 11 and next index 8; code 15 gives -11
// and the same next index.
constexpr ImaMoves MakeImaMoves() {
    ImaMoves moves{};
    for (int index = 0; index < 89; ++index)
        for (int code = 0; code < 16; ++code) {
            const int step = stepSizes[index];
            // Each part is rounded down on its own. One multiplication would round differently (7
            // * 15 / 8 is 13, not 11), and the error would carry on from sample to sample.
            int change = step >> 3;
            if (code & 4) change += step;
            if (code & 2) change += step >> 1;
            if (code & 1) change += step >> 2;
            // The clamp makes every stored index a valid row, so decoding has to check only the
            // index read from a block header.
            const int next = std::clamp(index + indexSteps[code & 7], 0, 88);
            moves.at[index][code] = {(code & 8) ? -change : change, static_cast<uint8_t>(next)};
        }
    return moves;
}
constexpr ImaMoves imaMoves = MakeImaMoves();

// Put together byte by byte because WAV fields are little-endian and may lie at any address,
// whatever the machine's byte order and alignment.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The casts come before the shifts: a top byte of 0x80 or more would not fit a signed int once
// moved up 24 bits.
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    // Bytes per frame for PCM and float, bytes per whole block for IMA ADPCM.
    int blockAlign = 0;
    int bits = 0;
    int framesPerBlock = 0;  // IMA ADPCM only; 0 when the file does not say
};

std::optional<WavDecoder::Sound> Fail(std::string& error, std::string why) {
    error = std::move(why);
    return std::nullopt;
}

std::string TagName(uint16_t tag) {
    switch (tag) {
        case formatMsAdpcm: return "MS ADPCM";
        case formatALaw: return "A-law";
        case formatMuLaw: return "mu-law";
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "format tag 0x%04X", tag);
            return text;
        }
    }
}

// On false, `format` may be partly filled and must not be used.
bool ReadFormat(std::span<const uint8_t> chunk, Format& format, std::string& error) {
    if (chunk.size() < 16) {
        error = "the format chunk is " + std::to_string(chunk.size()) + " bytes, fewer than 16";
        return false;
    }
    const uint8_t* p = chunk.data();
    format.tag = Read16(p);
    format.channels = Read16(p + 2);
    // The cap keeps the value positive as an int, so the check below fails only for a rate of 0.
    format.rate = static_cast<int>(std::min<uint32_t>(Read32(p + 4), 1u << 30));
    format.blockAlign = Read16(p + 12);
    format.bits = Read16(p + 14);
    // The count of extra bytes exists only from 18 bytes on; a plain 16-byte chunk counts as
    // having none.
    const uint16_t extraBytes = chunk.size() >= 18 ? Read16(p + 16) : 0;
    if (format.tag == formatExtensible) {
        // The real format is the first two bytes of the sub-format GUID; the rest is the
        // standard base GUID.
        static constexpr uint8_t baseGuid[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        if (chunk.size() < 40 || extraBytes < 22) {
            error = "the extensible format chunk is too short for its sub-format";
            return false;
        }
        if (std::memcmp(p + 26, baseGuid, sizeof baseGuid) != 0) {
            error = "the extensible format's sub-format is not a standard one";
            return false;
        }
        // Replaces the extensible tag, so Decode picks a decoder as for a plain file.
        // framesPerBlock stays 0 on this path, and IMA blocks are then taken as full.
        format.tag = Read16(p + 24);
    } else if (format.tag == formatImaAdpcm && extraBytes >= 2 && chunk.size() >= 20) {
        format.framesPerBlock = Read16(p + 18);
    }
    if (format.channels < 1 || format.channels > mostChannels) {
        error = std::to_string(format.channels) + " channels (1 to " + std::to_string(mostChannels) + " are read)";
        return false;
    }
    if (format.rate <= 0) {
        error = "a sample rate of 0";
        return false;
    }
    return true;
}

std::optional<WavDecoder::Sound> DecodePcm(const Format& format, std::span<const uint8_t> data, bool isFloat,
                                           std::string& error) {
    const int bytes = format.bits / 8;
    const bool known = isFloat ? format.bits == 32 : (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    if (!known || format.bits % 8 != 0)
        return Fail(error, std::to_string(format.bits) + "-bit " + (isFloat ? "float" : "integer") +
                               " samples (integer PCM of 8, 16, 24 or 32 bits and 32-bit float are read)");
    // Passing this check also means blockAlign is not 0, which the division below relies on.
    if (format.blockAlign != bytes * format.channels)
        return Fail(error, "a block align of " + std::to_string(format.blockAlign) + " bytes where " +
                               std::to_string(format.channels) + " channels of " + std::to_string(format.bits) +
                               " bits take " + std::to_string(bytes * format.channels));
    WavDecoder::Sound sound;
    sound.sampleRate = format.rate;
    sound.channels = format.channels;
    // Whole frames only: with 4-byte frames, 10 bytes of data give 2 frames and the last 2 bytes
    // are ignored.
    const size_t count = data.size() / static_cast<size_t>(format.blockAlign) * static_cast<size_t>(format.channels);
    sound.samples.resize(count);
    const uint8_t* p = data.data();
    for (size_t i = 0; i < count; ++i, p += bytes) {
        int16_t value = 0;
        if (isFloat) {
            float f;
            const uint32_t raw = Read32(p);
            std::memcpy(&f, &raw, sizeof f);
            // NaN becomes silence and values beyond -1 to 1 are held at the ends, since converting
            // a float that does not fit int16_t is undefined. 0.5 gives 16383, the fraction being
            // cut off.
            value = std::isnan(f) ? 0 : f >= 1.0f ? 32767 : f <= -1.0f ? -32768 : static_cast<int16_t>(f * 32767.0f);
        } else if (bytes == 1) {
            // 0 gives -32768, 128 gives 0 and 255 gives 32512.
            value = static_cast<int16_t>((p[0] - 128) * 256);  // 8-bit samples are unsigned
        } else {
            // The top 16 bits of a wider sample.
            value = static_cast<int16_t>(Read16(p + bytes - 2));
        }
        sound.samples[i] = value;
    }
    return sound;
}

// Works block by block and, within a block, one channel at a time, writing every `channels`-th
// sample so that the result is interleaved. Each block header sets the predictor and step index
// anew, so nothing carries over between blocks.
std::optional<WavDecoder::Sound> DecodeImaAdpcm(const Format& format, std::span<const uint8_t> data,
                                                uint32_t factFrames, std::string& error) {
    const int channels = format.channels;
    const int header = 4 * channels;  // per channel: the first sample, the step index, a spare byte
    if (format.bits != 4) return Fail(error, std::to_string(format.bits) + "-bit IMA ADPCM (4-bit is read)");
    if (format.blockAlign <= header || format.blockAlign % header != 0)
        return Fail(error, "an IMA ADPCM block align of " + std::to_string(format.blockAlign) + " bytes for " +
                               std::to_string(channels) + " channels");
    // Samples after the header come in runs of 4 bytes (8 samples) per channel, low nibble first.
    auto framesIn = [&](size_t blockBytes) {
        // The 1 is the sample in the header. Mono counts single bytes, so a short last block is
        // used to its end; with more channels only complete rounds of 4 bytes per channel count. A
        // 256-byte mono block holds 1 + 252 * 2 = 505 frames, a 512-byte stereo block 1 + 504 / 8
        // * 8 = 505.
        if (channels == 1) return 1 + (blockBytes - 4) * 2;
        return 1 + (blockBytes - static_cast<size_t>(header)) / static_cast<size_t>(header) * 8;
    };
    const size_t mostFrames = framesIn(static_cast<size_t>(format.blockAlign));
    size_t framesPerBlock = mostFrames;
    if (format.framesPerBlock != 0) {
        // A file may state fewer frames than fit, and the spare codes are skipped; more would send
        // the decoder past the block's end.
        if (static_cast<size_t>(format.framesPerBlock) > mostFrames)
            return Fail(error, "IMA ADPCM blocks of " + std::to_string(format.framesPerBlock) +
                                   " samples, more than a block of " + std::to_string(format.blockAlign) +
                                   " bytes holds");
        framesPerBlock = static_cast<size_t>(format.framesPerBlock);
    }

    WavDecoder::Sound sound;
    sound.sampleRate = format.rate;
    sound.channels = channels;
    const size_t blockAlign = static_cast<size_t>(format.blockAlign);
    // Rounded up to count a short last block. Reserving for all blocks spares the resize in the
    // loop from moving the samples.
    const size_t blocks = (data.size() + blockAlign - 1) / blockAlign;
    sound.samples.reserve(blocks * framesPerBlock * static_cast<size_t>(channels));
    for (size_t start = 0; start < data.size(); start += blockAlign) {
        const size_t blockBytes = std::min(blockAlign, data.size() - start);
        if (blockBytes < static_cast<size_t>(header)) break;  // a torn last header holds no sample
        const uint8_t* block = data.data() + start;
        const size_t frames = std::min(framesPerBlock, framesIn(blockBytes));
        const size_t first = sound.samples.size();
        sound.samples.resize(first + frames * static_cast<size_t>(channels));
        int16_t* out = sound.samples.data() + first;
        for (int c = 0; c < channels; ++c) {
            const uint8_t* head = block + 4 * c;
            int predictor = static_cast<int16_t>(Read16(head));
            int index = head[2];
            // The index picks a row of imaMoves, so a larger one from the file has to stop here.
            if (index > 88)
                return Fail(error, "IMA ADPCM block " + std::to_string(start / blockAlign) + " has step index " +
                                       std::to_string(index) + " (0 to 88 are valid)");
            out[c] = static_cast<int16_t>(predictor);
            const size_t stride = static_cast<size_t>(channels);
            int16_t* sample = out + stride + static_cast<size_t>(c);
            auto decode = [&](int code) {
                const ImaMove move = imaMoves.at[index][code];
                // The clamped value, not the overshoot, is what the next code builds on.
                predictor = std::clamp(predictor + move.change, -32768, 32767);
                index = move.next;
                *sample = static_cast<int16_t>(predictor);
                sample += stride;
            };
            // Runs of 4 bytes (8 samples) for this channel, every `header` bytes.
            const size_t codes = frames - 1;
            const uint8_t* run = block + header + 4 * c;
            size_t k = 0;
            for (; k + 8 <= codes; k += 8, run += header)
                for (int b = 0; b < 4; ++b) {
                    decode(run[b] & 0x0F);
                    decode(run[b] >> 4);
                }
            // Codes left over when the frames do not fill a last run: of 12 codes the loop above
            // takes 8, and these 4 come from the first two bytes of the next run.
            for (; k < codes; ++k) {
                const uint8_t byte = run[(k % 8) / 2];
                decode((k % 2) ? byte >> 4 : byte & 0x0F);
            }
        }
    }
    // The fact chunk says how many samples were encoded; the last block may be padded past them.
    const size_t frames = sound.samples.size() / static_cast<size_t>(channels);
    // A count of 0, or one above what was decoded, is ignored, so this can only shorten the sound.
    if (factFrames > 0 && factFrames < frames) sound.samples.resize(factFrames * static_cast<size_t>(channels));
    return sound;
}

}  // namespace

// The size in the RIFF header is not consulted; the length of `bytes` sets the limit.
std::optional<WavDecoder::Sound> WavDecoder::Decode(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");
    std::optional<std::span<const uint8_t>> formatChunk, data;
    uint32_t factFrames = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* id = bytes.data() + at;
        const uint32_t size = Read32(id + 4);
        const size_t body = at + 8;
        const size_t left = bytes.size() - body;
        // Compared with the bytes left instead of added to an offset, so a huge size cannot
        // overflow a 32-bit size_t.
        if (size > left) {
            // A file cut short: what the data chunk says it holds is not all there.
            return Fail(error, "the '" + std::string(reinterpret_cast<const char*>(id), 4) + "' chunk at byte " +
                                   std::to_string(at) + " says " + std::to_string(size) + " bytes but the file ends " +
                                   std::to_string(left) + " bytes after its header");
        }
        const std::span<const uint8_t> chunk = bytes.subspan(body, size);
        // The first format and data chunks count; a later fact chunk replaces an earlier one.
        if (std::memcmp(id, "fmt ", 4) == 0 && !formatChunk) formatChunk = chunk;
        if (std::memcmp(id, "data", 4) == 0 && !data) data = chunk;
        if (std::memcmp(id, "fact", 4) == 0 && size >= 4) factFrames = Read32(chunk.data());
        // A 5-byte body moves on by 6. If the last pad byte is absent, `at` lands past the end and
        // the loop stops.
        at = body + size + (size & 1);  // chunks are padded to even lengths
    }
    if (!formatChunk) return Fail(error, "no format chunk");
    if (!data) return Fail(error, "no data chunk");
    Format format;
    if (!ReadFormat(*formatChunk, format, error)) return std::nullopt;
    switch (format.tag) {
        case formatPcm: return DecodePcm(format, *data, false, error);
        case formatFloat: return DecodePcm(format, *data, true, error);
        case formatImaAdpcm: return DecodeImaAdpcm(format, *data, factFrames, error);
        default:
            return Fail(error, TagName(format.tag) +
                                   " is not read (store the clip as 16-bit PCM, 32-bit float or IMA ADPCM)");
    }
}

}  // namespace engine
