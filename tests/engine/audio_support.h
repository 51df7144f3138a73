// Audio test helpers: WAV files written by code into a temporary assets folder, and a backend
// that records what sources ask of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace testing_support {

// A temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("der-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// A PCM WAV of `frames` frames: a ramp, so converted samples can be checked.
inline void WriteWav(const std::filesystem::path& file, int sampleRate, int channels, int bitsPerSample,
                     int frames) {
    std::vector<uint8_t> out;
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto text = [&out](const char* s) { out.insert(out.end(), s, s + 4); };
    const uint32_t blockAlign = static_cast<uint32_t>(channels * bitsPerSample / 8);
    const uint32_t dataBytes = blockAlign * static_cast<uint32_t>(frames);
    text("RIFF");
    put(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(sampleRate), 4);
    put(static_cast<uint32_t>(sampleRate) * blockAlign, 4);
    put(blockAlign, 2);
    put(static_cast<uint32_t>(bitsPerSample), 2);
    text("data");
    put(dataBytes, 4);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            if (bitsPerSample == 8) {
                put(static_cast<uint32_t>(f % 256), 1);
            } else {
                put(static_cast<uint16_t>(static_cast<int16_t>(f * 7 - 1000)), 2);
            }
        }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                static_cast<std::streamsize>(out.size()));
}

inline void WriteText(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// What a recording backend was asked to do; it outlives the backend, so a test can still read
// it after the backend was replaced.
struct VoiceJournal {
    struct VoiceState {
        std::string clip;
        float volume = 0;
        float pitch = 0;
        bool loop = false;
        float startedAt = 0;
        bool paused = false;
        bool stopped = false;
    };
    std::vector<VoiceState> voices;  // voice N is voices[N - 1]

    VoiceState& At(engine::AudioBackend::Voice v) { return voices.at(v - 1); }
    // Voices started and not stopped.
    int LiveVoices() const {
        int n = 0;
        for (auto& v : voices) n += v.stopped ? 0 : 1;
        return n;
    }
};

class RecordingBackend final : public engine::AudioBackend {
public:
    explicit RecordingBackend(std::shared_ptr<VoiceJournal> journal) : journal(std::move(journal)) {}

    const char* Name() const override { return "recording"; }
    Voice Start(const engine::AudioClipPtr& clip, float volume, float pitch, bool loop, float offset) override {
        journal->voices.push_back({clip->Name(), volume, pitch, loop, offset, false, false});
        return static_cast<Voice>(journal->voices.size());
    }
    void Pause(Voice v) override { journal->At(v).paused = true; }
    void Resume(Voice v) override { journal->At(v).paused = false; }
    void Stop(Voice v) override { journal->At(v).stopped = true; }
    void SetVolume(Voice v, float volume) override { journal->At(v).volume = volume; }
    void SetPitch(Voice v, float pitch, float) override { journal->At(v).pitch = pitch; }

private:
    std::shared_ptr<VoiceJournal> journal;
};

}  // namespace testing_support
