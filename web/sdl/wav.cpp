// web/sdl/wav.cpp — the browser build's reader of the game's WAV clips (see web/sdl/SDL.h):
// RIFF/WAVE with 16-bit little-endian PCM, any channel count and rate. Conversions are not
// needed for such clips, and any other asked for is refused.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Kept from the last refusal on: a later success does not clear it, so it means something only
// after a call has failed.
std::string lastError;

// The top byte is widened before its shift, since 128 or more shifted by 24 would not fit an int.
// Bytes 44 AC 00 00 (hex) give 68 + 172 * 256 = 44100.
uint32_t Read32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

SDL_AudioSpec* Refuse(const std::string& why) {
    lastError = why;
    return nullptr;
}

}  // namespace

extern "C" {

SDL_AudioSpec* DerWebLoadWav(const char* file, SDL_AudioSpec* layout, Uint8** buffer, Uint32* length) {
    std::FILE* in = std::fopen(file, "rb");
    if (!in) return Refuse("cannot open the file");
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(in);
    // The length is tested first, so neither comparison reads past a short file. The RIFF header's
    // own size field is not consulted.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Refuse("not a RIFF/WAVE file");
    bool haveFormat = false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Read32(&bytes[at + 4]);
        const size_t body = at + 8;
        // The loop's condition keeps body within the file, so the subtraction cannot wrap, whereas
        // body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) return Refuse("a chunk runs past the end of the file");
        // A format chunk under 16 bytes is skipped like an unknown one, and a data chunk after it
        // is then refused.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            if (Read16(&bytes[body]) != 1) return Refuse("not integer PCM (the browser build reads 16-bit PCM only)");
            channels = Read16(&bytes[body + 2]);
            rate = Read32(&bytes[body + 4]);
            bits = Read16(&bytes[body + 14]);
            if (bits != 16) return Refuse(std::to_string(bits) + "-bit samples (the browser build reads 16-bit PCM only)");
            haveFormat = true;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (!haveFormat) return Refuse("the data chunk comes before the format chunk");
            *buffer = static_cast<Uint8*>(std::malloc(size ? size : 1));
            if (!*buffer) return Refuse("out of memory");
            // The samples are copied because bytes goes when this returns; the caller owns the
            // copy and releases it with DerWebFreeWav. The first data chunk ends the reading.
            std::memcpy(*buffer, &bytes[body], size);
            *length = size;
            std::memset(layout, 0, sizeof *layout);
            layout->freq = static_cast<int>(rate);
            layout->format = AUDIO_S16LSB;
            layout->channels = static_cast<Uint8>(channels);
            return layout;
        }
        // With a body at 44 and a size of 5, the next header is at 44 + 5 + 1 = 50.
        at = body + size + (size & 1);  // chunks are padded to even lengths
    }
    return Refuse("no data chunk");
}

void DerWebFreeWav(Uint8* buffer) { std::free(buffer); }

int DerWebBuildAudioCvt(SDL_AudioCVT* cvt, Uint16 srcFormat, Uint8 srcChannels, int srcRate, Uint16 dstFormat,
                        Uint8 dstChannels, int dstRate) {
    std::memset(cvt, 0, sizeof *cvt);
    cvt->len_mult = 1;
    // 0 is SDL's answer for "no conversion needed"; its 1, "convert", is never given here.
    if (srcFormat == dstFormat && srcChannels == dstChannels && srcRate == dstRate) return 0;
    lastError = "a sample conversion (the browser build reads 16-bit PCM as it is)";
    return -1;
}

int DerWebConvertAudio(SDL_AudioCVT*) {
    lastError = "a sample conversion (the browser build reads 16-bit PCM as it is)";
    return -1;
}

// The pointer is into lastError, so the next refusal may invalidate it.
const char* DerWebWavError(void) { return lastError.c_str(); }

}  // extern "C"
