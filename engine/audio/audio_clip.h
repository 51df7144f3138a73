// engine/audio/audio_clip.h — a sound, decoded once into 16-bit samples. Its length is read
// from the file itself, so it is known headless and with no audio device: sources keep time by
// it on the game clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Decodes a .wav (the flavours engine/audio/wav_decoder.h reads) or an .ogg (Vorbis) file. nullptr, and an error
    // naming the file and what is wrong, when it cannot be decoded.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string resourcePath);
    // A clip made in code: interleaved samples, `channels` per frame.
    static std::shared_ptr<AudioClip> FromSamples(std::string resourcePath, int sampleRate, int channels,
                                                  std::vector<int16_t> samples);

    // "Audios/Handgun"
    const std::string& Path() const { return path; }
    // "Handgun": the last part of the path.
    std::string Name() const;
    // Seconds, at pitch 1.
    float Length() const { return length; }
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    const std::vector<int16_t>& Samples() const { return samples; }
    // Unique for the process's whole run (backends key their converted copies by it).
    uint64_t Id() const { return id; }

private:
    AudioClip() = default;

    std::string path;
    float length = 0;
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
    uint64_t id = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
