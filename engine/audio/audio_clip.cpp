/*
 * Turns a .wav or .ogg file, or samples made in code, into a shared clip of interleaved 16-bit
 * samples. FromFile picks the decoder by the file's extension; both decoders give back the same
 * plain struct or an error text, which FromFile logs with the file's name. A decoded file then
 * goes through FromSamples like a clip made in code, so both get the same trimming, length and id.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/audio/wav_decoder.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct Decoded {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

std::string Lowercase(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The same reader on every platform (the browser has no SDL), so a clip decodes alike everywhere.
std::optional<Decoded> DecodeWav(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "the file cannot be opened";
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    std::optional<WavDecoder::Sound> sound = WavDecoder::Decode(bytes, error);
    if (!sound) return std::nullopt;
    return Decoded{sound->sampleRate, sound->channels, std::move(sound->samples)};
}

std::optional<Decoded> DecodeOgg(const std::filesystem::path& file, std::string& error) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_filename(file.string().c_str(), &channels, &rate, &output);
    if (frames < 0 || !output || channels <= 0 || rate <= 0) {
        // The pointer starts as null and freeing null does nothing, so this serves a failure with
        // or without a buffer.
        std::free(output);
        error = frames == -2 ? "out of memory while decoding" : "not a readable Ogg Vorbis stream";
        return std::nullopt;
    }
    Decoded out;
    out.sampleRate = rate;
    out.channels = channels;
    // The decoder counts frames, not samples: 1000 stereo frames are 2000 values.
    out.samples.assign(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(output);
    return out;
}

uint64_t NextClipId() {
    // Ids start at 1, leaving 0 for a source that has no clip. The counter is atomic, so clips
    // made on several threads still get different ids.
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string resourcePath) {
    std::string error;
    std::optional<Decoded> decoded;
    const std::string extension = Lowercase(file.extension().string());
    if (extension == ".ogg") {
        decoded = DecodeOgg(file, error);
    } else if (extension == ".wav") {
        decoded = DecodeWav(file, error);
    } else {
        error = "not a .wav or .ogg file";
    }
    if (decoded && (decoded->channels <= 0 || decoded->sampleRate <= 0)) {
        error = "no channels or no sample rate";
        decoded.reset();
    }
    if (!decoded) {
        Log::Error("Audio clip " + file.string() + " cannot be decoded: " + error);
        return nullptr;
    }
    return FromSamples(std::move(resourcePath), decoded->sampleRate, decoded->channels, std::move(decoded->samples));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string resourcePath, int sampleRate, int channels,
                                                  std::vector<int16_t> samples) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path = std::move(resourcePath);
    clip->sampleRate = std::max(sampleRate, 1);
    clip->channels = std::max(channels, 1);
    clip->samples = std::move(samples);
    // Drops an incomplete last frame: 7 stereo samples become 6. The channel count was raised to
    // at least 1 above, so the remainder cannot divide by zero.
    clip->samples.resize(clip->samples.size() - clip->samples.size() % static_cast<size_t>(clip->channels));
    // FrameCount needs the channels and samples set above. 66150 frames at 44100 Hz give 1.5
    // seconds.
    clip->length = static_cast<float>(static_cast<double>(clip->FrameCount()) / clip->sampleRate);
    clip->id = NextClipId();
    return clip;
}

std::string AudioClip::Name() const {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace engine
