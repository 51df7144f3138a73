#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Decoded {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// SDL reads every WAV flavour (integer, float, ADPCM…); the samples are then brought to 16 bits.
std::optional<Decoded> DecodeWav(const std::filesystem::path& file, std::string& error) {
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &format, &buffer, &bytes)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Decoded out;
    out.sampleRate = format.freq;
    out.channels = format.channels;
    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, format.channels,
                                         format.freq);
    if (needed < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return std::nullopt;
    }
    std::vector<Uint8> data(static_cast<size_t>(bytes) * static_cast<size_t>(needed ? cvt.len_mult : 1));
    if (bytes > 0) std::memcpy(data.data(), buffer, bytes);
    SDL_FreeWAV(buffer);
    size_t converted = bytes;
    if (needed && bytes > 0) {
        cvt.buf = data.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) < 0) {
            error = SDL_GetError();
            return std::nullopt;
        }
        converted = static_cast<size_t>(cvt.len_cvt);
    }
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(out.channels);
    converted -= converted % frameBytes;  // a torn last frame is dropped
    out.samples.resize(converted / sizeof(int16_t));
    if (converted > 0) std::memcpy(out.samples.data(), data.data(), converted);
    return out;
}

std::optional<Decoded> DecodeOgg(const std::filesystem::path& file, std::string& error) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_filename(file.string().c_str(), &channels, &rate, &output);
    if (frames < 0 || !output || channels <= 0 || rate <= 0) {
        std::free(output);
        error = frames == -2 ? "out of memory while decoding" : "not a readable Ogg Vorbis stream";
        return std::nullopt;
    }
    Decoded out;
    out.sampleRate = rate;
    out.channels = channels;
    out.samples.assign(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(output);
    return out;
}

uint64_t NextClipId() {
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
    clip->samples.resize(clip->samples.size() - clip->samples.size() % static_cast<size_t>(clip->channels));
    clip->length = static_cast<float>(static_cast<double>(clip->FrameCount()) / clip->sampleRate);
    clip->id = NextClipId();
    return clip;
}

std::string AudioClip::Name() const {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace engine
