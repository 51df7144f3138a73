// The WAV reader: the game's own clips (the IMA ADPCM music loops, a PCM effect) and every other
// flavour it reads come out sample for sample as SDL decodes them; damaged and unread files are
// refused with what is wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/audio/wav_decoder.h"

using engine::WavDecoder;

namespace {

// A file that can't be opened gives an empty vector and no error, so callers must check the size
// before they trust the bytes.
std::vector<uint8_t> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// SDL's reading of the same bytes, brought to 16-bit samples as the desktop used to.
WavDecoder::Sound DecodeWithSdl(const std::vector<uint8_t>& bytes) {
    SDL_AudioSpec layout{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands the memory stream to SDL, which closes it whether or not the load works.
    // ADD_FAILURE is used because the fatal ASSERT macros can't return from a function with a
    // result; the empty sound then fails the caller's comparisons too.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &layout, &buffer, &length)) {
        ADD_FAILURE() << "SDL cannot read it: " << SDL_GetError();
        return {};
    }
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so only the sample format can change. The
    // result is 0 when the data is already 16-bit in the machine's byte order, and the loaded
    // bytes are then used as they are.
    const int needed = SDL_BuildAudioCVT(&cvt, layout.format, layout.channels, layout.freq, AUDIO_S16SYS, layout.channels, layout.freq);
    // SDL converts in place, so the buffer must have room for the largest stage of the conversion,
    // len_mult times the input, and not just for the loaded bytes.
    std::vector<Uint8> data(static_cast<size_t>(length) * static_cast<size_t>(needed > 0 ? cvt.len_mult : 1));
    std::memcpy(data.data(), buffer, length);
    SDL_FreeWAV(buffer);
    size_t converted = length;
    if (needed > 0) {
        cvt.buf = data.data();
        cvt.len = static_cast<int>(length);
        EXPECT_EQ(SDL_ConvertAudio(&cvt), 0) << SDL_GetError();
        converted = static_cast<size_t>(cvt.len_cvt);
    }
    // Two bytes make one sample, and the count covers all channels together: 4000 bytes of 16-bit
    // stereo give 2000 samples, or 1000 per channel.
    WavDecoder::Sound sound{layout.freq, layout.channels, std::vector<int16_t>(converted / 2)};
    std::memcpy(sound.samples.data(), data.data(), sound.samples.size() * 2);
    return sound;
}

// The tolerance is the largest difference allowed per sample, in 16-bit steps. A failed ASSERT
// leaves only this helper, so a caller looping over cases goes on to the next one.
void ExpectSameAsSdl(const std::vector<uint8_t>& bytes, int tolerance = 0) {
    std::string error;
    const auto ours = WavDecoder::Decode(bytes, error);
    ASSERT_TRUE(ours) << error;
    const WavDecoder::Sound sdl = DecodeWithSdl(bytes);
    EXPECT_EQ(ours->sampleRate, sdl.sampleRate);
    EXPECT_EQ(ours->channels, sdl.channels);
    // Must stay fatal: the loop below indexes both vectors by SDL's length.
    ASSERT_EQ(ours->samples.size(), sdl.samples.size());
    // The count goes up only for samples beyond the tolerance, so `first` is set once, at the
    // earliest of them. The failure message reads samples[first] only when the check fails, so
    // empty sounds are never indexed.
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < sdl.samples.size(); ++i)
        if (std::abs(ours->samples[i] - sdl.samples[i]) > tolerance && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at sample " << first << ": " << ours->samples[first] << " against SDL's "
                             << sdl.samples[first];
}

// A WAV file of the given format and data bytes; `extra` follows the 16 standard format bytes.
std::vector<uint8_t> MakeWav(uint16_t tag, int channels, int rate, int blockAlign, int bits,
                             const std::vector<uint8_t>& extra, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    // Writes the lowest byte first, as RIFF wants: 0xFFFE in 2 bytes becomes FE FF.
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    // Takes exactly four characters, which is why "fmt " needs its trailing space.
    auto text = [&out](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(s[i]));
    };
    const uint32_t formatBytes = 16 + static_cast<uint32_t>(extra.size());
    text("RIFF");
    // The RIFF size leaves out its own 8-byte header. With no extra bytes and 400 of data it is 4
    // + 8 + 16 + 8 + 400 = 436, in a file of 444 bytes.
    put(4 + 8 + formatBytes + 8 + static_cast<uint32_t>(data.size()), 4);
    text("WAVE");
    text("fmt ");
    put(formatBytes, 4);
    put(tag, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * blockAlign), 4);
    put(static_cast<uint32_t>(blockAlign), 2);
    put(static_cast<uint32_t>(bits), 2);
    out.insert(out.end(), extra.begin(), extra.end());
    text("data");
    put(static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A fixed seed gives the same bytes on every run, so a failing sample can be reproduced.
std::vector<uint8_t> Noise(size_t bytes, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> out(bytes);
    for (uint8_t& b : out) b = static_cast<uint8_t>(random());
    return out;
}

// IMA ADPCM blocks of noise whose headers hold valid step indexes.
std::vector<uint8_t> AdpcmNoise(int channels, int blockAlign, int blocks) {
    std::vector<uint8_t> data = Noise(static_cast<size_t>(blockAlign * blocks), 7);
    for (int b = 0; b < blocks; ++b)
        for (int c = 0; c < channels; ++c) {
            // Each block opens with 4 bytes per channel: a 16-bit starting sample, the step index
            // and a reserved byte. The step table has 89 entries, so the remainder keeps the index
            // within 0 to 88. In block 1 of 256-byte stereo blocks, the second channel's index is
            // at 256 + 4 + 2 = 262.
            data[static_cast<size_t>(b * blockAlign + 4 * c + 2)] %= 89;
            data[static_cast<size_t>(b * blockAlign + 4 * c + 3)] = 0;
        }
    return data;
}

}  // namespace

TEST(WavDecoderTest, TheGamesClipsDecodeAsSdlDecodesThem) {
    for (const char* name : {"MenuTheme", "BattleLoop", "BattleRise", "button"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadFile(std::string(DER_ASSETS_DIR) + "/Audios/" + name + ".wav");
        // 44 bytes is the size of the headers of a plain PCM file, so this also stops at a missing
        // clip, which ReadFile returns as empty.
        ASSERT_GT(bytes.size(), 44u);
        ExpectSameAsSdl(bytes);
    }
    std::string error;
    const auto music = WavDecoder::Decode(ReadFile(std::string(DER_ASSETS_DIR) + "/Audios/MenuTheme.wav"), error);
    ASSERT_TRUE(music) << error;
    EXPECT_EQ(music->sampleRate, 22050);
    // Samples are counted over all channels, so dividing by the rate alone gives seconds only for
    // a mono clip; a stereo one would come out twice as long.
    EXPECT_NEAR(static_cast<double>(music->samples.size()) / 22050, 64.0, 1.0) << "the menu's loop is about a minute";
}

TEST(WavDecoderTest, OtherFlavoursDecodeAsSdlDecodesThem) {
    const std::vector<uint8_t> none;
    // The extensible layout's tail: 22 bytes, ending in the sub-format GUID of PCM.
    const std::vector<uint8_t> extensiblePcm = {22, 0,    16,   0,    3,    0,    0,    0,    1,    0,    0,   0,
                                                0,  0,    0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    struct Case {
        const char* name;
        std::vector<uint8_t> wav;
        int tolerance;
    };
    // Ten values make five stereo frames. 1.5 and -2.0 lie beyond full scale, so they check that
    // loud samples are clamped and don't wrap around.
    std::vector<float> floats = {0.0f, 0.5f, -0.5f, 0.999f, -0.999f, 1.5f, -2.0f, 0.123f, -0.0001f, 0.25f};
    std::vector<uint8_t> floatBytes(floats.size() * 4);
    std::memcpy(floatBytes.data(), floats.data(), floatBytes.size());
    // SDL brings 8-, 24- and 32-bit samples to 16 bits through float, which lands a step or two
    // nearer zero now and then; ours are the exact top bits.
    const Case cases[] = {
        {"8-bit stereo", MakeWav(1, 2, 11025, 2, 8, none, Noise(2000, 1)), 1},
        {"16-bit stereo", MakeWav(1, 2, 48000, 4, 16, none, Noise(4000, 2)), 0},
        {"24-bit mono", MakeWav(1, 1, 44100, 3, 24, none, Noise(3000, 3)), 2},
        {"32-bit mono", MakeWav(1, 1, 44100, 4, 32, none, Noise(4000, 4)), 2},
        {"32-bit float", MakeWav(3, 2, 44100, 8, 32, none, floatBytes), 1},
        {"extensible 16-bit stereo", MakeWav(0xFFFE, 2, 44100, 4, 16, extensiblePcm, Noise(4000, 5)), 0},
        {"IMA ADPCM stereo", MakeWav(0x11, 2, 22050, 256, 4, {2, 0, 249, 0}, AdpcmNoise(2, 256, 5)), 0},
        {"IMA ADPCM mono, no block size given", MakeWav(0x11, 1, 8000, 64, 4, {}, AdpcmNoise(1, 64, 9)), 0},
    };
    // The stereo ADPCM case states 249 samples per block: 256 bytes less 8 of headers leave 248,
    // or 248 four-bit codes per channel, plus the sample in the header. The mono case has no such
    // field, so the decoder must work the count out from the block size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsSdl(c.wav, c.tolerance);
    }
}

TEST(WavDecoderTest, AShortLastAdpcmBlockAndTheFactChunkBoundTheSamples) {
    // Two whole mono blocks of 64 bytes (121 samples each), then 10 bytes: a header and 6 bytes, 13 samples.
    std::vector<uint8_t> data = AdpcmNoise(1, 64, 3);
    // Cutting down a third full block, rather than appending noise, keeps that block's header and
    // its step index valid.
    data.resize(64 * 2 + 10);
    std::string error;
    auto sound = WavDecoder::Decode(MakeWav(0x11, 1, 8000, 64, 4, {2, 0, 121, 0}, data), error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->samples.size(), 121u * 2 + 13);

    // A fact chunk of 200 samples cuts the padding of the last block off.
    std::vector<uint8_t> withFact = MakeWav(0x11, 1, 8000, 64, 4, {2, 0, 121, 0}, AdpcmNoise(1, 64, 2));
    const uint8_t fact[] = {'f', 'a', 'c', 't', 4, 0, 0, 0, 200, 0, 0, 0};
    // The offset skips the 12-byte RIFF header, the 8-byte chunk header and the 20 format bytes,
    // which puts the fact chunk just before the data. Two blocks hold 242 samples, so a limit of
    // 200 must drop the last 42.
    withFact.insert(withFact.begin() + 12 + 8 + 20, std::begin(fact), std::end(fact));
    sound = WavDecoder::Decode(withFact, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->samples.size(), 200u);
}

TEST(WavDecoderTest, DamagedAndUnreadFilesAreRefusedWithWhatIsWrong) {
    const std::vector<uint8_t> none;
    std::vector<uint8_t> cut = MakeWav(1, 1, 8000, 2, 16, none, Noise(400, 6));
    // The data starts at byte 44, so 300 of its 400 bytes remain while the chunk header still says
    // 400.
    cut.resize(cut.size() - 100);
    std::vector<uint8_t> badIndex = AdpcmNoise(1, 64, 2);
    // Byte 66 is the step index of the second block, which the message counts as block 1; 120 is
    // past the last valid index, 88.
    badIndex[64 + 2] = 120;
    std::vector<uint8_t> noData = MakeWav(1, 1, 8000, 2, 16, none, none);
    // With no extra format bytes the data tag is at 12 + 8 + 16 = 36. Overwriting only the tag
    // leaves every size right, so the missing data chunk is the one thing to report.
    std::memcpy(noData.data() + 36, "junk", 4);
    struct Case {
        const char* name;
        std::vector<uint8_t> wav;
        // A part of the expected message, so the wording around it may change without breaking the
        // test.
        const char* says;
    };
    // Two figures come from the formats: 2 channels of 16 bits need a block align of 4, not 2, and
    // a mono block of 64 bytes holds at most 60 * 2 + 1 = 121 samples, so 200 is refused.
    const Case cases[] = {
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
        {"cut short", cut, "'data' chunk at byte 36 says 400 bytes but the file ends 300 bytes after"},
        {"no data chunk", noData, "no data chunk"},
        {"MS ADPCM", MakeWav(2, 1, 8000, 256, 4, {32, 0}, Noise(512, 7)), "MS ADPCM is not read"},
        {"A-law", MakeWav(6, 1, 8000, 1, 8, none, Noise(100, 8)), "A-law is not read"},
        {"12-bit", MakeWav(1, 1, 8000, 2, 12, none, Noise(100, 9)), "12-bit integer samples"},
        {"wrong block align", MakeWav(1, 2, 8000, 2, 16, none, Noise(100, 10)), "a block align of 2 bytes where 2 channels"},
        {"no channels", MakeWav(1, 0, 8000, 2, 16, none, Noise(100, 11)), "0 channels"},
        {"ADPCM step index", MakeWav(0x11, 1, 8000, 64, 4, none, badIndex), "block 1 has step index 120"},
        {"ADPCM block size", MakeWav(0x11, 1, 8000, 64, 4, {2, 0, 200, 0}, AdpcmNoise(1, 64, 1)),
         "blocks of 200 samples, more than a block of 64 bytes holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a message left by an earlier one can't satisfy the search below.
        std::string error;
        EXPECT_FALSE(WavDecoder::Decode(c.wav, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
